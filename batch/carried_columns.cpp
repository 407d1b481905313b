#include "batch/carried_columns.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "batch/uncertainty_columns.h"
#include "reports/result_fields.h"
#include "text/integer_text.h"

namespace xyzwsv {

std::vector<std::string> OutputCarriedNames(std::span<const std::string> carriedNames,
                                            bool uncertainty) {
  std::unordered_set<std::string> taken;
  for (const ResultField& field : kResultFields) taken.emplace(field.key);
  if (uncertainty) {
    for (const std::string_view name : UncertaintyColumnNames()) taken.emplace(name);
  }
  // A renamed column avoids every name of the input's columns too: "lambda" beside a carried
  // "lambda_input" becomes "lambda_input_2", and the input's own "lambda_input" stays.
  const std::unordered_set<std::string> carried(carriedNames.begin(), carriedNames.end());
  // Per name the number to try next, so that a header of many equal names (a hostile one of a
  // mebibyte) is named in linear time.
  std::unordered_map<std::string, std::int64_t> next;
  std::vector<std::string> names;
  names.reserve(carriedNames.size());
  for (const std::string& name : carriedNames) {
    std::string given = name;
    if (taken.contains(given)) {
      std::int64_t& n = next.try_emplace(name, 1).first->second;
      do {
        given.assign(name).append("_input");
        if (n > 1) given.append("_").append(IntegerText(n));
        ++n;
      } while (taken.contains(given) || carried.contains(given));
    }
    taken.insert(given);
    names.push_back(std::move(given));
  }
  return names;
}

}  // namespace xyzwsv
