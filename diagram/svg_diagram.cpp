/*
 * Writes a finished diagram layout as one SVG string. The small helpers append single lines,
 * circles, texts and paths; the larger functions append one part of the picture each, to the same
 * string. SVG paints later elements over earlier ones, so the order of calls in
 * ChromaticityDiagramSvg is the stacking order. Positions come from the layout already in picture
 * units, and its flags and empty lists decide which parts appear. The overloads that take field
 * texts characterise the colour, lay it out and pass the layout on.
 */
#include "diagram/svg_diagram.h"

#include "colorimetry/characterisation.h"
#include "diagram/svg_text.h"
#include "reports/characterisation_report.h"
#include "text/number_text.h"

namespace xyzwsv {
namespace {

// The picture's colours; everything else about its look is written where it is drawn.
constexpr std::string_view kInk = "#222222";
// Shared by the rays, the points R and G and their names, so that they read as one construction.
constexpr std::string_view kRayColour = "#1f4e9c";
constexpr std::string_view kPurpleColour = "#8e3a9d";
// AppendValues picks this colour for the note of a failed diagram and kNoteColour for any other
// note.
constexpr std::string_view kFailureColour = "#b00020";
constexpr std::string_view kNoteColour = "#9a5b00";
constexpr std::string_view kUncertaintyColour = "#c0392b";

// `attributes` is written as it stands, so it must be complete markup with its quotes closed. It
// may be empty when an enclosing group supplies the stroke, as the grid does.
void AppendLine(std::string& svg, const DiagramLine& line, std::string_view attributes) {
  // The strings SvgNumber returns live until the end of the whole call, so the views AppendPieces
  // takes of them stay valid while they are appended.
  AppendPieces(svg, "<line x1=\"", SvgNumber(line.from.x), "\" y1=\"", SvgNumber(line.from.y),
               "\" x2=\"", SvgNumber(line.to.x), "\" y2=\"", SvgNumber(line.to.y), "\" ",
               attributes, "/>\n");
}

void AppendCircle(std::string& svg, DiagramPoint c, double r, std::string_view attributes) {
  AppendPieces(svg, "<circle cx=\"", SvgNumber(c.x), "\" cy=\"", SvgNumber(c.y), "\" r=\"",
               SvgNumber(r), "\" ", attributes, "/>\n");
}

// Only the text itself is escaped; the anchor and `attributes` go in raw. Without attributes the
// text inherits fill and font size from the group around it.
void AppendText(std::string& svg, const DiagramText& text, std::string_view attributes = {}) {
  AppendPieces(svg, "<text x=\"", SvgNumber(text.at.x), "\" y=\"", SvgNumber(text.at.y),
               "\" text-anchor=\"", text.anchor, "\"", attributes.empty() ? "" : " ", attributes,
               ">", XmlEscaped(text.text), "</text>\n");
}

void AppendTicks(std::string& svg, const std::vector<DiagramTick>& ticks,
                 std::string_view markAttributes) {
  for (const DiagramTick& tick : ticks) {
    AppendLine(svg, tick.mark, markAttributes);
    // A tick without a label still gets its mark. The label takes its colour from the caller's
    // group, while the stroke goes on each mark alone, because a stroke on the group would also
    // outline the letters.
    if (tick.labelled) AppendText(svg, tick.label);
  }
}

void AppendAxes(std::string& svg, const ChromaticityDiagram& d) {
  svg += "<g id=\"grid\" stroke=\"#e3e3e3\" stroke-width=\"1\">\n";
  for (const DiagramLine& line : d.grid) AppendLine(svg, line, "");
  svg += "</g>\n";

  const DiagramFrame& f = d.frame;
  AppendPieces(svg, "<g id=\"axes\" fill=\"", kInk, "\">\n");
  // Both axes start at 0, so the largest value times the scale is the full side: an xMax of 0.8 at
  // 600 units per 1 would give a width of 480.
  AppendPieces(svg, "<rect x=\"", SvgNumber(f.left), "\" y=\"", SvgNumber(f.top), "\" width=\"",
               SvgNumber(f.xMax * f.scale), "\" height=\"", SvgNumber(f.yMax * f.scale),
               "\" fill=\"none\" stroke=\"", kInk, "\"/>\n");
  AppendTicks(svg, d.xTicks, "stroke=\"#222222\"");
  AppendTicks(svg, d.yTicks, "stroke=\"#222222\"");
  AppendText(svg, d.xName, "font-size=\"17\" font-style=\"italic\"");
  AppendText(svg, d.yName, "font-size=\"17\" font-style=\"italic\"");
  svg += "</g>\n";
}

// The area inside the colour boundary, the spectral locus and the purple line.
void AppendBoundary(std::string& svg, const ChromaticityDiagram& d) {
  // The path data is built once and used twice: closed for the filled area, open for the locus. It
  // reads like "M10.00 20.00 L11.00 21.00".
  std::string path;
  for (std::size_t i = 0; i < d.locus.size(); ++i) {
    AppendPieces(path, i == 0 ? "M" : " L", SvgNumber(d.locus[i].x), " ", SvgNumber(d.locus[i].y));
  }
  // " Z" joins the last locus point to the first, which closes the area along the purple line. The
  // area has no stroke, since that edge is drawn separately below in its own colour and dashes.
  AppendPieces(svg, "<path id=\"colour-area\" d=\"", path,
               " Z\" fill=\"#f6f4ee\" stroke=\"none\"/>\n");
  AppendPieces(svg, "<path id=\"spectral-locus\" d=\"", path, "\" fill=\"none\" stroke=\"", kInk,
               "\" stroke-width=\"1.6\" stroke-linejoin=\"round\"/>\n");

  std::string attributes;
  AppendPieces(attributes, "id=\"purple-line\" stroke=\"", kPurpleColour,
               "\" stroke-width=\"1.6\" stroke-dasharray=\"7 4\"");
  AppendLine(svg, d.purpleLine, attributes);
  // Transforms apply from right to left: the text at the origin moves 17 units down, turns by the
  // angle of the line and then moves to its centre. The name therefore keeps the same distance
  // from the line at any angle.
  AppendPieces(svg, "<text x=\"0\" y=\"0\" text-anchor=\"middle\" fill=\"", kPurpleColour,
               "\" transform=\"translate(", SvgNumber(d.purpleNameCentre.x), " ",
               SvgNumber(d.purpleNameCentre.y), ") rotate(", SvgNumber(d.purpleNameDegrees),
               ") translate(0 17)\">Purpurgerade</text>\n");
}

void AppendWavelengthTicks(std::string& svg, const ChromaticityDiagram& d) {
  AppendPieces(svg, "<g id=\"wavelength-marks\" fill=\"", kInk, "\" font-size=\"12\">\n");
  AppendTicks(svg, d.wavelengthTicks, "stroke=\"#222222\" stroke-width=\"1\"");
  svg += "</g>\n";
}

// The colours of a list, one dot each: a zero-length segment with round ends, so that a
// hundred thousand colours are one element, not a hundred thousand.
void AppendListedColours(std::string& svg, const ChromaticityDiagram& d) {
  svg += "<path id=\"listed-colours\" d=\"";
  for (const DiagramPoint& p : d.listed) {
    // One decimal instead of two keeps the path data short for long lists. A colour becomes, for
    // example, "M412.3 88.0h0".
    AppendPieces(svg, "M", SvgNumber(p.x, 1), " ", SvgNumber(p.y, 1), "h0");
  }
  // The round ends are what makes the dots: with the default butt ends a zero-length segment
  // paints nothing. The stroke width of 5 is the dot's diameter. As all dots belong to one stroke,
  // the opacity applies once and overlapping dots don't darken.
  svg +=
      "\" fill=\"none\" stroke=\"#5b6770\" stroke-opacity=\"0.7\" stroke-width=\"5\" "
      "stroke-linecap=\"round\"/>\n";
}

// The ray from E to R (solid), its dotted continuation out to a colour beyond the boundary,
// and the dashed ray from E to G, with the names of R and G.
void AppendConstruction(std::string& svg, const ChromaticityDiagram& d) {
  AppendPieces(svg, "<g id=\"construction\" stroke=\"", kRayColour, "\">\n");
  AppendLine(svg, {d.white, d.boundary}, "id=\"hue-ray\" stroke-width=\"1.8\"");
  // The dotted part starts at the boundary point, not at the white point, so it continues the
  // solid ray instead of lying on it.
  if (d.beyondBoundary) {
    AppendLine(svg, {d.boundary, d.colour},
               "id=\"beyond-boundary\" stroke-width=\"1.4\" stroke-dasharray=\"2 3\"");
  }
  AppendLine(svg, {d.white, d.opposite},
             "id=\"opposite-ray\" stroke-width=\"1.4\" stroke-dasharray=\"6 4\"");
  svg += "</g>\n";
  // The names are written after the group is closed; inside it they would inherit its stroke and
  // look outlined.
  std::string attributes;
  AppendPieces(attributes, "font-weight=\"bold\" fill=\"", kRayColour, "\"");
  AppendText(svg, d.boundaryName, attributes);
  AppendText(svg, d.oppositeName, attributes);
}

// R and G themselves, drawn last: a saturated colour lies on top of its boundary point,
// and R stays visible as a dot inside F.
void AppendBoundaryPoints(std::string& svg, const ChromaticityDiagram& d) {
  std::string attributes;
  AppendPieces(attributes, "id=\"boundary-point\" fill=\"", kRayColour,
               "\" stroke=\"white\" stroke-width=\"1\"");
  // Radius 4 against the colour dot's 5.5 leaves a ring of F around R when the two coincide.
  AppendCircle(svg, d.boundary, 4, attributes);
  // AppendPieces only adds to a string. Without clearing, the second circle would carry the first
  // one's id and fill as well, and a repeated attribute makes the XML ill-formed.
  attributes.clear();
  AppendPieces(attributes, "id=\"opposite-point\" fill=\"white\" stroke=\"", kRayColour,
               "\" stroke-width=\"1.6\"");
  AppendCircle(svg, d.opposite, 4.5, attributes);
}

void AppendValues(std::string& svg, const ChromaticityDiagram& d) {
  // xml:space="preserve" keeps runs of spaces in the value lines, which SVG would otherwise
  // collapse to one.
  AppendPieces(svg, "<g id=\"values\" fill=\"", kInk,
               "\" font-size=\"14\" xml:space=\"preserve\">\n");
  for (const DiagramText& line : d.values) AppendText(svg, line);
  if (!d.note.empty()) {
    // The note's group lies inside the values' group, so it keeps the font size of 14 and replaces
    // only the fill. The quote that closes the fill attribute is the first character of either
    // ending on the next line.
    AppendPieces(svg, "<g id=\"note\" fill=\"", d.failed ? kFailureColour : kNoteColour,
                 d.failed ? "\" font-weight=\"bold\">\n" : "\">\n");
    for (const DiagramText& line : d.note) AppendText(svg, line);
    svg += "</g>\n";
  }
  svg += "</g>\n";
}

void AppendPolyline(std::string& svg, const std::vector<DiagramPoint>& points, bool closed,
                    std::string_view attributes) {
  svg += "<path d=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    AppendPieces(svg, i == 0 ? "M" : " L", SvgNumber(points[i].x), " ", SvgNumber(points[i].y));
  }
  // A closed path needs no repeated first point, since " Z" draws the last edge. An open one ends
  // at its last point.
  AppendPieces(svg, closed ? " Z\" " : "\" ", attributes, "/>\n");
}

// The 95 % interval of the dominant wavelength along the boundary, drawn under the
// construction, and the 95 % ellipse of x, y, drawn over it.
void AppendWavelengthInterval(std::string& svg, const DiagramUncertainty& u) {
  // The layout leaves the list empty when a bound of the interval isn't finite. The group is then
  // omitted, while the ellipse is still drawn.
  if (u.lambdaArcs.empty()) return;
  AppendPieces(svg, "<g id=\"lambda-interval\" fill=\"none\" stroke=\"", kUncertaintyColour,
               "\" stroke-opacity=\"0.75\" stroke-width=\"6\" stroke-linecap=\"round\" "
               "stroke-linejoin=\"round\">\n");
  // One interval can need several arcs. With crossing branches, low 450 and high 650, these are
  // the locus from its first wavelength to 450, the whole purple line, and the locus from 650 to
  // its last wavelength.
  for (const DiagramBoundaryArc& arc : u.lambdaArcs) {
    AppendPolyline(svg, arc.points, false,
                   arc.purple ? "class=\"purple-part\"" : "class=\"spectral-part\"");
  }
  svg += "</g>\n";
}

void AppendEllipse(std::string& svg, const DiagramUncertainty& u) {
  std::string attributes;
  // The faint fill lets the rays and the boundary beneath show through. The ellipse's 64 points
  // don't repeat the first, so the path is drawn closed.
  AppendPieces(attributes, "id=\"coverage-ellipse\" fill=\"", kUncertaintyColour,
               "\" fill-opacity=\"0.15\" stroke=\"", kUncertaintyColour, "\" stroke-width=\"1.5\"");
  AppendPolyline(svg, u.ellipse, true, attributes);
}

void AppendClassBar(std::string& svg, const DiagramUncertainty& u) {
  AppendPieces(svg, "<g id=\"forel-ule-probabilities\" fill=\"", kInk, "\">\n");
  AppendText(svg, u.classBarName, "font-weight=\"bold\"");
  for (const DiagramClassSegment& segment : u.classSegments) {
    // The thin white stroke separates neighbouring classes. The title names the class even where
    // its segment is too narrow for a label.
    AppendPieces(svg, "<rect x=\"", SvgNumber(segment.left), "\" y=\"", SvgNumber(u.classBarTop),
                 "\" width=\"", SvgNumber(segment.width), "\" height=\"",
                 SvgNumber(u.classBarHeight), "\" fill=\"", segment.fill,
                 "\" stroke=\"white\" stroke-width=\"0.5\"><title>", XmlEscaped(segment.name),
                 "</title></rect>\n");
    // The layout leaves the label empty unless the segment is at least 7 units per byte of the
    // name plus 8 wide, so a two-byte name needs 22 units.
    if (!segment.label.text.empty()) AppendText(svg, segment.label, "font-size=\"12\"");
  }
  for (const DiagramText& line : u.classTexts) AppendText(svg, line);
  svg += "</g>\n";
}

}  // namespace

std::string ChromaticityDiagramSvg(const ChromaticityDiagram& d) {
  // The same whole numbers serve as size and as viewBox, so one picture unit is one pixel at
  // natural size. The layout has already increased the height if there is a class bar.
  const std::string width = SvgNumber(d.frame.width, 0);
  const std::string height = SvgNumber(d.frame.height, 0);
  std::string svg;
  // Reserves room up front to spare repeated reallocation; the string still grows past this when
  // needed.
  svg.reserve(64 * 1024);
  AppendPieces(svg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", width, "\" height=\"", height,
               "\" viewBox=\"0 0 ", width, " ", height,
               "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"13\">\n",
               "<title>", XmlEscaped(d.title), "</title>\n",
               "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
  AppendText(svg, d.heading, "font-size=\"17\" font-weight=\"bold\" fill=\"#222222\"");
  AppendAxes(svg, d);
  AppendBoundary(svg, d);
  AppendWavelengthTicks(svg, d);
  if (!d.listed.empty()) AppendListedColours(svg, d);
  // The wide interval band goes under the rays and the ellipse over them, which is why the same
  // flag is tested twice.
  if (d.uncertainty.drawn) AppendWavelengthInterval(svg, d.uncertainty);
  if (d.hasRay) AppendConstruction(svg, d);
  if (d.uncertainty.drawn) AppendEllipse(svg, d.uncertainty);
  // Drawn after the rays that start at this point, so the white disc covers their ends.
  AppendCircle(svg, d.white, 4,
               "id=\"white-point\" fill=\"white\" stroke=\"#222222\" stroke-width=\"1.5\"");
  AppendText(svg, d.whiteName, "font-weight=\"bold\"");
  if (d.hasColour) {
    AppendCircle(svg, d.colour, 5.5,
                 "id=\"colour-point\" fill=\"#d35400\" stroke=\"#222222\" stroke-width=\"1.5\"");
    AppendText(svg, d.colourName, "font-weight=\"bold\"");
  }
  // R and G wait until the colour dot is drawn; earlier, a saturated colour would hide R.
  if (d.hasRay) AppendBoundaryPoints(svg, d);
  AppendValues(svg, d);
  if (d.uncertainty.hasClassBar) AppendClassBar(svg, d.uncertainty);
  svg += "</svg>\n";
  return svg;
}

std::string ChromaticityDiagramSvg(std::string_view textX, std::string_view textY,
                                   std::string_view textZ) {
  const TypedColour c = ReadAndCharacterise(textX, textY, textZ);
  // The layout keeps a failure's message, so this path needs no error branch of its own.
  return ChromaticityDiagramSvg(LayOutChromaticityDiagram(c.X, c.Y, c.Z, c.rec));
}

std::string ChromaticityDiagramSvg(std::string_view textX, std::string_view textY,
                                   std::string_view textZ, const ColourReference& reference) {
  // The same reference must go to the characterisation and to the layout; otherwise the drawn
  // boundary and white point would not match the computed values.
  const TypedColour c = ReadAndCharacterise(textX, textY, textZ, reference);
  return ChromaticityDiagramSvg(
      LayOutChromaticityDiagram(c.X, c.Y, c.Z, c.rec, c.rec.message, reference));
}

}  // namespace xyzwsv
