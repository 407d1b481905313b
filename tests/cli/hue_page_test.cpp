// Hue pages and the atlas: laid out from ColourFromContents, drawn as SVG (parsed here with
// libxml2) and as PDF.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "colorimetry/characterisation.h"
#include "diagram/atlas.h"
#include "diagram/atlas_pdf.h"
#include "diagram/hue_page.h"
#include "diagram/svg_hue_page.h"
#include "reports/designation_text.h"

namespace xyzwsv {
namespace {

TEST(HuePageSteps, TakeStepsThatDivideOneEvenly) {
  const struct {
    double step;
    bool ok;
    int steps;
  } cases[] = {{0.1, true, 10},  {0.05, true, 20}, {0.5, true, 2},          {0.25, true, 4},
               {0.02, true, 50}, {0.3, false, 0},  {0.01, false, 0},        {0.7, false, 0},
               {0, false, 0},    {-0.1, false, 0}, {std::nan(""), false, 0}};
  for (const auto& c : cases) {
    int steps = 0;
    EXPECT_EQ(HuePageSteps(c.step, steps), c.ok) << c.step;
    if (c.ok) {
      EXPECT_EQ(steps, c.steps) << c.step;
    }
  }
}

// A content that came back as -1e-16 for 0 (the report writes it "-0.000", keeping the sign
// as printf does) compared as the 0 it stands for.
double Snapped(double value) {
  return std::fabs(value) < 1e-12 ? 0.0 : value;
}

// Every patch is the colour its label names: characterised, it gives back the designation
// written on it (W, S, V to three decimals, lambda to one, yV to one). A patch without full
// colour has no hue (ideal black, X = Y = Z = 0, not even a colour to characterise).
TEST(HuePage, EveryPatchCharacterisesBackToItsLabel) {
  for (const double lambda : {380.5, 450.0, 505.0, 580.0, 650.0, 698.0, -494.0, -530.0, -569.0}) {
    for (const int steps : {10, 20}) {
      SCOPED_TRACE(testing::Message() << "lambda " << lambda << " steps " << steps);
      const HuePage page = LayOutHuePage(lambda, steps);
      ASSERT_TRUE(page.ok) << page.message;
      ASSERT_EQ(page.patches.size(), static_cast<std::size_t>((steps + 1) * (steps + 2) / 2));
      for (const HuePatch& patch : page.patches) {
        SCOPED_TRACE(patch.designation);
        EXPECT_EQ(patch.whiteSteps + patch.blackSteps + patch.fullSteps, steps);
        Characterisation rec;
        const bool characterised =
            Characterise(patch.colour.X, patch.colour.Y, patch.colour.Z, rec);
        if (patch.fullSteps == 0) {
          if (patch.whiteSteps == 0) {
            EXPECT_EQ(rec.outcome, Outcome::kInvalidInput);
            continue;
          }
          EXPECT_EQ(rec.outcome, Outcome::kAchromatic);
          EXPECT_EQ(patch.designation, DesignationText(rec.W, Snapped(rec.S)));
          continue;
        }
        ASSERT_TRUE(characterised) << rec.message;
        EXPECT_EQ(DesignationText(Snapped(rec.W), Snapped(rec.S), rec.lambda, rec.yV, rec.V),
                  patch.designation);
        EXPECT_EQ(patch.fill, SrgbHex(patch.screen));
        EXPECT_EQ(patch.outsideMark.empty(), patch.screen.inGamut);
      }
      // The full colour in its corner, the white at the top, black at the bottom.
      const HuePatch& full = page.patches.back();
      EXPECT_EQ(full.fullSteps, steps);
      EXPECT_EQ(full.colour.Y, page.yV);
      EXPECT_GT(full.left, page.patches.front().left);
      EXPECT_EQ(page.patches.front().fill, "#ffffff");
    }
  }
}

TEST(HuePage, RefusesAHueThatNamesNoColour) {
  EXPECT_EQ(LayOutHuePage(800, 10).outcome, Outcome::kWavelengthOutsideTable);
  EXPECT_EQ(LayOutHuePage(-379, 10).outcome, Outcome::kWavelengthOutsideTable);
  EXPECT_EQ(LayOutHuePage(0, 10).outcome, Outcome::kNoHueForFullColour);
  EXPECT_FALSE(LayOutHuePage(0, 10).ok);
}

// An SVG document parsed by libxml2, queried with XPath in the SVG namespace (prefix svg).
class Svg {
 public:
  explicit Svg(const std::string& text)
      : document_(xmlReadMemory(text.data(), static_cast<int>(text.size()), "page.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                  xmlFreeDoc) {
    if (document_ == nullptr) return;
    context_.reset(xmlXPathNewContext(document_.get()));
    xmlXPathRegisterNs(context_.get(), BAD_CAST "svg", BAD_CAST "http://www.w3.org/2000/svg");
  }
  bool WellFormed() const { return document_ != nullptr; }
  std::vector<std::string> Attributes(const std::string& xpath, const char* name) const {
    std::vector<std::string> values;
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathEvalExpression(BAD_CAST xpath.c_str(), context_.get()), xmlXPathFreeObject);
    if (result == nullptr || result->nodesetval == nullptr) return values;
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      xmlChar* value = xmlGetProp(result->nodesetval->nodeTab[i], BAD_CAST name);
      values.emplace_back(value != nullptr ? reinterpret_cast<const char*>(value) : "");
      xmlFree(value);
    }
    return values;
  }

 private:
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document_;
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context_{nullptr,
                                                                            xmlXPathFreeContext};
};

// The SVG draws the layout: one group per patch with its designation, its fill, and the
// corner mark exactly where the screen cannot show the colour.
TEST(HuePageSvg, DrawsEveryPatchOfTheLayout) {
  const HuePage page = LayOutHuePage(-520, 10);
  ASSERT_TRUE(page.ok);
  const Svg svg(HuePageSvg(page));
  ASSERT_TRUE(svg.WellFormed());
  const std::vector<std::string> designations =
      svg.Attributes("//svg:g[@data-designation]", "data-designation");
  const std::vector<std::string> fills =
      svg.Attributes("//svg:g[@data-designation]/svg:rect", "fill");
  const std::vector<std::string> marked =
      svg.Attributes("//svg:g[@data-in-gamut='0'][svg:polygon]", "id");
  ASSERT_EQ(designations.size(), page.patches.size());
  ASSERT_EQ(fills.size(), page.patches.size());
  std::size_t outside = 0;
  for (std::size_t i = 0; i < page.patches.size(); ++i) {
    EXPECT_EQ(designations[i], page.patches[i].designation);
    EXPECT_EQ(fills[i], page.patches[i].fill);
    if (!page.patches[i].screen.inGamut) ++outside;
  }
  EXPECT_GT(outside, 0u);  // a purple's full colour lies far beyond the screen
  EXPECT_EQ(marked.size(), outside);
}

TEST(Atlas, HasAPageForEveryHueAndContentsThatLinkThem) {
  const Atlas atlas = LayOutAtlas(10);
  const std::vector<double> hues = AtlasHues();
  ASSERT_EQ(atlas.pages.size(), hues.size());
  ASSERT_EQ(atlas.contents.entries.size(), hues.size());
  std::set<std::string> files;
  for (std::size_t i = 0; i < hues.size(); ++i) {
    EXPECT_TRUE(atlas.pages[i].ok) << hues[i];
    EXPECT_EQ(atlas.pages[i].lambda, hues[i]);
    EXPECT_EQ(atlas.contents.entries[i].fileName, atlas.pages[i].fileStem + ".svg");
    EXPECT_EQ(atlas.contents.entries[i].pageNumber, static_cast<int>(i) + 2);
    files.insert(atlas.contents.entries[i].fileName);
  }
  EXPECT_EQ(files.size(), hues.size());  // no two pages share a file
  EXPECT_TRUE(files.count("farbton-580.svg"));
  EXPECT_TRUE(files.count("purpur-530.svg"));
  const Svg contents(ContentsPageSvg(atlas.contents));
  ASSERT_TRUE(contents.WellFormed());
  EXPECT_EQ(contents.Attributes("//svg:a", "href").size(), hues.size());
}

TEST(Atlas, IsOnePdfDocumentWithAPageForEachHue) {
  std::string pdf;
  if (!AtlasPdfAvailable()) {
    EXPECT_FALSE(AtlasPdf(LayOutAtlas(10), pdf));
    GTEST_SKIP() << "built without cairo";
  }
  ASSERT_TRUE(AtlasPdf(LayOutAtlas(10), pdf));
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  // The page objects: the contents and one per hue.
  std::size_t pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
       at = pdf.find("/Type /Page", at + 1)) {
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  }
  EXPECT_EQ(pages, AtlasHues().size() + 1);
}

}  // namespace
}  // namespace xyzwsv
