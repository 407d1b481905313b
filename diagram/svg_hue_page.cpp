/*
 * Writes laid-out hue pages and an atlas's contents as SVG, and the contents also as an HTML
 * index. Positions, sizes and colours come ready from the layouts and are only formatted here.
 * AppendHead opens each SVG document, and the function that called it appends the content back to
 * front and closes the root element. Texts, designations and file names are escaped, whereas
 * fills, inks and anchors are written raw and must already be valid attribute values.
 */
#include "diagram/svg_hue_page.h"

#include "diagram/svg_text.h"
#include "text/integer_text.h"

namespace xyzwsv {
namespace {

// Leaves the svg element open, so each caller has to append the closing tag.
void AppendHead(std::string& svg, double width, double height, std::string_view title) {
  const std::string w = SvgNumber(width, 0);
  const std::string h = SvgNumber(height, 0);
  AppendPieces(svg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" ",
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"", w, "\" height=\"", h,
               "\" viewBox=\"0 0 ", w, " ", h,
               "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"13\">\n",
               "<title>", XmlEscaped(title), "</title>\n",
               "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
}

// Each text carries its own size, ink and weight, so it looks the same inside any group.
void AppendText(std::string& svg, const PageText& text) {
  AppendPieces(svg, "<text x=\"", SvgNumber(text.at.x), "\" y=\"", SvgNumber(text.at.y),
               "\" text-anchor=\"", text.anchor, "\" font-size=\"", SvgNumber(text.size),
               "\" fill=\"", text.ink, "\"", text.bold ? " font-weight=\"bold\"" : "", ">",
               XmlEscaped(text.text), "</text>\n");
}

void AppendPolygon(std::string& svg, const std::vector<DiagramPoint>& points,
                   std::string_view fill) {
  // Collected in a string of its own so that its emptiness tells whether a separating space is
  // due, giving "10.00,20.00 30.00,20.00". A polygon closes itself, so the first point isn't
  // repeated.
  std::string list;
  for (const DiagramPoint& p : points) {
    AppendPieces(list, list.empty() ? "" : " ", SvgNumber(p.x), ",", SvgNumber(p.y));
  }
  AppendPieces(svg, "<polygon points=\"", list, "\" fill=\"", fill, "\"/>\n");
}

}  // namespace

// Steps 2, 1 and 5 give "patch-2-1-5". The hyphens keep steps 1, 11, 0 apart from 11, 1, 0, which
// would otherwise run together.
std::string PatchId(const HuePatch& patch) {
  return "patch-" + IntegerText(patch.whiteSteps) + "-" + IntegerText(patch.blackSteps) + "-" +
         IntegerText(patch.fullSteps);
}

std::string HuePageSvg(const HuePage& page) {
  std::string svg;
  AppendHead(svg, page.width, page.height, "Farbtonseite " + page.name);
  for (const PageText& text : page.texts) AppendText(svg, text);
  if (!page.legendMark.empty()) AppendPolygon(svg, page.legendMark, "#222222");
  svg += "<g id=\"patches\">\n";
  for (const HuePatch& patch : page.patches) {
    // The title is the first child of the group, so it describes the rectangle, the mark and the
    // labels together.
    AppendPieces(svg, "<g id=\"", PatchId(patch), "\" data-designation=\"",
                 XmlEscaped(patch.designation), "\" data-in-gamut=\"",
                 patch.screen.inGamut ? "1" : "0", "\">\n<title>", XmlEscaped(patch.designation),
                 "</title>\n");
    AppendPieces(svg, "<rect x=\"", SvgNumber(patch.left), "\" y=\"", SvgNumber(patch.top),
                 "\" width=\"", SvgNumber(patch.size), "\" height=\"", SvgNumber(patch.size),
                 "\" fill=\"", patch.fill, "\" stroke=\"#888888\" stroke-width=\"0.5\"/>\n");
    // The mark must follow the rectangle, whose fill would cover it, and it precedes the labels so
    // that they stay readable. An empty mark adds no element.
    if (!patch.outsideMark.empty()) {
      AppendPolygon(svg, patch.outsideMark, patch.ink);
    }
    for (const PageText& label : patch.labels) AppendText(svg, label);
    svg += "</g>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

std::string ContentsPageSvg(const ContentsPage& contents) {
  std::string svg;
  AppendHead(svg, contents.width, contents.height, "Farbatlas nach Zarev");
  for (const PageText& text : contents.texts) AppendText(svg, text);
  for (const ContentsEntry& entry : contents.entries) {
    // The target is written twice: xlink:href for SVG 1.1 viewers and plain href for SVG 2.
    AppendPieces(svg, "<a xlink:href=\"", XmlEscaped(entry.fileName), "\" href=\"",
                 XmlEscaped(entry.fileName), "\">\n<rect x=\"", SvgNumber(entry.left), "\" y=\"",
                 SvgNumber(entry.top), "\" width=\"", SvgNumber(entry.size), "\" height=\"",
                 SvgNumber(entry.size), "\" fill=\"", entry.fill,
                 "\" stroke=\"#888888\" stroke-width=\"0.5\"/>\n");
    // The name stands inside the link, so both swatch and text can be clicked.
    AppendText(svg, entry.name);
    svg += "</a>\n";
  }
  svg += "</svg>\n";
  return svg;
}

std::string ContentsPageHtml(const Atlas& atlas) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Farbatlas nach Zarev</title>\n"
      "<style>body{font-family:sans-serif;margin:2em}li{margin:.3em 0;list-style:none}"
      "span{display:inline-block;width:1.4em;height:1.4em;vertical-align:middle;"
      "margin-right:.6em;border:1px solid #888}</style>\n</head>\n<body>\n"
      "<h1>Farbatlas nach Zarev</h1>\n";
  for (const PageText& text : atlas.contents.texts) {
    // Bold texts are left out here; the page has its own heading above.
    if (!text.bold) AppendPieces(html, "<p>", XmlEscaped(text.text), "</p>\n");
  }
  // The link is relative, so it works only while the SVG contents page lies beside this page under
  // the name index.svg.
  html += "<p><a href=\"index.svg\">Inhalt als SVG</a></p>\n<ul>\n";
  for (const ContentsEntry& entry : atlas.contents.entries) {
    // Only the name's text is used; its position, size and ink belong to the SVG layout, and HTML
    // flows the list itself.
    AppendPieces(html, "<li><span style=\"background:", entry.fill, "\"></span><a href=\"",
                 XmlEscaped(entry.fileName), "\">", XmlEscaped(entry.name.text), "</a></li>\n");
  }
  html += "</ul>\n</body>\n</html>\n";
  return html;
}

}  // namespace xyzwsv
