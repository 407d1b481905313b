// The manual page is made from the help text; these cases fix how each shape of help text
// becomes roff, and that text never turns into roff requests or escapes.
#include "cli/manual_page.h"

#include <gtest/gtest.h>

#include <string>

namespace xyzwsv {
namespace {

// The page without its two comment lines and title lines, which hold no help text.
std::string Body(const std::string& page) {
  const std::string start = ".SH ";
  return page.substr(page.find(start));
}

TEST(ManualPageFromHelp, GivesEachShapeOfHelpTextItsSection) {
  const std::string help =
      "werkzeug: misst Farben (Y = 100)\n"
      "\n"
      "Aufruf:\n"
      "  werkzeug messen X    misst X\n"
      "  werkzeug zeichnen [--farbe F] DATEI...\n"
      "                       zeichnet DATEI\n"
      "  werkzeug --help\n"
      "\n"
      "Erster Absatz,\n"
      "in zwei Zeilen mit den Spalten\n"
      "  a,b;c\n"
      "danach.\n"
      "\n"
      "Beispiele:\n"
      "  werkzeug messen -1\n"
      "\n"
      "Rückgabewert: 0 gut, 2 falscher Aufruf.\n";
  const std::string page = ManualPageFromHelp(help, "2.3.4");
  EXPECT_EQ(page.substr(0, page.find(".SH ")),
            ".\\\" -*- coding: UTF-8 -*-\n"
            ".\\\" Made from the help text of werkzeug (--help) at build time; do not edit.\n"
            ".TH WERKZEUG 1 \"\" \"xyzwsv 2.3.4\" \"Benutzerbefehle\"\n"
            ".nh\n");
  EXPECT_EQ(Body(page),
            ".SH BEZEICHNUNG\n"
            "werkzeug \\- misst Farben (Y = 100)\n"
            ".SH AUFRUF\n"
            ".TP\n\\fBwerkzeug messen X\\fR\nmisst X\n"
            ".TP\n\\fBwerkzeug zeichnen [\\-\\-farbe F] DATEI...\\fR\nzeichnet DATEI\n"
            ".TP\n\\fBwerkzeug \\-\\-help\\fR\n"
            ".SH BESCHREIBUNG\n"
            ".PP\nErster Absatz,\nin zwei Zeilen mit den Spalten\n"
            ".RS 2\n.EX\na,b;c\n.EE\n.RE\n"
            "danach.\n"
            ".SH BEISPIELE\n"
            ".RS 2\n.EX\nwerkzeug messen \\-1\n.EE\n.RE\n"
            ".SH RÜCKGABEWERT\n"
            ".PP\n0 gut, 2 falscher Aufruf.\n");
}

TEST(ManualPageFromHelp, KeepsTextThatRoffWouldReadAsRequestsOrEscapes) {
  struct Case {
    const char* line;
    const char* roff;
  };
  const Case cases[] = {
      {".nh am Zeilenanfang", "\\&.nh am Zeilenanfang"},
      {"'Apostroph am Anfang", "\\&'Apostroph am Anfang"},
      {"Pfad C:\\daten\\x.csv", "Pfad C:\\edaten\\ex.csv"},
      {"Werte -0,5 und --", "Werte \\-0,5 und \\-\\-"},
      {"mitten . und ' bleiben", "mitten . und ' bleiben"},
  };
  for (const Case& c : cases) {
    const std::string page = ManualPageFromHelp(std::string("w: x\n\n") + c.line + "\n", "1");
    EXPECT_EQ(Body(page),
              std::string(".SH BEZEICHNUNG\nw \\- x\n.SH BESCHREIBUNG\n.PP\n") + c.roff + "\n")
        << c.line;
  }
}

TEST(ManualPageFromHelp, WritesSectionNamesInCapitalsUmlautsIncluded) {
  const std::string page = ManualPageFromHelp("w: x\n\nÜbersicht für Größen:\n  a  b\n", "1");
  EXPECT_NE(page.find(".SH ÜBERSICHT FÜR GRÖßEN\n"), std::string::npos) << page;
}

}  // namespace
}  // namespace xyzwsv
