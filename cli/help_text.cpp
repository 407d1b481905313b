#include "cli/help_text.h"

#ifndef XYZWSV_VERSION
#define XYZWSV_VERSION "unbekannt"
#endif

namespace xyzwsv {

std::string HelpText() {
  return "xyzwsv-cli: Farbkennzeichnung nach Zarev (Weißpunkt E, Y des idealen Weiß = 100)\n"
         "\n"
         "Aufruf:\n"
         "  xyzwsv-cli report [--] X Y Z           Bericht wie \"Berechnen\" im Fenster\n"
         "  xyzwsv-cli reference-tests             Vergleich mit Zarevs Tabellen (\"Test Tab. "
         "I/II\")\n"
         "  xyzwsv-cli batch [DATEI|-]             CSV: eine Farbe je Zeile, X,Y,Z oder X;Y;Z\n"
         "  xyzwsv-cli diagram [--] X Y Z [-o DATEI]  Normfarbtafel mit der Konstruktion als SVG\n"
         "  xyzwsv-cli --help | --version\n"
         "\n"
         "Werte dürfen ein Dezimalkomma haben (55,0609). \"--\" vor X Y Z erlaubt Werte, die wie\n"
         "Optionen aussehen. batch liest ohne DATEI oder mit - die Standardeingabe; Zeilen mit ;\n"
         "dürfen Dezimalkommas haben, eine Kopfzeile ohne Zahlen wird übersprungen. Ausgabe:\n"
         "X,Y,Z,ok,x,y,lambda,purple,edgeX,edgeY,yS,yV,W,S,V,message mit jeder Zahl in ihrer\n"
         "kürzesten exakten Form (inf, -inf, nan für Unendlich und NaN).\n"
         "\n"
         "Beispiele:\n"
         "  xyzwsv-cli report 55,0609 84,1342 8,3757\n"
         "  xyzwsv-cli report -- -1 84.1342 8.3757\n"
         "  xyzwsv-cli batch farben.csv > ergebnis.csv\n"
         "  xyzwsv-cli diagram 40 20 60 -o purpur.svg\n"
         "\n"
         "Rückgabewert: 0 erfolgreich, 1 Fehler (Datei, fehlerhafte Zeilen), 2 falscher Aufruf.\n";
}

std::string VersionText() {
  return std::string("xyzwsv-cli ") + XYZWSV_VERSION + "\n";
}

std::string UsageHint() {
  return "Hilfe: xyzwsv-cli --help\n";
}

}  // namespace xyzwsv
