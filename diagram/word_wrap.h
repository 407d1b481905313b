#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xyzwsv {

// text broken at blanks into lines of at most maxCharacters UTF-8 characters (a longer
// word stands alone on its line); no lines for a text of blanks only.
std::vector<std::string> WrapWords(std::string_view text, std::size_t maxCharacters);

}  // namespace xyzwsv
