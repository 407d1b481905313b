#include "cli/help_text.h"

#include "colorimetry/forel_ule_tables.h"
#include "xyzwsv_version.h"

namespace xyzwsv {

namespace {

constexpr std::size_t kNameIndent = 2;
constexpr std::size_t kHelpWidth = 80;

// The names --sensor knows, from the embedded tables, as indented lines.
std::string SensorNameLines() {
  std::string lines;
  std::string line(kNameIndent, ' ');
  for (int i = 0; i < kSensorTableCount; ++i) {
    const std::string name =
        std::string(kSensorTables[i].name) + (i + 1 < kSensorTableCount ? "," : ".");
    if (line.size() > kNameIndent && line.size() + 1 + name.size() > kHelpWidth) {
      lines += line + "\n";
      line.assign(kNameIndent, ' ');
    }
    if (line.size() > kNameIndent) line += ' ';
    line += name;
  }
  return lines + line + "\n";
}

}  // namespace

std::string HelpText() {
  return "xyzwsv-cli: Farbkennzeichnung nach Zarev (Weißpunkt E, Y des idealen Weiß = 100)\n"
         "\n"
         "Aufruf:\n"
         "  xyzwsv-cli report [--] X Y Z              Bericht wie \"Berechnen\" im Fenster\n"
         "  xyzwsv-cli reference-tests                Vergleich mit Zarevs Tabellen\n"
         "  xyzwsv-cli batch [OPTIONEN] [DATEI|-]     CSV mit einer Farbe je Zeile\n"
         "  xyzwsv-cli diagram [--] X Y Z [-o DATEI]  Normfarbtafel mit der Konstruktion (SVG)\n"
         "  xyzwsv-cli --help | --version\n"
         "\n"
         "Jeder Wert muss als Ganzes eine Zahl sein (\"5 kg\" ist keine), ein Dezimalkomma ist\n"
         "erlaubt (55,0609); \"--\" vor X Y Z lässt auch Werte zu, die wie Optionen aussehen.\n"
         "diagram schreibt ohne -o oder mit -o - auf die Standardausgabe, mit -o DATEI die\n"
         "Datei ganz oder gar nicht (neue Datei daneben, dann umbenannt).\n"
         "\n"
         "batch liest DATEI oder, ohne DATEI und mit -, die Standardeingabe: je Zeile X,Y,Z\n"
         "oder X;Y;Z (dann auch mit Dezimalkomma), wahlweise in Anführungszeichen. Eine\n"
         "Kopfzeile ohne Zahlen wird übersprungen; BOM und die Zeilenenden LF, CRLF und CR\n"
         "sind erlaubt, UTF-16 nicht. Jede weitere Zeile ergibt eine Zeile der Ausgabe\n"
         "  X,Y,Z,ok,x,y,lambda,purple,edgeX,edgeY,yS,yV,W,S,V,pe,pc,alpha,fu,message\n"
         "mit jeder Zahl in ihrer kürzesten exakten Form (inf, -inf, nan, -0); pe und pc\n"
         "sind spektraler und farbmetrischer Farbanteil (0 bei unbunten Farben). alpha ist\n"
         "der Farbtonwinkel um E in Grad (0 bis unter 360, von +x gegen den Uhrzeigersinn),\n"
         "fu die Forel-Ule-Klasse 1 bis 21 der Wasserfarbe (Skala von 2013); nan und 0 bei\n"
         "unbunten Farben, fu 0 auch über 232 Grad. Eine Zeile ohne genau drei Zahlen (etwa\n"
         "leer, mit \"5 kg\" als Feld, über 1 MiB lang) ergibt ok 0 mit Zeilennummer und\n"
         "Grund in message und eine Meldung auf der Fehlerausgabe.\n"
         "--threads N rechnet mit N Threads (1 bis 256; ohne die Option mit allen Kernen);\n"
         "die Ausgabe ist für jedes N Byte für Byte dieselbe.\n"
         "\n"
         "batch --sensor NAME liest je Zeile statt X, Y, Z die Reflexionsgrade der Bänder\n"
         "des Satellitensensors NAME in seiner Bandreihenfolge und schreibt die Zeile für\n"
         "das X, Y, Z, das sie ergeben, mit alpha nach der Korrektur des Sensors und fu\n"
         "daraus. Eine Zeile mit einer anderen Zahl von Werten ist fehlerhaft. Nennt die\n"
         "Kopfzeile Wellenlängen (\"Rrs_443\", \"B412.5\"), müssen es genau die Bänder des\n"
         "Sensors in seiner Reihenfolge sein (je auf 1 nm), sonst wird die Eingabe nicht\n"
         "gelesen. NAME ist einer von\n" +
         SensorNameLines() +
         "\n"
         "Beispiele:\n"
         "  xyzwsv-cli report 55,0609 84,1342 8,3757\n"
         "  xyzwsv-cli report -- -1 84.1342 8.3757\n"
         "  xyzwsv-cli batch farben.csv > ergebnis.csv\n"
         "  xyzwsv-cli batch --sensor MSI_20m pixel.csv > fu.csv\n"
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
