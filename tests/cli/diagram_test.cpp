// diagram: well-formed SVG (as libxml2 parses it) with the construction drawn where the
// colorimetry puts it.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch/spectrum_command.h"
#include "cli_run.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/forel_ule_tables.h"
#include "diagram/chromaticity_diagram.h"
#include "diagram/display_colour.h"
#include "diagram/svg_diagram.h"
#include "diagram/svg_spectrum_plot.h"
#include "diagram/svg_text.h"
#include "diagram/uncertainty_layout.h"
#include "diagram/word_wrap.h"
#include "reports/characterisation_report.h"
#include "uncertainty/colour_uncertainty.h"

namespace xyzwsv {
namespace {

// An SVG document parsed by libxml2, with XPath queries in the SVG namespace (prefix svg).
class SvgDocument {
 public:
  explicit SvgDocument(const std::string& text)
      : document_(xmlReadMemory(text.data(), static_cast<int>(text.size()), "diagram.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                  xmlFreeDoc) {
    if (document_ == nullptr) {
      const xmlError* error = xmlGetLastError();
      error_ = error != nullptr && error->message != nullptr ? error->message : "no document";
      return;
    }
    context_.reset(xmlXPathNewContext(document_.get()));
    xmlXPathRegisterNs(context_.get(), BAD_CAST "svg", BAD_CAST "http://www.w3.org/2000/svg");
  }

  bool WellFormed() const { return document_ != nullptr; }
  const std::string& Error() const { return error_; }

  std::vector<xmlNode*> Select(const std::string& xpath) const {
    std::vector<xmlNode*> nodes;
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathEvalExpression(BAD_CAST xpath.c_str(), context_.get()), xmlXPathFreeObject);
    if (result == nullptr || result->nodesetval == nullptr) return nodes;
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      nodes.push_back(result->nodesetval->nodeTab[i]);
    }
    return nodes;
  }

  xmlNode* ById(const std::string& id) const {
    const std::vector<xmlNode*> nodes = Select("//*[@id='" + id + "']");
    return nodes.empty() ? nullptr : nodes.front();
  }

  // Every text element's content, one a line, in document order.
  std::string Texts() const {
    std::string texts;
    for (xmlNode* node : Select("//svg:text")) texts += Content(node) + "\n";
    return texts;
  }

  static std::string Content(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
  }

  static std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, BAD_CAST name);
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
  }

 private:
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document_;
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context_{nullptr,
                                                                            xmlXPathFreeContext};
  std::string error_;
};

struct Pixel {
  double x, y;
};

Pixel Centre(xmlNode* circle) {
  return {std::strtod(SvgDocument::Attribute(circle, "cx").c_str(), nullptr),
          std::strtod(SvgDocument::Attribute(circle, "cy").c_str(), nullptr)};
}

TEST(Diagram, ShowsTheConstructionOfEachKindOfColour) {
  const struct {
    std::string X, Y, Z;
    bool ray;                  // a hue: ray, boundary point and opposite point drawn
    std::string expectedText;  // written on the picture
  } cases[] = {
      {"55.0609", "84.1342", "8.3757", true, "\u03BB = 561.1 nm"},
      {"40", "20", "60", true, "\u03BB = -554.4 nm (Purpur,"},
      {"40", "20", "60", true, "G (Gegenpunkt): 554.4 nm"},
      {"55.0609", "84.1342", "8.3757", true, "G (Gegenpunkt): Purpurgerade"},
      {"73,469", "26,531", "0,5", true, "W=0.0005  S=0.2291  V=0.7704"},
      {"20", "30", "80", true, "x=0.15385  y=0.23077"},
      {"0", "100", "0", true, "Achtung: Farbe liegt außerhalb des"},
      {"50", "50", "50", false, "Unbunte Farbe: kein Farbton, V = 0."},
      {"10", "0", "10", false, "yF = 0: Berechnung nicht möglich."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X + " " + c.Y + " " + c.Z);
    const SvgDocument svg(ChromaticityDiagramSvg(c.X, c.Y, c.Z));
    ASSERT_TRUE(svg.WellFormed()) << svg.Error();
    ASSERT_EQ(svg.Select("/svg:svg").size(), 1u);

    // The boundary: 401 locus points and the purple line, the white point, the values.
    xmlNode* locus = svg.ById("spectral-locus");
    ASSERT_NE(locus, nullptr);
    const std::string path = SvgDocument::Attribute(locus, "d");
    EXPECT_EQ(std::count(path.begin(), path.end(), 'L'), 400);
    EXPECT_NE(svg.ById("purple-line"), nullptr);
    EXPECT_EQ(svg.Select("//*[@id='wavelength-marks']/svg:line").size(), 33u);  // 380..700 nm
    ASSERT_NE(svg.ById("white-point"), nullptr);
    ASSERT_NE(svg.ById("colour-point"), nullptr);
    EXPECT_NE(svg.Texts().find(c.expectedText), std::string::npos) << svg.Texts();

    EXPECT_EQ(svg.ById("hue-ray") != nullptr, c.ray);
    EXPECT_EQ(svg.ById("opposite-ray") != nullptr, c.ray);
    if (!c.ray) continue;
    // E, the colour F and the boundary points R and G lie on one line, with E between R
    // and G; F lies between E and R unless it is outside the locus.
    const Pixel e = Centre(svg.ById("white-point"));
    const Pixel f = Centre(svg.ById("colour-point"));
    const Pixel r = Centre(svg.ById("boundary-point"));
    const Pixel g = Centre(svg.ById("opposite-point"));
    const double rx = r.x - e.x, ry = r.y - e.y;
    const double lengthR = std::hypot(rx, ry);
    const auto along = [&](Pixel p) { return ((p.x - e.x) * rx + (p.y - e.y) * ry) / lengthR; };
    const auto across = [&](Pixel p) { return ((p.y - e.y) * rx - (p.x - e.x) * ry) / lengthR; };
    EXPECT_NEAR(across(f), 0, 0.02);
    EXPECT_NEAR(across(g), 0, 0.02);
    EXPECT_LT(along(g), 0);
    EXPECT_GT(along(f), 0);
    const bool outside = svg.ById("beyond-boundary") != nullptr;
    EXPECT_EQ(outside, along(f) > lengthR + 0.01);
  }
}

TEST(Diagram, AFailureStillDrawsTheDiagramWithTheReason) {
  const SvgDocument svg(ChromaticityDiagramSvg("-1", "84,1342", "8,3757"));
  ASSERT_TRUE(svg.WellFormed()) << svg.Error();
  EXPECT_NE(svg.ById("spectral-locus"), nullptr);
  EXPECT_NE(svg.ById("white-point"), nullptr);
  EXPECT_EQ(svg.ById("colour-point"), nullptr);  // the input has no chromaticity
  EXPECT_EQ(svg.ById("hue-ray"), nullptr);
  ASSERT_NE(svg.ById("note"), nullptr);
  // The reason holds '<' and '>', so it only survives as text if it was escaped.
  const std::string texts = svg.Texts();
  EXPECT_NE(texts.find("Ungültige Farbwerte (X,Y,Z >= 0,"), std::string::npos) << texts;
  EXPECT_NE(texts.find("X=-1.0000  Y=84.1342  Z=8.3757"), std::string::npos) << texts;
  EXPECT_EQ(SvgDocument::Content(svg.Select("/svg:svg/svg:title").at(0)),
            "CIE-1931-Normfarbtafel, X=-1.0000  Y=84.1342  Z=8.3757");
}

// Every text in the picture stays short however large the input; the report keeps every
// digit of the same values.
TEST(Diagram, HugeValuesAreWrittenInScientificFormInThePictureOnly) {
  const struct {
    std::string X, Y, Z;
    std::string expectedText;
  } cases[] = {
      {"1e300", "1e300", "1", "X=1.0000e+300  Y=1.0000e+300  Z=1.0000"},
      {"1e300", "1e300", "1", "yS=1.002e+300  yV=87.081"},
      {"1e300", "1e300", "1", "W=-1.9275e+295  S=-1.1486e+298  V=1.1506e+298"},
      {"1,7976931348623157e308", "1", "1", "X=1.7977e+308  Y=1.0000  Z=1.0000"},
      {"1e306", "1e306", "1e306", "W=1.0000e+304  S=-1.0000e+304  V=0.0000"},
      {"9999999", "1", "1", "X=9999999.0000  Y=1.0000  Z=1.0000"},
      {"-2.5e9", "0", "0", "X=-2.5000e+09  Y=0.0000  Z=0.0000"},
      {"inf", "1", "1", "X=+Infinity  Y=1.0000  Z=1.0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X + " " + c.Y + " " + c.Z);
    const SvgDocument svg(ChromaticityDiagramSvg(c.X, c.Y, c.Z));
    ASSERT_TRUE(svg.WellFormed()) << svg.Error();
    const std::string texts = svg.Texts();
    EXPECT_NE(texts.find(c.expectedText + "\n"), std::string::npos) << texts;
    for (xmlNode* text : svg.Select("//svg:text | //svg:title")) {
      EXPECT_LE(SvgDocument::Content(text).size(), 80u) << SvgDocument::Content(text);
    }
  }
  CollectedLines report;
  OutputList output = CollectInto(report);
  ShowCharacterisation(output, "1e300", "1e300", "1");
  EXPECT_EQ(report.lines.at(0).rfind("X=1000000000000000052504760255204420248704468581108159", 0),
            0u);
  EXPECT_GT(report.lines.at(0).size(), 600u);
}

TEST(DiagramLayout, OppositePointAndFlagsComeFromTheOneCharacterisation) {
  Characterisation rec;
  ASSERT_TRUE(Characterise(40, 20, 60, rec));
  const ChromaticityDiagram purple = LayOutChromaticityDiagram(40, 20, 60, rec);
  EXPECT_TRUE(purple.hasColour);
  EXPECT_TRUE(purple.hasRay);
  EXPECT_FALSE(purple.failed);
  const DiagramFrame& f = purple.frame;
  EXPECT_DOUBLE_EQ(purple.opposite.x, f.left + rec.oppositeX * f.scale);
  EXPECT_DOUBLE_EQ(purple.opposite.y, f.top + (f.yMax - rec.oppositeY) * f.scale);
  EXPECT_EQ(purple.locus.size(), 401u);
  EXPECT_EQ(purple.wavelengthTicks.size(), 33u);

  // Rejected input has no chromaticity even though the record's x and y read 0.
  ASSERT_FALSE(Characterise(-1, 1, 1, rec));
  const ChromaticityDiagram rejected = LayOutChromaticityDiagram(-1, 1, 1, rec);
  EXPECT_FALSE(rejected.hasColour);
  EXPECT_FALSE(rejected.hasRay);
  EXPECT_TRUE(rejected.failed);
  ASSERT_EQ(rejected.note.size(), 2u);
  // A failure after the validity test keeps its chromaticity: y = 0 lies on the x axis.
  ASSERT_FALSE(Characterise(10, 0, 10, rec));
  const ChromaticityDiagram zeroY = LayOutChromaticityDiagram(10, 0, 10, rec);
  EXPECT_TRUE(zeroY.hasColour);
  EXPECT_FALSE(zeroY.hasRay);
}

// A list's colours as dots: those without a place in the plot left out, one dot for colours
// within one picture unit (1/800 in x and y) of each other, one path for all, and none at
// all in the picture of a single colour.
TEST(DiagramLayout, ListedColoursAreDotsInsideThePlot) {
  Characterisation rec;
  ASSERT_TRUE(Characterise(40, 20, 60, rec));
  ChromaticityDiagram d = LayOutChromaticityDiagram(40, 20, 60, rec);
  EXPECT_EQ(SvgDocument(ChromaticityDiagramSvg(d)).ById("listed-colours"), nullptr);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  AddListedColours(d, {0.3, 0.6,               // a dot
                       0.3 + 0.0001, 0.6,      // the same picture unit: no second dot
                       0.3 + 0.002, 0.6,       // two units on: a dot
                       0.0, 0.0, 0.8, 0.9,     // the plot's corners: dots
                       -0.01, 0.3, 0.3, 0.95,  // outside the plot
                       nan, 0.3, 0.3, nan,     // no chromaticity
                       0.5});                  // half a pair
  ASSERT_EQ(d.listed.size(), 4u);
  EXPECT_DOUBLE_EQ(d.listed[0].x, d.frame.left + 0.3 * d.frame.scale);
  EXPECT_DOUBLE_EQ(d.listed[0].y, d.frame.top + (d.frame.yMax - 0.6) * d.frame.scale);
  const SvgDocument svg(ChromaticityDiagramSvg(d));
  ASSERT_TRUE(svg.WellFormed()) << svg.Error();
  xmlNode* path = svg.ById("listed-colours");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(SvgDocument::Attribute(path, "d"),
            "M310.0 290.0h0M311.6 290.0h0M70.0 770.0h0M710.0 50.0h0");
}

TEST(DiagramNumber, FixedUpToTenMillionThenScientific) {
  EXPECT_EQ(DiagramNumber(9999999.5, 4), "9999999.5000");
  EXPECT_EQ(DiagramNumber(1e7, 4), "1.0000e+07");
  EXPECT_EQ(DiagramNumber(-1e7, 3), "-1.000e+07");
  EXPECT_EQ(DiagramNumber(-0.00001, 4), "-0.0000");
  EXPECT_EQ(DiagramNumber(std::numeric_limits<double>::quiet_NaN(), 4), "NaN");
  EXPECT_EQ(DiagramNumber(std::numeric_limits<double>::infinity(), 4), "+Infinity");
}

TEST(Diagram, WritesToStandardOutputOrToTheNamedFile) {
  const testing_support::CliRun toStdout = testing_support::RunCliOn({"diagram", "40", "20", "60"});
  EXPECT_EQ(toStdout.status, kExitSuccess);
  EXPECT_EQ(toStdout.out, ChromaticityDiagramSvg("40", "20", "60"));

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "xyzwsv_cli_diagram_test_Purpur.svg";
  std::filesystem::remove(file);
  const testing_support::CliRun toFile =
      testing_support::RunCliOn({"diagram", "40", "20", "60", "-o", file.string()});
  EXPECT_EQ(toFile.status, kExitSuccess) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), toStdout.out);
  in.close();
  std::filesystem::remove(file);

  const testing_support::CliRun unwritable =
      testing_support::RunCliOn({"diagram", "40", "20", "60", "-o", "/nicht/vorhanden/bild.svg"});
  EXPECT_EQ(unwritable.status, kExitFailure);
  EXPECT_NE(unwritable.err.find("kann nicht geschrieben werden"), std::string::npos);
}

TEST(SvgText, EscapesMarkupAndWrapsByCharacters) {
  EXPECT_EQ(XmlEscaped("W oder S < 0 & \"x\" > 'y'"),
            "W oder S &lt; 0 &amp; &quot;x&quot; &gt; &apos;y&apos;");
  // Umlauts count as one character each.
  const auto lines = WrapWords("Körperfarbenbereichs äöü ß", 24);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Körperfarbenbereichs äöü");
  EXPECT_EQ(lines[1], "ß");
  EXPECT_EQ(SvgNumber(-0.001), "0.00");
  EXPECT_EQ(SvgNumber(12.345, 1), "12.3");
}

// The number of "M" moves of a path's data: one per dot of a dot path, one per piece of a line.
std::size_t Moves(const std::string& d) {
  std::size_t moves = 0;
  for (char c : d) moves += c == 'M';
  return moves;
}

TEST(SpectrumPlot, DrawsTheSamplesAndKeepsTheNameText) {
  // A name from a file is user text: markup, quotes and control characters stay text.
  const std::string name = "<script>alert(1)</script> & \"Probe\" \x01 'A'";
  const double nm[] = {400, 450, 500, 550, 600, 650};
  const double values[] = {0.1, 0.4, std::numeric_limits<double>::quiet_NaN(), 0.9, -0.05, 0.2};
  const SvgDocument svg(SpectrumPlotSvg(name, nm, values, 6, "Remissionsgrad"));
  ASSERT_TRUE(svg.WellFormed()) << svg.Error();
  EXPECT_TRUE(svg.Select("//svg:script").empty());
  EXPECT_EQ(SvgDocument::Content(svg.ById("spectrum-name")),
            "<script>alert(1)</script> & \"Probe\" \uFFFD 'A'");
  // Five finite samples, five dots; the line is broken at the missing value.
  EXPECT_EQ(Moves(SvgDocument::Attribute(svg.ById("spectrum-samples"), "d")), 5u);
  EXPECT_EQ(Moves(SvgDocument::Attribute(svg.ById("spectrum-curve"), "d")), 2u);
  // The axes cover 380..780 nm and the values from below 0 to above 0.9.
  const std::string texts = svg.Texts();
  for (const char* label : {"\n350\n", "\n800\n", "\n1.0\n", "\n-0.2\n", "Remissionsgrad"}) {
    EXPECT_NE(texts.find(label), std::string::npos) << label << " in\n" << texts;
  }
}

TEST(SpectrumPlot, ALongNameIsShortenedAndAFlatSpectrumStillHasAnAxis) {
  const std::string name(200, 'a');
  const double nm[] = {300, 700, 1000};
  const double values[] = {0, 0, 0};
  const SvgDocument svg(SpectrumPlotSvg(name, nm, values, 3, "Strahlung"));
  ASSERT_TRUE(svg.WellFormed()) << svg.Error();
  EXPECT_EQ(SvgDocument::Content(svg.ById("spectrum-name")), std::string(80, 'a') + "\u2026");
  const std::string texts = svg.Texts();
  EXPECT_NE(texts.find("\n300\n"), std::string::npos);
  EXPECT_NE(texts.find("\n1000\n"), std::string::npos);
  EXPECT_NE(texts.find("\n1.0\n"), std::string::npos);
}

TEST(LightSource, ReportAndDiagramShowItsHueWithoutObjectColourContents) {
  // A narrow band at 550 nm as a light source: W, S, V, yS, yV are NaN, yet it has a hue.
  double nm[41];
  double values[41];
  for (int i = 0; i < 41; ++i) {
    nm[i] = 530 + i;
    values[i] = std::fabs(nm[i] - 550) < 3 ? 1 : 0;
  }
  SpectrumSampling sampling;
  ASSERT_TRUE(PrepareSpectrumSampling(nm, 41, sampling));
  SpectrumOptions options;
  options.kind = SpectrumKind::kEmission;
  SpectrumXyz xyz;
  Characterisation rec;
  std::string message;
  ASSERT_TRUE(CharacteriseSpectrum(nm, sampling, values, options, nullptr, xyz, rec, message));
  ASSERT_TRUE(std::isnan(rec.W));
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  AppendCharacterisationReport(output, xyz.X, xyz.Y, xyz.Z, rec, message);
  std::string report;
  for (const std::string& line : lines.lines) report += line + "\n";
  EXPECT_NE(report.find("  Lambda       = 550.0 nm\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("Kennzeichnung"), std::string::npos) << report;
  EXPECT_NE(report.find("Lichtquelle"), std::string::npos) << report;
  const ChromaticityDiagram d = LayOutChromaticityDiagram(xyz.X, xyz.Y, xyz.Z, rec, message);
  EXPECT_TRUE(d.hasRay);
  const SvgDocument svg(ChromaticityDiagramSvg(d));
  ASSERT_TRUE(svg.WellFormed()) << svg.Error();
  EXPECT_NE(svg.ById("hue-ray"), nullptr);
}

// The points of an SVG path "Mx y Lx y ... [Z]".
std::vector<Pixel> PathPoints(const std::string& d) {
  std::vector<Pixel> points;
  std::istringstream in(d);
  std::string word;
  while (in >> word) {
    if (word == "Z") break;
    Pixel p{};
    p.x = std::strtod(word.c_str() + 1, nullptr);
    in >> p.y;
    points.push_back(p);
  }
  return points;
}

// A colour with its uncertainty as the command line and the page draw it.
struct UncertainColour {
  UncertaintyRequest request;
  ColourUncertainty result;
  std::string svg;
};

UncertainColour DrawUncertainChromaticity(double x, double y, double Y, double ux, double uy,
                                          UncertaintyMethod method, std::uint64_t trials) {
  UncertainColour c;
  c.request.input = UncertaintyInput::kChromaticity;
  c.request.values[0] = x;
  c.request.values[1] = y;
  c.request.values[2] = Y;
  const double u[3] = {ux, uy, 0};
  const double r[3] = {0, 0, 0};
  CovarianceFromCorrelations(u, r, c.request.covariance);
  c.request.method = method;
  c.request.trials = trials;
  EXPECT_TRUE(PropagateUncertainty(c.request, c.result));
  c.svg = ChromaticityDiagramSvg(LayOutUncertaintyDiagram(c.request, c.result));
  return c;
}

TEST(UncertaintyDiagram, TheEllipseIsTheCovariancesQuadraticFormAtTheCoverageFactor) {
  const struct {
    double uX, uY, r;
  } cases[] = {
      {0.005, 0.005, 0},      // a datasheet's tolerance: a circle
      {0.004, 0.001, 0},      // axes along x and y
      {0.001, 0.004, 0},      // the major axis along y
      {0.003, 0.002, 0.8},    // tilted
      {0.002, 0.003, -0.95},  // nearly a line, the other way
      {1e-7, 3e-7, 0.3},      // a precise measurement
  };
  const double k = kEllipseCoverageFactor;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uX << " " << c.uY << " " << c.r);
    const double cx = 0.31, cy = 0.42;
    const std::vector<std::array<double, 2>> points = CoverageEllipse(cx, cy, c.uX, c.uY, c.r, k);
    ASSERT_EQ(points.size(), 64u);
    // C^-1 of [[a, b], [b, d]] is [[d, -b], [-b, a]] / (a d - b^2).
    const double a = c.uX * c.uX, d = c.uY * c.uY, b = c.r * c.uX * c.uY;
    const double det = a * d - b * b;
    double longest = 0, shortest = 1;
    for (const auto& [px, py] : points) {
      const double dx = px - cx, dy = py - cy;
      const double form = (d * dx * dx - 2 * b * dx * dy + a * dy * dy) / det;
      EXPECT_NEAR(form, k * k, 1e-6 * k * k);  // 2.45^2 = 6.0025, chi^2_2(0.95) = 5.991
      longest = std::max(longest, std::hypot(dx, dy));
      shortest = std::min(shortest, std::hypot(dx, dy));
    }
    // The semi-axes as the report gives them (the points include both axes' ends).
    const double mean = (a + d) / 2, half = (a - d) / 2;
    EXPECT_NEAR(longest, k * std::sqrt(mean + std::hypot(half, b)), 1e-12);
    EXPECT_NEAR(shortest, k * std::sqrt(mean - std::hypot(half, b)), 1e-9 * longest);
  }
}

TEST(UncertaintyDiagram, DrawsTheEllipseTheWavelengthIntervalAndTheClassBar) {
  const UncertainColour green =
      DrawUncertainChromaticity(0.3, 0.6, 50, 0.005, 0.005, UncertaintyMethod::kLinear, 0);
  const SvgDocument svg(green.svg);
  ASSERT_TRUE(svg.WellFormed()) << svg.Error();
  // The ellipse's picture points, back in x, y: on the report's ellipse.
  xmlNode* ellipse = svg.ById("coverage-ellipse");
  ASSERT_NE(ellipse, nullptr);
  const Pixel f = Centre(svg.ById("colour-point"));
  double longest = 0;
  for (const Pixel& p : PathPoints(SvgDocument::Attribute(ellipse, "d"))) {
    longest = std::max(longest, std::hypot(p.x - f.x, p.y - f.y) / 800);
  }
  EXPECT_NEAR(longest, green.result.ellipseMajor, 0.00001);  // picture units to 0.005
  // One part on the locus, its ends at the interval's wavelengths.
  EXPECT_EQ(svg.Select("//*[@id='lambda-interval']/*[@class='spectral-part']").size(), 1u);
  EXPECT_TRUE(svg.Select("//*[@id='lambda-interval']/*[@class='purple-part']").empty());
  // FU 8 nearly certain: its segment nearly the whole width, in the class's colour.
  const std::vector<xmlNode*> segments = svg.Select("//*[@id='forel-ule-probabilities']/svg:rect");
  ASSERT_FALSE(segments.empty());
  EXPECT_EQ(
      SvgDocument::Attribute(segments[0], "fill"),
      DisplaySrgbHex(kForelUleScale[7].xyz[0], kForelUleScale[7].xyz[1], kForelUleScale[7].xyz[2]));
  EXPECT_NE(svg.Texts().find("am wahrscheinlichsten: FU 8"), std::string::npos) << svg.Texts();
}

TEST(UncertaintyDiagram, AnIntervalOverThePurpleLineIsDrawnOnBothBranches) {
  // Near the violet end of the purple line the hue direction's interval holds violet
  // spectral colours and purples.
  const UncertainColour violet =
      DrawUncertainChromaticity(0.2, 0.05, 20, 0.01, 0.01, UncertaintyMethod::kMonteCarlo, 20000);
  ASSERT_TRUE(violet.result.lambdaArcCrossesBranches);
  const SvgDocument svg(violet.svg);
  ASSERT_TRUE(svg.WellFormed()) << svg.Error();
  const std::vector<xmlNode*> spectral =
      svg.Select("//*[@id='lambda-interval']/*[@class='spectral-part']");
  const std::vector<xmlNode*> purple =
      svg.Select("//*[@id='lambda-interval']/*[@class='purple-part']");
  ASSERT_EQ(spectral.size(), 1u);
  ASSERT_EQ(purple.size(), 1u);
  // The purple part runs on the purple line from its violet end, where the spectral part
  // ends: the two parts join.
  const std::vector<Pixel> line =
      PathPoints("M" + SvgDocument::Attribute(svg.ById("purple-line"), "x1") + " " +
                 SvgDocument::Attribute(svg.ById("purple-line"), "y1") + " L" +
                 SvgDocument::Attribute(svg.ById("purple-line"), "x2") + " " +
                 SvgDocument::Attribute(svg.ById("purple-line"), "y2"));
  const std::vector<Pixel> onPurple = PathPoints(SvgDocument::Attribute(purple[0], "d"));
  const std::vector<Pixel> onLocus = PathPoints(SvgDocument::Attribute(spectral[0], "d"));
  const Pixel violetEnd = line[1];
  EXPECT_NEAR(onPurple.front().x, violetEnd.x, 0.01);
  EXPECT_NEAR(onPurple.front().y, violetEnd.y, 0.01);
  EXPECT_NEAR(onLocus.front().x, violetEnd.x, 0.01);
  EXPECT_NEAR(onLocus.front().y, violetEnd.y, 0.01);
  const double lx = line[0].x - line[1].x, ly = line[0].y - line[1].y;
  const Pixel end = onPurple.back();
  EXPECT_NEAR(((end.y - violetEnd.y) * lx - (end.x - violetEnd.x) * ly) / std::hypot(lx, ly), 0,
              0.02);
}

// The interval's parts lie on the boundary: every point of a spectral part on the drawn
// locus, also where a linear interval reaches past its end at 380 nm.
TEST(UncertaintyDiagram, TheWavelengthIntervalFollowsTheLocus) {
  const struct {
    double x, y, u;
    UncertaintyMethod method;
  } cases[] = {
      {0.3, 0.6, 0.005, UncertaintyMethod::kLinear},
      {0.62, 0.3, 0.01, UncertaintyMethod::kLinear},
      {0.173, 0.006, 0.002, UncertaintyMethod::kLinear},  // 95 %: 365 to 458 nm
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    const UncertainColour colour = DrawUncertainChromaticity(c.x, c.y, 20, c.u, c.u, c.method, 0);
    const SvgDocument svg(colour.svg);
    ASSERT_TRUE(svg.WellFormed()) << svg.Error();
    const std::vector<Pixel> locus =
        PathPoints(SvgDocument::Attribute(svg.ById("spectral-locus"), "d"));
    const std::vector<xmlNode*> parts =
        svg.Select("//*[@id='lambda-interval']/*[@class='spectral-part']");
    ASSERT_EQ(parts.size(), 1u);
    for (const Pixel& p : PathPoints(SvgDocument::Attribute(parts[0], "d"))) {
      double nearest = std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i + 1 < locus.size(); ++i) {
        // Distance to the segment from locus[i] to locus[i + 1].
        const double dx = locus[i + 1].x - locus[i].x, dy = locus[i + 1].y - locus[i].y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((p.x - locus[i].x) * dx + (p.y - locus[i].y) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(p.x - (locus[i].x + t * dx),
                                               p.y - (locus[i].y + t * dy)));
      }
      EXPECT_LT(nearest, 0.02) << p.x << " " << p.y;
    }
  }
}

TEST(UncertaintyDiagram, WithoutUncertaintyTheDiagramIsUnchanged) {
  // The diagram of the same colour with its uncertainty: the same lines, apart from the
  // picture's height and the lines of the uncertainty's own elements.
  const UncertainColour c =
      DrawUncertainChromaticity(0.3, 0.6, 50, 0.005, 0.005, UncertaintyMethod::kLinear, 0);
  double xyz[3];
  InputTristimulus(c.request.input, c.request.values, xyz);
  Characterisation rec;
  Characterise(xyz[0], xyz[1], xyz[2], rec);
  const std::string plain =
      ChromaticityDiagramSvg(LayOutChromaticityDiagram(xyz[0], xyz[1], xyz[2], rec));
  EXPECT_EQ(plain.find("lambda-interval"), std::string::npos);
  EXPECT_EQ(plain.find("coverage-ellipse"), std::string::npos);
  EXPECT_EQ(plain.find("forel-ule-probabilities"), std::string::npos);
  const auto lines = [](const std::string& text, bool dropUncertainty) {
    std::vector<std::string> kept;
    std::istringstream in(text);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
      if (line.rfind("<svg ", 0) == 0) continue;
      if (dropUncertainty) {
        if (line.find("id=\"lambda-interval\"") != std::string::npos ||
            line.find("id=\"forel-ule-probabilities\"") != std::string::npos) {
          inGroup = true;
        }
        if (inGroup) {
          if (line == "</g>") inGroup = false;
          continue;
        }
        if (line.find("id=\"coverage-ellipse\"") != std::string::npos) continue;
      }
      kept.push_back(line);
    }
    return kept;
  };
  EXPECT_EQ(lines(c.svg, true), lines(plain, false));
}

// uncertainty -o FILE: the lines on standard output as without -o, the picture in the file;
// -o -: the picture alone, on standard output.
TEST(UncertaintyDiagram, TheCommandWritesThePictureBesideItsLines) {
  const std::vector<std::string> args = {"uncertainty", "--xy",     "0.3,0.6,50", "--uxy",
                                         "0.005,0.005", "--method", "linear"};
  const testing_support::CliRun lines = testing_support::RunCliOn(args);
  ASSERT_EQ(lines.status, kExitSuccess) << lines.err;
  std::vector<std::string> withPicture = args;
  withPicture.insert(withPicture.end(), {"-o", "-"});
  const testing_support::CliRun picture = testing_support::RunCliOn(withPicture);
  EXPECT_EQ(picture.status, kExitSuccess) << picture.err;
  const UncertainColour c =
      DrawUncertainChromaticity(0.3, 0.6, 50, 0.005, 0.005, UncertaintyMethod::kLinear, 0);
  EXPECT_EQ(picture.out, c.svg);

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "xyzwsv_cli_uncertainty_diagram_test.svg";
  std::filesystem::remove(file);
  withPicture.back() = file.string();
  const testing_support::CliRun both = testing_support::RunCliOn(withPicture);
  EXPECT_EQ(both.status, kExitSuccess) << both.err;
  EXPECT_EQ(both.out, lines.out);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), picture.out);
  in.close();
  std::filesystem::remove(file);
}

TEST(DisplayColour, WhiteIsWhiteAndTheForelUleColoursRunFromBlueToBrown) {
  EXPECT_EQ(DisplaySrgbHex(100, 100, 100), "#ffffff");  // E, adapted to the screen's D65
  EXPECT_EQ(DisplaySrgbHex(std::nan(""), 1, 1), "");
  EXPECT_EQ(DisplaySrgbHex(0, 0, 0), "");
  const auto channels = [](const std::string& hex) {
    return std::vector<long>{std::strtol(hex.substr(1, 2).c_str(), nullptr, 16),
                             std::strtol(hex.substr(3, 2).c_str(), nullptr, 16),
                             std::strtol(hex.substr(5, 2).c_str(), nullptr, 16)};
  };
  for (int k = 1; k <= kForelUleClassCount; ++k) {
    const double* xyz = kForelUleScale[k - 1].xyz;
    const std::string hex = DisplaySrgbHex(xyz[0], xyz[1], xyz[2]);
    SCOPED_TRACE(k);
    ASSERT_EQ(hex.size(), 7u);
    const std::vector<long> rgb = channels(hex);
    // Blue water at the start of the scale, green in the middle, brown at the end.
    if (k <= 3) {
      EXPECT_GT(rgb[2], rgb[0]);
    } else if (k >= 8 && k <= 12) {
      EXPECT_GT(rgb[1], rgb[2]);
    } else if (k >= 18) {
      EXPECT_GT(rgb[0], rgb[2]);
    }
  }
}

}  // namespace
}  // namespace xyzwsv
