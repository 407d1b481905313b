#include "cli/help_text.h"

#include "xyzwsv_version.h"

namespace xyzwsv {

std::string HelpText() {
  return "xyzwsv-cli: Farbkennzeichnung nach Zarev (Weißpunkt E, Y des idealen Weiß = 100)\n"
         "\n"
         "Aufruf:\n"
         "  xyzwsv-cli report [--] X Y Z              Bericht wie \"Berechnen\" im Fenster\n"
         "  xyzwsv-cli reference-tests                Vergleich mit Zarevs Tabellen\n"
         "  xyzwsv-cli batch [--threads N] [DATEI|-]  CSV mit einer Farbe je Zeile\n"
         "  xyzwsv-cli diagram [--] X Y Z [-o DATEI]  Normfarbtafel mit der Konstruktion (SVG)\n"
         "  xyzwsv-cli --help | --version\n"
         "\n"
         "Jeder Wert muss als Ganzes eine Zahl sein (\"5 kg\" ist keine), ein Dezimalkomma ist\n"
         "erlaubt (55,0609); \"--\" vor X Y Z lässt auch Werte zu, die wie Optionen aussehen.\n"
         "diagram schreibt ohne -o oder mit -o - auf die Standardausgabe, mit -o DATEI die\n"
         "Datei ganz oder gar nicht (neue Datei daneben, dann umbenannt, auch bei Abbruch\n"
         "durch ein Signal nichts daneben). Eine Datei ohne Schreibrecht wird wie bei >\n"
         "abgelehnt; eine ersetzte Datei behält Zugriffsrechte, Eigentümer und Gruppe.\n"
         "\n"
         "batch liest DATEI oder, ohne DATEI und mit -, die Standardeingabe: je Zeile X,Y,Z\n"
         "oder X;Y;Z (dann auch mit Dezimalkomma), wahlweise in Anführungszeichen. Eine\n"
         "Kopfzeile ohne Zahlen wird übersprungen; BOM und die Zeilenenden LF, CRLF und CR\n"
         "sind erlaubt, UTF-16 nicht. Jede weitere Zeile ergibt eine Zeile der Ausgabe\n"
         "  X,Y,Z,ok,x,y,lambda,purple,edgeX,edgeY,yS,yV,W,S,V,pe,pc,message\n"
         "mit jeder Zahl in ihrer kürzesten exakten Form (-0 für eine negative Null); pe und\n"
         "pc sind spektraler und farbmetrischer Farbanteil (0 bei unbunten Farben). Ergäbe die\n"
         "Rechnung eine unendliche oder keine Zahl (inf, -inf, nan), ist ok 0: die Werte liegen\n"
         "außerhalb des berechenbaren Bereichs. Eine Zeile ohne genau drei Zahlen (leer, nicht\n"
         "drei Felder, ein leeres Feld, ein Feld wie \"5 kg\", nan, inf oder 1e400, über 1 MiB\n"
         "lang) ergibt ok 0 mit Zeilennummer und Grund in message und eine Meldung auf der\n"
         "Fehlerausgabe; Steuerzeichen der Eingabe erscheinen darin maskiert (\\x1b).\n"
         "--threads N rechnet mit N Threads (1 bis 256; ohne die Option mit allen Kernen);\n"
         "die Ausgabe ist für jedes N Byte für Byte dieselbe. Startet das System nicht alle,\n"
         "rechnet batch mit den gestarteten weiter. Fertige Zeilen erscheinen, sobald die\n"
         "Eingabe stockt; scheitert die Ausgabe, bricht batch sofort ab.\n"
         "\n"
         "Beispiele:\n"
         "  xyzwsv-cli report 55,0609 84,1342 8,3757\n"
         "  xyzwsv-cli report -- -1 84.1342 8.3757\n"
         "  xyzwsv-cli batch farben.csv > ergebnis.csv\n"
         "  xyzwsv-cli diagram 40 20 60 -o purpur.svg\n"
         "\n"
         "Rückgabewert: 0 erfolgreich, 1 Fehler (Datei, Ausgabe, fehlerhafte Zeilen),\n"
         "2 falscher Aufruf (auch ein Wert, der keine Zahl ist).\n";
}

std::string VersionText() {
  return std::string("xyzwsv-cli ") + XYZWSV_VERSION + "\n";
}

std::string UsageHint() {
  return "Hilfe: xyzwsv-cli --help\n";
}

}  // namespace xyzwsv
