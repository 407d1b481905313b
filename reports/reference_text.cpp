/*
 * Turns a colour reference into report wording, preferring the white point's name to its
 * coordinates.
 */
#include "reports/reference_text.h"

#include "text/number_text.h"

namespace xyzwsv {

std::string WhitePointText(const ColourReference& reference) {
  if (!reference.whiteName.empty()) return std::string(reference.whiteName);
  return "x=" + FormatFixed(reference.WhiteX(), 5) + " y=" + FormatFixed(reference.WhiteY(), 5);
}

std::string WhitePointLabel(const ColourReference& reference) {
  return reference.whiteName.empty() ? std::string("W") : std::string(reference.whiteName);
}

std::string ReferenceNote(const ColourReference& reference) {
  // Empty is also a signal: AppendCharacterisationReport then writes its block without the extra
  // line.
  if (IsDefaultColourReference(reference)) return {};
  // Any observer other than kTenDegree is worded as the 2° one.
  return "Weißpunkt " + WhitePointText(reference) +
         (reference.observer == Observer::kTenDegree ? ", 10°-Normalbeobachter (CIE 1964)"
                                                     : ", 2°-Normalbeobachter (CIE 1931)");
}

}  // namespace xyzwsv
