/*
 * Builds the atlas as layout data that a renderer can draw without further arithmetic. LayOutAtlas
 * first makes a hue page for each value of AtlasHues, then derives the contents from the finished
 * pages, since an entry copies its swatch colour, name and file stem from its page. Entries run
 * down one column before the next begins.
 */
#include "diagram/atlas.h"

#include <algorithm>

#include "text/number_text.h"

namespace xyzwsv {
namespace {

constexpr int kEntriesPerColumn = 20;
constexpr double kEntryHeight = 30;
constexpr double kColumnWidth = 250;
constexpr double kContentsTop = 110;
constexpr double kContentsMinWidth = 800;

PageText Text(double x, double y, std::string text, double size, bool bold = false) {
  PageText t;
  t.at = {x, y};
  t.text = std::move(text);
  t.size = size;
  t.bold = bold;
  return t;
}

}  // namespace

std::vector<double> AtlasHues() {
  std::vector<double> hues;
  for (int nm = 380; nm <= 700; nm += 10) hues.push_back(nm);
  for (int nm = 500; nm <= 560; nm += 10) hues.push_back(-nm);
  return hues;
}

Atlas LayOutAtlas(int steps) {
  Atlas atlas;
  for (const double lambda : AtlasHues()) atlas.pages.push_back(LayOutHuePage(lambda, steps));

  ContentsPage& contents = atlas.contents;
  contents.texts.push_back(Text(40, 42, "Farbatlas nach Zarev", 24, true));
  contents.texts.push_back(Text(40, 68,
                                "Je Farbton die Farben nach Wei\u00DF-, Schwarz- und "
                                "Vollfarbanteil W, S, V in Schritten von " +
                                    FormatFixed(1.0 / steps, 2) + "; Feld: die Vollfarbe",
                                13));
  contents.texts.push_back(Text(40, 86,
                                "\u00DCber 700 nm kommt kein Farbton hinzu: 699 bis 780 nm "
                                "liegen am roten Ende der Purpurgeraden.",
                                13));
  int row = 0;
  int column = 0;
  int pageNumber = 1;
  for (const HuePage& page : atlas.pages) {
    // A failed page stays in atlas.pages but gets no entry and no number. AtlasPdf skips the same
    // pages, which keeps pageNumber equal to the real PDF page; the first entry gets 2.
    if (!page.ok) continue;
    ContentsEntry entry;
    entry.left = 40 + column * kColumnWidth;
    entry.top = kContentsTop + row * kEntryHeight;
    entry.size = kEntryHeight - 6;
    // The full colour as the page's corner patch shows it.
    entry.fill = page.patches.back().fill;
    entry.name = Text(entry.left + entry.size + 10, entry.top + entry.size * 0.7,
                      page.name + "  (yV = " + FormatFixed(page.yV, 1) + ")", 13);
    entry.fileName = page.fileStem + ".svg";
    entry.pageNumber = ++pageNumber;
    contents.entries.push_back(std::move(entry));
    // The 40 hues, if all succeed, fill two columns exactly: column ends at 2 and row at 0, so no
    // started column is added below. The width is then 40 + 2 * 250 + 20 = 560, and the minimum of
    // 800 applies.
    if (++row == kEntriesPerColumn) {
      row = 0;
      ++column;
    }
  }
  // As wide as its columns, and at least as wide as the introduction's lines.
  contents.width =
      std::max(kContentsMinWidth, 40 + (column + (row > 0 ? 1 : 0)) * kColumnWidth + 20);
  contents.height = kContentsTop + kEntriesPerColumn * kEntryHeight + 40;
  return atlas;
}

}  // namespace xyzwsv
