/*
 * Formats W, S and V as one line, the form with a hue extending the one without.
 */
#include "reports/designation_text.h"

#include "text/number_text.h"

namespace xyzwsv {

std::string DesignationText(double W, double S) {
  return "W=" + FormatFixed(W, 3) + ", S=" + FormatFixed(S, 3);
}

std::string DesignationText(double W, double S, double lambda, double yV, double V) {
  // A purple's negative lambda is passed on with its sign.
  return DesignationText(W, S) + ", V(" + FormatFixed(lambda, 1) + "; " + FormatFixed(yV, 1) +
         ")=" + FormatFixed(V, 3);
}

}  // namespace xyzwsv
