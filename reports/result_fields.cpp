/*
 * Derives the CSV header from kResultFields, so column order follows the table.
 */
#include "reports/result_fields.h"

#include <string>

namespace xyzwsv {

std::string_view ResultHeader() {
  // Built on the first call; being static, it keeps the returned view valid.
  static const std::string header = [] {
    std::string text;
    for (const ResultField& field : kResultFields) {
      if (!text.empty()) text.push_back(',');
      text.append(field.key);
    }
    return text;
  }();
  return header;
}

}  // namespace xyzwsv
