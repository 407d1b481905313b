/*
 * Builds the texts the command line shows about itself: the help, the version and a hint that
 * points to the help. The functions return strings and print nothing, so the caller chooses the
 * stream. HelpText joins German prose written by hand with two pieces taken from the program, the
 * column header of batch and the sensor names, which SensorNameLines first wraps into lines. The
 * functions keep no state and can be called in any order.
 */
#include "cli/help_text.h"

#include "batch/batch_writer.h"
#include "colorimetry/forel_ule_tables.h"
#include "xyzwsv_version.h"

namespace xyzwsv {

namespace {

// The indentation does two jobs in SensorNameLines: it sets the names off from the prose, and a
// line of exactly this length is known to hold no name yet. Both tests there rely on a fresh line
// being made of these blanks and nothing else.
constexpr std::size_t kNameIndent = 2;
// The limit is compared with std::string::size, which counts bytes, so it equals screen columns
// only while the sensor names are ASCII. It governs the generated names alone; the prose in
// HelpText is broken by hand and does not follow a change made here.
constexpr std::size_t kHelpWidth = 80;

// The names --sensor knows, from the embedded tables, as indented lines.
std::string SensorNameLines() {
  // Finished lines, each with its line feed, collect in `lines`, while `line` is the one being
  // filled. Between rounds `line` begins with the indentation and never ends in a separating blank
  // after a name.
  std::string lines;
  std::string line(kNameIndent, ' ');
  for (int i = 0; i < kSensorTableCount; ++i) {
    // The punctuation is joined to the name before anything is measured, so it counts towards the
    // width and cannot slip to the start of the next line. Three names A, B, C become "A,", "B,"
    // and "C.", the last because i + 1 then equals the count.
    const std::string name =
        std::string(kSensorTables[i].name) + (i + 1 < kSensorTableCount ? "," : ".");
    // The added 1 is the blank that would go before the name. With 70 bytes in the line, a name of
    // 9 with its comma gives 70 + 1 + 9 = 80 and stays, while one of 10 gives 81 and starts a new
    // line. The first condition keeps a line without names from being flushed: a name too long for
    // any line then stands alone on an overlong one, instead of leaving a line of mere blanks
    // above it.
    if (line.size() > kNameIndent && line.size() + 1 + name.size() > kHelpWidth) {
      lines += line + "\n";
      line.assign(kNameIndent, ' ');
    }
    // The blank goes in front of every name but the first of a line, so no line ends in one. From
    // "  A," the name "B," makes "  A, B,", while after a wrap it makes "  B,".
    if (line.size() > kNameIndent) line += ' ';
    line += name;
  }
  // The loop flushes a line only when a further name needs room, so the last line is still pending
  // here and has to be added. Its line feed matters to HelpText, whose next piece begins with
  // "\n": together they give the empty line before the next paragraph.
  return lines + line + "\n";
}

}  // namespace

// Much of the prose repeats rules that are kept elsewhere, so a change there has to be made here
// by hand. The 1 to 256 threads, for example, are kMaxBatchThreads, and the whole number from 2 to
// 50 behind --step is the rule of ParseCliArguments; the example 0,05 passes it, since 1 / 0,05 =
// 20. Only the batch columns and the sensor names follow the code by themselves.
std::string HelpText() {
  // Adjacent literals are joined by the compiler, and the + signs are needed only around the two
  // inserted pieces. Evaluation runs from the left, so the explicit std::string around
  // BatchHeader() gives the first + a string to work on, and each later + extends that result. The
  // two blanks before the header end the preceding literal, and the line feed after it begins the
  // next one; an edit at these seams must keep both. A doubled backslash prints as one, so the
  // reader sees \x1b as text, not as a control character.
  return "xyzwsv-cli: Farbkennzeichnung nach Zarev (Weißpunkt E, Y des idealen Weiß = 100)\n"
         "\n"
         "Aufruf:\n"
         "  xyzwsv-cli report [--] X Y Z              Bericht wie \"Berechnen\" im Fenster\n"
         "  xyzwsv-cli reference-tests                Vergleich mit Zarevs Tabellen\n"
         "  xyzwsv-cli batch [OPTIONEN] [DATEI|-]     CSV mit einer Farbe je Zeile\n"
         "  xyzwsv-cli diagram [--] X Y Z [-o DATEI]  Normfarbtafel mit der Konstruktion (SVG)\n"
         "  xyzwsv-cli spectrum [--emission|--percent] DATEI...\n"
         "                                            Kennzeichnung gemessener Spektren (CSV)\n"
         "  xyzwsv-cli colour [--] LAMBDA W S         Farbe aus ihrer Kennzeichnung\n"
         "  xyzwsv-cli hue-page LAMBDA [-o DATEI] [--step SCHRITT]\n"
         "                                            Farbtonseite: Farben nach W, S, V (SVG)\n"
         "  xyzwsv-cli atlas -o DATEI.pdf|ORDNER [--step SCHRITT]\n"
         "                                            Farbatlas: alle Farbtonseiten\n"
         "  xyzwsv-cli uncertainty X Y Z --u uX,uY,uZ [--r rXY,rXZ,rYZ]\n"
         "  xyzwsv-cli uncertainty --xy x,y,Y --uxy ux,uy[,r[,uY]]\n"
         "                                            Unsicherheit aller Ergebnisse\n"
         "  xyzwsv-cli --help | --version\n"
         "\n"
         "report, batch, diagram, spectrum, uncertainty: --white E|A|C|D50|D65|x,y wählt den Weißpunkt\n"
         "(ohne: E, bei spectrum der der Lichtart), --observer 2|10 den Normalbeobachter\n"
         "(CIE 1931 oder CIE 1964). Der Bericht nennt beide, batch und spectrum auf der\n"
         "Fehlerausgabe; alpha und fu gibt es nur mit E und 2° (sonst nan und 0).\n"
         "spectrum --illuminant A|C|D50|D65|E: Remissionsgrade unter dieser Lichtart.\n"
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
         "  " +
         std::string(BatchHeader()) +
         "\n"
         "mit jeder Zahl in ihrer kürzesten exakten Form (-0 für eine negative Null); pe und\n"
         "pc sind spektraler und farbmetrischer Farbanteil (0 bei unbunten Farben). alpha ist\n"
         "der Farbtonwinkel um E in Grad (0 bis unter 360, von +x gegen den Uhrzeigersinn),\n"
         "fu die Forel-Ule-Klasse 1 bis 21 der Wasserfarbe (Skala von 2013); nan und 0 bei\n"
         "unbunten Farben, fu 0 auch über 232 Grad. Ergäbe die Rechnung eine unendliche oder\n"
         "keine Zahl (inf, -inf, nan), ist ok 0: die Werte liegen außerhalb des berechenbaren\n"
         "Bereichs. Eine Zeile ohne genau drei Zahlen (leer, nicht drei Felder, ein leeres\n"
         "Feld, ein Feld wie \"5 kg\", nan, inf oder 1e400, über 1 MiB lang) ergibt ok 0 mit\n"
         "Zeilennummer und Grund in message und eine Meldung auf der Fehlerausgabe;\n"
         "Steuerzeichen der Eingabe erscheinen darin maskiert (\\x1b).\n"
         "--threads N rechnet mit N Threads (1 bis 256; ohne die Option mit allen Kernen);\n"
         "die Ausgabe ist für jedes N Byte für Byte dieselbe. Startet das System nicht alle,\n"
         "rechnet batch mit den gestarteten weiter. Fertige Zeilen erscheinen, sobald die\n"
         "Eingabe stockt; scheitert die Ausgabe, bricht batch sofort ab.\n"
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
         "batch --from-contents liest je Zeile statt X, Y, Z eine Kennzeichnung Lambda, W, S\n"
         "(wie colour) und schreibt die Zeile der Farbe, die sie beschreibt; eine Zeile, die\n"
         "keine Farbe beschreibt (Wellenlänge außerhalb der Tabelle, Lambda 0 mit V > 0),\n"
         "ist fehlerhaft. Kennzeichnungen gelten für Weißpunkt E und den 2°-Beobachter:\n"
         "--white und --observer gibt es hier nicht, ebenso bei colour, hue-page und atlas.\n"
         "\n"
         "colour rechnet die Kennzeichnung W, S, V(Lambda) zurück in X, Y, Z. Vorwärts\n"
         "gilt mit dem Randpunkt (xR, yR) des Farbtons, seiner Vollfarbenhelligkeit yV und\n"
         "dem Abstand h der Farbe (x, y) von E und d des Randpunkts von E:\n"
         "  yS = (h/d)·(yR/y)·Y\n"
         "  W = (Y − yS)/100, V = yS/yV, S = 1 − W − V\n"
         "Die Farbe ist also Weiß der Helligkeit 100·W gemischt mit der Randfarbe der\n"
         "Helligkeit V·yV:\n"
         "  X = 100·W + V·yV·xR/yR\n"
         "  Y = 100·W + V·yV\n"
         "  Z = 100·W + V·yV·(1 − xR − yR)/yR\n"
         "LAMBDA in nm wie im Bericht: 380 bis 780, für Purpur die Gegenwellenlänge negativ\n"
         "(-494 bis -569,6), 0 für eine unbunte Farbe (dann muss V = 0 sein); V = 1 − W − S.\n"
         "colour gibt die Kennzeichnung, X, Y, Z in kürzester exakter Form und den Bericht\n"
         "der Farbe aus. W oder S unter 0 liegt außerhalb der Körperfarben (Hinweis im\n"
         "Bericht); eine Wellenlänge außerhalb der Tabelle oder Lambda 0 mit V > 0 wird mit\n"
         "Rückgabewert 1 abgelehnt. Von 699 bis 780 nm liegen alle Punkte der Tabelle\n"
         "praktisch auf dem roten Ende der Purpurgeraden: eine Kennzeichnung dort ergibt\n"
         "diese eine Farbe, deren Bericht den Farbton mit der Wellenlänge nennt, die die\n"
         "Rechnung dort zuerst trifft (oft Purpur -493,9 nm).\n"
         "\n"
         "hue-page zeichnet das Farbtondreieck eines Farbtons: Weiß oben, Schwarz unten,\n"
         "die Vollfarbe in der rechten Ecke, jede Farbe mit W, S, V in Schritten von\n"
         "SCHRITT (Vorgabe 0,1; 1/SCHRITT ganzzahlig von 2 bis 50), gefüllt mit ihrer\n"
         "Bildschirmfarbe (sRGB, von E nach D65 mit Bradford angepasst). Eine Farbe, die\n"
         "der Bildschirm nicht zeigen kann, ist mit einer Ecke markiert und im nächsten\n"
         "darstellbaren Ton desselben Farbtons gezeigt: mit Grau gleicher Helligkeit\n"
         "entsättigt, zu Helles abgedunkelt. -o wie bei diagram.\n"
         "atlas schreibt je 10 nm von 380 bis 700 nm und für Purpur -500 bis -560 nm eine\n"
         "Farbtonseite und ein Inhaltsverzeichnis: mit -o DATEI.pdf ein PDF (nur die\n"
         "Linux-Ausgabe, mit cairo; die Windows-Ausgabe schreibt kein PDF), sonst in den\n"
         "ORDNER je Seite eine SVG-Datei und index.html und index.svg.\n"
         "\n"
         "spectrum berechnet X, Y, Z aus Spektren mit dem CIE-1931-Normalbeobachter (2°,\n"
         "Normspektralwerte xq, yq, zq, also x-, y-, z-quer, in der Tabelle der CIE in\n"
         "1-nm-Schritten von 360 bis 830 nm) und kennzeichnet die Farbe wie batch: je\n"
         "Spektrum eine Zeile mit dem Namen vorn, dann die Spalten von batch\n"
         "  name,X,Y,Z,ok,...,message\n"
         "Ohne Option sind die Werte Remissions- oder Transmissionsgrade b (1 = 100 %;\n"
         "--percent für Werte in Prozent): X = 100·Σ(b·xq)/Σxq, Y = 100·Σ(b·yq)/Σyq,\n"
         "Z = 100·Σ(b·zq)/Σzq, also die Farbe unter Lichtart E, jeder Kanal auf den idealen\n"
         "Weißstrahler bezogen. So ergibt b = 1 genau X = Y = Z = 100, unbunt wie der\n"
         "Weißpunkt E; mit der einen Konstante k = 100/Σyq der CIE stünde das ideale Weiß\n"
         "wegen Σxq : Σyq : Σzq = 1,00008 : 1 : 1,00033 um 5·10⁻⁵ neben E und hätte einen\n"
         "Farbton. Y ist der Wert der CIE.\n"
         "Mit --emission sind es Lichtquellen S (beliebige Einheit): X = 100·Σ(S·xq)/Σ(S·yq),\n"
         "Y = 100, Z = 100·Σ(S·zq)/Σ(S·yq); W, S, V, yS und yV beschreiben Körperfarben und\n"
         "stehen als nan da, x, y, lambda, Randpunkt, pe und pc gelten.\n"
         "Werte auf ganzen nm im Abstand 1 nm gelten wie gemessen; gröbere in gleichen\n"
         "Abständen (ab 6 Werten) werden nach Sprague (CIE 167) auf 1 nm interpoliert,\n"
         "ungleichmäßige linear. Außerhalb des Messbereichs gilt bei Graden der Endwert, bei\n"
         "Lichtquellen 0; deckt er 380 bis 780 nm nicht ab, steht das in message.\n"
         "Ein Fehler (Wellenlängen nicht aufsteigend oder doppelt, weniger als 3, außerhalb\n"
         "300 bis 1000 nm, ein Wert, der keine Zahl ist, eine Lichtquelle ohne Σ(S·yq) > 0)\n"
         "ergibt eine Meldung und den Rückgabewert 1; negative Werte werden verwendet und in\n"
         "message vermerkt, ebenso Grade, die nach Prozent aussehen (meist über 1,5).\n"
         "Dateien: CSV mit den Wellenlängen in nm in der ersten Spalte und je Spektrum einer\n"
         "weiteren Spalte (Kopfzeile mit den Namen; Trennzeichen und Dezimalkomma wie bei\n"
         "batch) oder CGATS/IT8 mit Feldern SPEC_380, SPECTRAL_NM_380 oder nm380 je\n"
         "Wellenlänge, eine Probe je Zeile (Name aus SAMPLE_NAME oder SAMPLE_ID);\n"
         "NUMBER_OF_SETS und NUMBER_OF_FIELDS müssen, wenn angegeben, stimmen. Mit mehreren\n"
         "Dateien steht vorn eine Spalte file mit der Datei jeder Zeile (- für die\n"
         "Standardeingabe); ein Verzeichnis wird abgelehnt. Eine Zeile über 1 MiB oder der\n"
         "erste Fehler in der Wellenlängenspalte beendet das Lesen; eine Tabelle über\n"
         "128 MiB wird abgelehnt. Strg-C beendet batch und spectrum sofort, die Ausgabe endet\n"
         "mit einer ganzen Zeile.\n"
         "\n"
         "uncertainty gibt den Bericht der Farbe und die Unsicherheit jedes Ergebnisses aus\n"
         "(GUM, JCGM 100; Monte-Carlo-Methode nach JCGM 101 und 102): --u die\n"
         "Standardunsicherheiten von X, Y, Z, --r ihre Korrelationen (ohne: 0); oder --xy\n"
         "x,y,Y mit --uxy ux,uy, wahlweise r(x,y) und u(Y) (Toleranz eines Datenblatts).\n"
         "Zahlen mit Dezimalpunkt, durch Kommas getrennt. Ausgegeben werden u(x), u(y),\n"
         "r(x,y) und die 95-%-Ellipse (k = 2,45), u(Lambda) oder der 95-%-Bereich der\n"
         "Farbtonrichtung als Wellenlängen mit den Anteilen Spektralfarbe, Purpur und ohne\n"
         "Farbton, 95-%-Bereiche von pe und pc mit dem Anteil pe > 1, u(W), u(S), u(V) und\n"
         "ihre Korrelationen, die zirkuläre Standardabweichung und der kürzeste 95-%-Bogen\n"
         "von alpha, die Wahrscheinlichkeit der Forel-Ule-Klassen und der Beitrag jeder\n"
         "Eingangsgröße. --method auto (Vorgabe) rechnet linear, außer wo das nicht gilt:\n"
         "Weißpunkt im 95-%-Bereich, Farbton weniger als 3 u vom Ende der Purpurgeraden\n"
         "oder dem roten Ende (699 bis 780 nm), alpha weniger als 3 u von einer\n"
         "Klassengrenze, pe + 3 u(pe) ab 1; dann und mit --method montecarlo nach der\n"
         "Monte-Carlo-Methode mit --trials N Versuchen (ohne oder auto: adaptiv, JCGM 101\n"
         "7.9, zwei gültige Ziffern, höchstens 1000000). --seed S (Vorgabe 0) wählt die\n"
         "Zufallszahlen: dieselben Ziffern für denselben Startwert, überall.\n"
         "\n"
         "Beispiele:\n"
         "  xyzwsv-cli report 55,0609 84,1342 8,3757\n"
         "  xyzwsv-cli report -- -1 84.1342 8.3757\n"
         "  xyzwsv-cli batch farben.csv > ergebnis.csv\n"
         "  xyzwsv-cli batch --sensor MSI_20m pixel.csv > fu.csv\n"
         "  xyzwsv-cli diagram 40 20 60 -o purpur.svg\n"
         "  xyzwsv-cli spectrum proben.csv > farben.csv\n"
         "  xyzwsv-cli spectrum --emission led.csv\n"
         "  xyzwsv-cli colour 576,4 0,060 0,286\n"
         "  xyzwsv-cli hue-page 580 -o seite.svg --step 0,05\n"
         "  xyzwsv-cli atlas -o atlas.pdf\n"
         "  xyzwsv-cli batch --from-contents kennzeichnungen.csv\n"
         "  xyzwsv-cli uncertainty 55,0609 84,1342 8,3757 --u 0.2,0.2,0.2\n"
         "  xyzwsv-cli uncertainty --xy 0.31,0.32,50 --uxy 0.005,0.005 --seed 7\n"
         "\n"
         "Rückgabewert: 0 erfolgreich, 1 Fehler (Datei, Ausgabe, fehlerhafte Zeilen oder\n"
         "Spektren),\n"
         "2 falscher Aufruf (auch ein Wert, der keine Zahl ist).\n";
}

std::string VersionText() {
  // The std::string has to come first: operator+ needs a string object on one side, and two string
  // literals cannot be added. The line feed is part of the result, so a caller need not add one.
  return std::string("xyzwsv-cli ") + XYZWSV_VERSION + "\n";
}

std::string UsageHint() {
  // This is a whole line with its own line feed, so it can follow an error message directly. The
  // option it names must stay one that ParseCliArguments accepts.
  return "Hilfe: xyzwsv-cli --help\n";
}

}  // namespace xyzwsv
