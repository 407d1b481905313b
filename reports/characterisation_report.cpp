#include "reports/characterisation_report.h"

#include <string>

#include "colorimetry/characterisation.h"
#include "reports/designation_text.h"
#include "reports/reference_text.h"
#include "text/number_text.h"

namespace xyzwsv {

namespace {

std::string F(double value, int decimals) {
  return FormatFixed(value, decimals);
}

/*
 * The result lines of a characterised colour. The wavelength, boundary point and the two
 * luminances mean something only for a colour with a hue (HasHue: an achromatic colour has
 * none). A purple has no dominant wavelength: its lambda is the complementary wavelength,
 * written negative. Zarev's designation, made of W, S and V, is left out for a light source
 * (IsLightSource), which has no contents.
 */
void AppendResultLines(OutputList& output, const Characterisation& rec) {
  AppendLine(output, "  x=" + F(rec.x, 5) + "  y=" + F(rec.y, 5));
  const bool hasHue = HasHue(rec);
  if (hasHue) {
    if (rec.lambda < 0) {
      AppendLine(output,
                 "  Lambda       = -" + F(-rec.lambda, 1) + " nm (Purpur, Gegenwellenlänge)");
    } else {
      AppendLine(output, "  Lambda       = " + F(rec.lambda, 1) + " nm");
    }
    AppendLine(output, "  Randpunkt    x=" + F(rec.edgeX, 5) + "  y=" + F(rec.edgeY, 5));
    AppendLine(output, "  yS_ (Spektr.)= " + F(rec.yS, 3));
    AppendLine(output, "  yV_ (Vollst.)= " + F(rec.yV, 3));
  }
  AppendLine(output, "  W = " + F(rec.W, 4) + "    S = " + F(rec.S, 4) + "    V = " + F(rec.V, 4));
  // Zarev's designation W, S, V(lambda; yV).
  if (hasHue && !IsLightSource(rec)) {
    AppendLine(output,
               "  Kennzeichnung: " + DesignationText(rec.W, rec.S, rec.lambda, rec.yV, rec.V));
  }
}

}  // namespace

void AppendCharacterisationReport(OutputList& output, double X, double Y, double Z,
                                  const Characterisation& rec, std::string_view message) {
  // The values actually read, so that a mistyped field shows as what was used.
  AppendLine(output, "X=" + F(X, 4) + "  Y=" + F(Y, 4) + "  Z=" + F(Z, 4));
  if (rec.ok != 0) AppendResultLines(output, rec);
  if (!message.empty()) AppendLine(output, std::string("  ").append(message));
  AppendLine(output, "");
}

TypedColour ReadAndCharacterise(std::string_view textX, std::string_view textY,
                                std::string_view textZ) {
  TypedColour colour;
  colour.X = ReadNumberField(textX);
  colour.Y = ReadNumberField(textY);
  colour.Z = ReadNumberField(textZ);
  Characterise(colour.X, colour.Y, colour.Z, colour.rec);
  return colour;
}

void ShowCharacterisation(OutputList& output, std::string_view textX, std::string_view textY,
                          std::string_view textZ) {
  const TypedColour colour = ReadAndCharacterise(textX, textY, textZ);
  AppendCharacterisationReport(output, colour.X, colour.Y, colour.Z, colour.rec);
}

TypedColour ReadAndCharacterise(std::string_view textX, std::string_view textY,
                                std::string_view textZ, const ColourReference& reference) {
  TypedColour colour;
  colour.X = ReadNumberField(textX);
  colour.Y = ReadNumberField(textY);
  colour.Z = ReadNumberField(textZ);
  Characterise(colour.X, colour.Y, colour.Z, reference, colour.rec);
  return colour;
}

/*
 * Against another white point or observer the block says so in its second line, right after
 * the values read, so that a report copied elsewhere still names what its numbers mean.
 */
void AppendCharacterisationReport(OutputList& output, double X, double Y, double Z,
                                  const Characterisation& rec, std::string_view message,
                                  const ColourReference& reference) {
  const std::string note = ReferenceNote(reference);
  if (note.empty()) {
    AppendCharacterisationReport(output, X, Y, Z, rec, message);
    return;
  }
  // The block with the note spliced in after its first line.
  CollectedLines block;
  OutputList collected = CollectInto(block);
  AppendCharacterisationReport(collected, X, Y, Z, rec, message);
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    AppendLine(output, block.lines[i]);
    if (i == 0) AppendLine(output, "  " + note);
  }
}

void ShowCharacterisation(OutputList& output, std::string_view textX, std::string_view textY,
                          std::string_view textZ, const ColourReference& reference) {
  const TypedColour colour = ReadAndCharacterise(textX, textY, textZ, reference);
  AppendCharacterisationReport(output, colour.X, colour.Y, colour.Z, colour.rec, colour.rec.message,
                               reference);
}

}  // namespace xyzwsv
