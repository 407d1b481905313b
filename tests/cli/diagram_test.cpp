// diagram: well-formed SVG with the construction drawn where the colorimetry puts it.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/chromaticity_diagram.h"
#include "cli/svg_text.h"
#include "diagram/word_wrap.h"
#include "cli_run.h"
#include "colorimetry/characterisation.h"
#include "xml_check.h"

namespace xyzwsv {
namespace {

using testing_support::CheckXml;
using testing_support::FindById;
using testing_support::XmlDocument;
using testing_support::XmlElement;

double Attribute(const XmlElement& element, const std::string& name) {
  const std::string& text = element.attributes.at(name);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string AllText(const XmlDocument& document) {
  std::string text;
  for (const XmlElement& element : document.elements) text += element.text + "\n";
  return text;
}

struct Pixel {
  double x, y;
};

Pixel Centre(const XmlElement& circle) {
  return {Attribute(circle, "cx"), Attribute(circle, "cy")};
}

TEST(Diagram, ShowsTheConstructionOfEachKindOfColour) {
  const struct {
    std::string X, Y, Z;
    bool ray;                  // a hue: ray, boundary point and opposite point drawn
    std::string expectedText;  // written on the picture
  } cases[] = {
      {"55.0609", "84.1342", "8.3757", true, "\u03BB = 561.1 nm"},
      {"40", "20", "60", true, "\u03BB = -554.4 nm (Purpur,"},
      {"73,469", "26,531", "0,5", true, "W=0.0005  S=0.2291  V=0.7704"},
      {"20", "30", "80", true, "x=0.15385  y=0.23077"},
      {"0", "100", "0", true, "Achtung: Farbe liegt außerhalb des"},
      {"50", "50", "50", false, "Unbunte Farbe: kein Farbton, V = 0."},
      {"10", "0", "10", false, "yF = 0: Berechnung nicht möglich."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X + " " + c.Y + " " + c.Z);
    const std::string svg = ChromaticityDiagramSvg(c.X, c.Y, c.Z);
    const XmlDocument document = CheckXml(svg);
    ASSERT_TRUE(document.wellFormed) << document.error;
    ASSERT_FALSE(document.elements.empty());
    EXPECT_EQ(document.elements[0].name, "svg");
    EXPECT_EQ(document.elements[0].attributes.at("xmlns"), "http://www.w3.org/2000/svg");

    // The boundary: 401 locus points and the purple line, the white point, the values.
    const XmlElement* locus = FindById(document, "spectral-locus");
    ASSERT_NE(locus, nullptr);
    const std::string& path = locus->attributes.at("d");
    EXPECT_EQ(std::count(path.begin(), path.end(), 'L'), 400);
    EXPECT_NE(FindById(document, "purple-line"), nullptr);
    EXPECT_NE(FindById(document, "wavelength-marks"), nullptr);
    ASSERT_NE(FindById(document, "white-point"), nullptr);
    ASSERT_NE(FindById(document, "colour-point"), nullptr);
    EXPECT_NE(AllText(document).find(c.expectedText), std::string::npos) << AllText(document);

    EXPECT_EQ(FindById(document, "hue-ray") != nullptr, c.ray);
    EXPECT_EQ(FindById(document, "opposite-ray") != nullptr, c.ray);
    if (!c.ray) continue;
    // E, the colour F and the boundary points R and G lie on one line, with E between R
    // and G; F lies between E and R unless it is outside the locus.
    const Pixel e = Centre(*FindById(document, "white-point"));
    const Pixel f = Centre(*FindById(document, "colour-point"));
    const Pixel r = Centre(*FindById(document, "boundary-point"));
    const Pixel g = Centre(*FindById(document, "opposite-point"));
    const double rx = r.x - e.x, ry = r.y - e.y;
    const double lengthR = std::hypot(rx, ry);
    const auto along = [&](Pixel p) { return ((p.x - e.x) * rx + (p.y - e.y) * ry) / lengthR; };
    const auto across = [&](Pixel p) { return ((p.y - e.y) * rx - (p.x - e.x) * ry) / lengthR; };
    EXPECT_NEAR(across(f), 0, 0.02);
    EXPECT_NEAR(across(g), 0, 0.02);
    EXPECT_LT(along(g), 0);
    EXPECT_GT(along(f), 0);
    const bool outside = FindById(document, "beyond-boundary") != nullptr;
    EXPECT_EQ(outside, along(f) > lengthR + 0.01);
  }
}

TEST(Diagram, AFailureStillDrawsTheDiagramWithTheReason) {
  const std::string svg = ChromaticityDiagramSvg("-1", "84,1342", "8,3757");
  const XmlDocument document = CheckXml(svg);
  ASSERT_TRUE(document.wellFormed) << document.error;
  EXPECT_NE(FindById(document, "spectral-locus"), nullptr);
  EXPECT_NE(FindById(document, "white-point"), nullptr);
  EXPECT_EQ(FindById(document, "colour-point"), nullptr);  // the input has no chromaticity
  EXPECT_EQ(FindById(document, "hue-ray"), nullptr);
  const XmlElement* note = FindById(document, "note");
  ASSERT_NE(note, nullptr);
  // The reason holds '<' and '>', so it only survives as text if it was escaped.
  const std::string text = AllText(document);
  EXPECT_NE(text.find("Ungültige Farbwerte (X,Y,Z >= 0,"), std::string::npos) << text;
  EXPECT_NE(text.find("X=-1.0000  Y=84.1342  Z=8.3757"), std::string::npos) << text;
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

}  // namespace
}  // namespace xyzwsv
