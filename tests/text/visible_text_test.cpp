// Text of the input in messages: control characters and bytes that are no UTF-8 escaped.
#include <gtest/gtest.h>

#include <string>

#include "text/visible_text.h"

namespace xyzwsv {
namespace {

TEST(VisibleText, EscapesControlCharactersAndBrokenBytesAndKeepsTheRest) {
  const struct {
    std::string text, visible;
  } cases[] = {
      {"55,0609 kg", "55,0609 kg"},
      {"Gr\u00FCn \u201E\u2026\u201C \U0001F308 C:\\Farben",
       "Gr\u00FCn \u201E\u2026\u201C \U0001F308 C:\\Farben"},
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
      {"\xc2\x9b"
       "1m \xc2\x80 \xc2\xa0",
       "\\xc2\\x9b1m \\xc2\\x80 \xc2\xa0"},                     // C1 escaped, NBSP kept
      {"\x9b \xff \xc3", "\\x9b \\xff \\xc3"},                  // no UTF-8
      {"\xe2\x82 \xed\xa0\x80", "\\xe2\\x82 \\xed\\xa0\\x80"},  // cut, surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.text), c.visible) << c.text;
}

}  // namespace
}  // namespace xyzwsv
