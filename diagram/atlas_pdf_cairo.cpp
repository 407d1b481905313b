/*
 * Renders a laid-out atlas into a PDF held in memory. AtlasPdf opens a cairo surface that streams
 * its bytes through AppendToString into the caller's string, draws the contents page and then the
 * usable hue pages, and checks for errors once at the end, because cairo remembers an error and
 * ignores later drawing. Layout coordinates go to cairo unchanged: both have y growing downward.
 */
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>
#include <string_view>

#include "diagram/atlas_pdf.h"

namespace xyzwsv {
namespace {

// "#rrggbb" to cairo's channels 0 .. 1.
void SetColour(cairo_t* cr, std::string_view hex) {
  // Lower case is tested first because its character codes lie above those of upper case.
  // "#ff8000" gives 1, 128 / 255 and 0.
  const auto nibble = [](char c) {
    return c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0';
  };
  // Text of another length, including an empty string, gives black.
  if (hex.size() != 7) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    return;
  }
  double channel[3];
  for (int i = 0; i < 3; ++i)
    channel[i] = (nibble(hex[1 + 2 * i]) * 16 + nibble(hex[2 + 2 * i])) / 255.0;
  cairo_set_source_rgb(cr, channel[0], channel[1], channel[2]);
}

// The position is the left end, middle or right end of the baseline. Face and size must be set
// before measuring, since the extents depend on them. With an advance of 60, "middle" at x = 100
// starts the text at 70 and "end" at 40.
void DrawText(cairo_t* cr, const PageText& text) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, text.size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.text.c_str(), &extents);
  double x = text.at.x;
  if (text.anchor == "middle") x -= extents.x_advance / 2;
  if (text.anchor == "end") x -= extents.x_advance;
  SetColour(cr, text.ink);
  cairo_move_to(cr, x, text.at.y);
  cairo_show_text(cr, text.text.c_str());
}

void DrawSquare(cairo_t* cr, double left, double top, double size, std::string_view fill) {
  cairo_rectangle(cr, left, top, size, size);
  SetColour(cr, fill);
  // Keeps the path so that the same rectangle can be outlined; the stroke then clears it.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0x88 / 255.0, 0x88 / 255.0, 0x88 / 255.0);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

void DrawPolygon(cairo_t* cr, const std::vector<DiagramPoint>& points, std::string_view fill) {
  // An empty outline means no mark, and points[0] would not exist.
  if (points.empty()) return;
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
  SetColour(cr, fill);
  cairo_fill(cr);
}

void DrawContents(cairo_t* cr, const ContentsPage& contents) {
  for (const PageText& text : contents.texts) DrawText(cr, text);
  for (const ContentsEntry& entry : contents.entries) {
    // Each line links to its page.
    const std::string link = "page=" + std::to_string(entry.pageNumber);
    // What is drawn before the matching end tag becomes the clickable area, here both swatch and
    // name.
    cairo_tag_begin(cr, CAIRO_TAG_LINK, link.c_str());
    DrawSquare(cr, entry.left, entry.top, entry.size, entry.fill);
    DrawText(cr, entry.name);
    cairo_tag_end(cr, CAIRO_TAG_LINK);
  }
}

void DrawHuePage(cairo_t* cr, const HuePage& page) {
  for (const PageText& text : page.texts) DrawText(cr, text);
  DrawPolygon(cr, page.legendMark, "#222222");
  // The square goes first, or it would cover its own mark and labels.
  for (const HuePatch& patch : page.patches) {
    DrawSquare(cr, patch.left, patch.top, patch.size, patch.fill);
    DrawPolygon(cr, patch.outsideMark, patch.ink);
    for (const PageText& label : patch.labels) DrawText(cr, label);
  }
}

// Cairo calls this repeatedly with pieces of the document. The length is passed on because PDF
// data may contain zero bytes.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool AtlasPdfAvailable() {
  return true;
}

bool AtlasPdf(const Atlas& atlas, std::string& pdf) {
  pdf.clear();
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      &AppendToString, &pdf, atlas.contents.width, atlas.contents.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Farbatlas nach Zarev");
  cairo_t* cr = cairo_create(surface);
  DrawContents(cr, atlas.contents);
  cairo_show_page(cr);
  for (const HuePage& page : atlas.pages) {
    if (!page.ok) continue;
    // The size must be set before anything is drawn on the new page, so it follows the previous
    // cairo_show_page.
    cairo_pdf_surface_set_size(surface, page.width, page.height);
    DrawHuePage(cr, page);
    cairo_show_page(cr);
  }
  // The drawing status is read while the context still exists. Finishing the surface writes the
  // rest of the document into pdf, so output errors can be known only afterwards, and the surface
  // must outlive that second check.
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool written = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // Drops a partly written document.
  if (!written) pdf.clear();
  return written;
}

}  // namespace xyzwsv
