#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "colorimetry/characterisation.h"
#include "colorimetry/colour_reference.h"

namespace xyzwsv {

// The picture of the construction for one colour, laid out once and drawn by any renderer
// (the command line writes it as an SVG file, the browser edition builds it in the page).
// Every position is in picture units (SVG user units: pixels, y pointing down); the texts
// are final UTF-8. Nothing here searches, checks or formats again when it is drawn.

struct DiagramPoint {
  double x = 0;
  double y = 0;
};

struct DiagramLine {
  DiagramPoint from;
  DiagramPoint to;
};

// A text with its baseline point; anchor is "start", "middle" or "end" (SVG text-anchor).
struct DiagramText {
  DiagramPoint at;
  std::string anchor = "middle";
  std::string text;
};

// A mark across an axis or the locus, with its number where it carries one.
struct DiagramTick {
  DiagramLine mark;
  bool labelled = false;
  DiagramText label;
};

// The plot area: chromaticity (x, y) lies at (left + x·scale, top + (yMax − y)·scale).
struct DiagramFrame {
  double left = 70;
  double top = 50;
  double scale = 800;  // picture units per chromaticity unit
  double xMax = 0.8;
  double yMax = 0.9;
  double width = 0;  // of the whole picture
  double height = 0;
};

// A part of the 95 % interval of the dominant wavelength drawn along the colour boundary: on
// the spectral locus or on the purple line.
struct DiagramBoundaryArc {
  bool purple = false;
  std::vector<DiagramPoint> points;
};

// One Forel-Ule class in the bar of the class probabilities: its width is its probability.
struct DiagramClassSegment {
  int fuClass = 0;  // 0: no class
  double left = 0;
  double width = 0;
  std::string fill;   // "#rrggbb"
  std::string name;   // "FU 7", "keine Klasse"
  DiagramText label;  // the name inside a segment wide enough for it, else empty
};

// The uncertainty of the colour (diagram/uncertainty_layout.h): the 95 % ellipse of x, y, the
// 95 % interval of the dominant wavelength on the boundary, and the bar of the Forel-Ule
// class probabilities under the plot.
struct DiagramUncertainty {
  bool drawn = false;
  std::vector<DiagramPoint> ellipse;  // closed: the last point joins the first
  std::vector<DiagramBoundaryArc> lambdaArcs;
  bool hasClassBar = false;
  DiagramText classBarName;
  double classBarTop = 0;
  double classBarHeight = 0;
  std::vector<DiagramClassSegment> classSegments;
  std::vector<DiagramText> classTexts;
};

struct ChromaticityDiagram {
  DiagramFrame frame;
  std::string title;  // names the picture and the colour
  DiagramText heading;
  std::vector<DiagramLine> grid;  // every 0.1 inside the plot area
  std::vector<DiagramTick> xTicks;
  std::vector<DiagramTick> yTicks;
  DiagramText xName;
  DiagramText yName;

  std::vector<DiagramPoint> locus;  // 380 nm + i at index i, 1 nm apart
  DiagramLine purpleLine;           // from the red end to the violet end
  DiagramPoint purpleNameCentre;    // "Purpurgerade" runs along the line, on its outer side
  double purpleNameDegrees = 0;
  std::vector<DiagramTick> wavelengthTicks;

  DiagramPoint white;
  DiagramText whiteName;
  bool hasColour = false;  // the input has a finite chromaticity
  DiagramPoint colour;
  DiagramText colourName;
  bool hasRay = false;  // the colour has a hue: boundary point R and opposite point G
  DiagramPoint boundary;
  DiagramPoint opposite;
  bool beyondBoundary = false;  // F lies outside the locus, farther from E than R
  DiagramText boundaryName;
  DiagramText oppositeName;

  std::vector<DiagramPoint> listed;  // the colours of a loaded list, drawn as small dots

  std::vector<DiagramText> values;  // the written values, one text a line
  std::vector<DiagramText> note;    // the result's message, wrapped
  bool failed = false;              // the note is the reason of a failure

  DiagramUncertainty uncertainty;  // drawn only where an uncertainty was computed
};

// The diagram of the colour X, Y, Z (the values as read) with rec, the result of
// Characterise(X, Y, Z), and its message (the record's, or one with further notes for a
// spectrum). A failed characterisation still gives the diagram with its reason.
ChromaticityDiagram LayOutChromaticityDiagram(double X, double Y, double Z,
                                              const Characterisation& rec,
                                              std::string_view message);
inline ChromaticityDiagram LayOutChromaticityDiagram(double X, double Y, double Z,
                                                     const Characterisation& rec) {
  return LayOutChromaticityDiagram(X, Y, Z, rec, rec.message);
}
// The same on the observer's diagram with the white point of `reference`, rec the result of
// Characterise(X, Y, Z, reference); the heading names both.
ChromaticityDiagram LayOutChromaticityDiagram(double X, double Y, double Z,
                                              const Characterisation& rec, std::string_view message,
                                              const ColourReference& reference);

// Where chromaticity (x, y) lies in the picture.
DiagramPoint ToPicture(const DiagramFrame& frame, double x, double y);

// Adds the colours of a list as dots: their chromaticities in pairs x0, y0, x1, y1, ...; a
// colour without a finite chromaticity or outside the plot area is left out, and of colours
// within one picture unit of each other one dot is drawn.
void AddListedColours(ChromaticityDiagram& diagram, const std::vector<double>& chromaticities);

// A number written in the picture: FormatFixed with `decimals`, but from 10^7 on in
// scientific form with as many decimals, so that a huge value stays a short text.
std::string DiagramNumber(double value, int decimals);

}  // namespace xyzwsv
