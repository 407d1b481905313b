// ParseReal against the C library's strtod on texts of every shape the grammar has, and the
// strict ParseWholeReal against "strtod takes the whole text, blanks at both ends aside".
// Every text is built from pieces: leading white space, signs, a body (decimal, near-tie
// decimal, hexadecimal, the words, values at the edges of the range, garbage) and a tail.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "bench/soak.h"
#include "reports/number_text.h"

namespace xyzwsv::soak {
namespace {

// N comes from the table, so the draw fits its length. An entry written several times is drawn
// that much more often, which is how the tables below set their weights.
template <std::size_t N>
std::string_view Pick(CaseRandom& random, const std::string_view (&choices)[N]) {
  return choices[random.Below(N)];
}

std::string Digits(CaseRandom& random, std::size_t count, bool hex) {
  static constexpr char kHex[] = "0123456789abcdefABCDEF";
  std::string digits(count, '0');
  // The first ten characters are the decimal digits; all 22 add a to f in both cases.
  for (char& c : digits) c = kHex[random.Below(hex ? 22 : 10)];
  // Runs of zeros and nines put the value next to a power of ten or a tie.
  if (count > 2 && random.Below(4) == 0) {
    // The run starts at index 1 or later and goes to the end, so the first digit stays: "4718"
    // with nines from index 2 becomes "4799".
    const char run = random.Below(2) ? '0' : (hex ? 'f' : '9');
    for (std::size_t i = 1 + random.Below(count - 1); i < count; ++i) digits[i] = run;
  }
  return digits;
}

// One draw in 16 gives no digits, which leads to bodies such as ".5", "5." or a lone "."; one in
// 16 gives 20 to 819 digits, far more than a double can hold.
std::size_t DigitCount(CaseRandom& random) {
  switch (random.Below(16)) {
    case 0:
      return 0;
    case 1:
      return 20 + random.Below(800);  // long digit strings
    default:
      return 1 + random.Below(20);
  }
}

// The letter must be lower case, as the capital is computed from it.
std::string Exponent(CaseRandom& random, char letter) {
  static constexpr std::string_view kSigns[] = {"", "", "+", "-", "-"};
  std::string text(1, random.Below(2) ? letter : static_cast<char>(letter - 'a' + 'A'));
  text += Pick(random, kSigns);
  // One exponent in twelve has 10 to 24 digits, which can overflow an integer that gathers them;
  // the others have 0 to 4.
  const std::size_t count = random.Below(12) == 0 ? 10 + random.Below(15) : random.Below(5);
  return text + Digits(random, count, false);  // no digits: "1e" reads as 1
}

std::string DecimalBody(CaseRandom& random) {
  std::string text = Digits(random, DigitCount(random), false);
  if (random.Below(3)) text += "." + Digits(random, DigitCount(random), false);
  if (random.Below(2)) text += Exponent(random, 'e');
  return text;
}

// Up to 17 digits on each side of the point are 136 bits, well over the 53 of a double, so
// rounding is tested too. With no digits a bare "0x" remains, of which strtod reads only the "0".
std::string HexBody(CaseRandom& random) {
  std::string text = random.Below(2) ? "0x" : "0X";
  text += Digits(random, random.Below(18), true);
  if (random.Below(2)) text += "." + Digits(random, random.Below(18), true);
  if (random.Below(2)) text += Exponent(random, 'p');
  return text;
}

// A decimal text close to the midpoint of two neighbouring doubles (long double holds the
// midpoint exactly), where only a correct conversion picks the right neighbour.
std::string NearTieBody(CaseRandom& random) {
  double value;
  // The mask clears the sign and the lowest exponent bit, so the exponent field is at most 2046
  // and never the 2047 of infinities and NaNs.
  const std::uint64_t bits = random.Next() & 0x7FEFFFFFFFFFFFFFull;  // finite, positive
  std::memcpy(&value, &bits, sizeof value);
  // The cast makes the sum run in long double; in double it would round and the midpoint would be
  // lost. Above the largest double the neighbour is infinity, and the text becomes "inf".
  const long double middle =
      (static_cast<long double>(value) + std::nextafter(value, INFINITY)) / 2;
  char text[128];
  // 16 to 45 significant digits: cutting the midpoint short leaves a text slightly above, below or
  // exactly on it.
  std::snprintf(text, sizeof text, "%.*Le", 15 + static_cast<int>(random.Below(30)), middle);
  return text;
}

// Whole words, beginnings of words and words with something after them. Of "infinit" strtod reads
// "inf" and leaves "init", so ParseReal should give infinity and ParseWholeReal nothing.
std::string WordBody(CaseRandom& random) {
  static constexpr std::string_view kWords[] = {
      "inf",      "infinity", "infinit",   "in",        "info",  "infinityx",
      "nan",      "na",       "nanx",      "nan(",      "nan()", "nan(abc_12)",
      "nan(a b)", "nan(0x1)", "+Infinity", "-Infinity", "NaN",   "i",
      "n",        "e5",       ".",         "-.",        ".e1",   "x"};
  std::string word(Pick(random, kWords));
  // Each small letter is raised one time in three, giving mixtures such as "nAn", since the words
  // are read without regard to case.
  for (char& c : word) {
    if (c >= 'a' && c <= 'z' && random.Below(3) == 0) c = static_cast<char>(c - 'a' + 'A');
  }
  return word;
}

// Texts at overflow, underflow and ties. 0x1p-1075 is half the smallest subnormal and rounds to
// even, to 0, while 0x1.8p-1075 rounds up to 2^-1074; 9007199254740993 is 2^53 + 1 and goes to
// 2^53.
std::string EdgeBody(CaseRandom& random) {
  static constexpr std::string_view kEdges[] = {"1.7976931348623157e308",
                                                "1.7976931348623158e308",
                                                "1.7976931348623159e308",
                                                "2.4703282292062327e-324",
                                                "2.4703282292062328e-324",
                                                "4.9406564584124654e-324",
                                                "2.2250738585072011e-308",
                                                "2.2250738585072014e-308",
                                                "1e308",
                                                "1e309",
                                                "1e-323",
                                                "1e-324",
                                                "1e-400",
                                                "1e400",
                                                "9007199254740993",
                                                "0x1p-1074",
                                                "0x1p-1075",
                                                "0x1.8p-1075",
                                                "0x1.fffffffffffff8p1023",
                                                "0x1.fffffffffffff7ffp1023",
                                                "0.1",
                                                "0"};
  return std::string(Pick(random, kEdges));
}

std::string GarbageBody(CaseRandom& random) {
  static constexpr char kCharacters[] = "0123456789.eE+-xXpPabcdfinINtyY()_ ,;\t\n";
  std::string text(random.Below(20), ' ');
  for (char& c : text) {
    // Any byte but 0: strtod gets the text as a C string and would stop there, while ParseReal is
    // given the whole string. The - 1 below keeps out the table's own terminator for the same
    // reason.
    c = random.Below(8) == 0 ? static_cast<char>(1 + random.Below(255))
                             : kCharacters[random.Below(sizeof kCharacters - 1)];
  }
  return text;
}

// The text depends on the number and order of the draws, here and in the bodies, so changing
// either makes an index stand for another text.
std::string DrawText(CaseRandom& random) {
  static constexpr std::string_view kLeads[] = {"",   "",   "",    "",   "",       " ",
                                                "  ", "\t", " \t", "\n", "\v\f\r "};
  static constexpr std::string_view kSigns[] = {"", "", "", "+", "-", "-", "+-", "--"};
  static constexpr std::string_view kTails[] = {"",   "",      "",    "",  "",  "",   " ",
                                                "\t", "  \t ", " kg", "x", "e", "e5", "5",
                                                ".5", ",5",    "\n",  "(", ")", " 5"};
  std::string text(Pick(random, kLeads));
  text += Pick(random, kSigns);
  // In ten draws three are decimal, two near ties, one each hexadecimal, words and edges, and two
  // garbage.
  switch (random.Below(10)) {
    case 0:
    case 1:
    case 2:
      text += DecimalBody(random);
      break;
    case 3:
    case 4:
      text += NearTieBody(random);
      break;
    case 5:
      text += HexBody(random);
      break;
    case 6:
      text += WordBody(random);
      break;
    case 7:
      text += EdgeBody(random);
      break;
    default:
      text += GarbageBody(random);
  }
  text += Pick(random, kTails);
  return text;
}

// NaNs agree when their signs do, whatever their payload, which a text like "nan(0x1)" may set.
bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  }
  // Comparing the bytes tells -0 from +0, which == would take as equal.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The strict reading by its definition: strtod takes all of the text that remains when
// spaces and tabs are trimmed from both ends (and that text begins with no other space).
std::optional<double> WholeByStrtod(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const std::string trimmed = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  // strtod skips leading white space itself, so "\n5" would pass without this test. The trimmed
  // text has at least one character here.
  if (std::strchr(" \t\n\v\f\r", trimmed[0])) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  // Refuses "5 kg", where strtod stops after the 5, a line feed at the end, which is not trimmed,
  // and text without a number, where end stays at the start.
  if (end != trimmed.c_str() + trimmed.size()) return std::nullopt;
  return value;
}

std::string Visible(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    // A plain char may be negative, and would then print as a longer hexadecimal number than its
    // two digits.
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so an escape in the message cannot be mistaken for
    // characters of the text.
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      shown += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    }
  }
  // Long digit strings are cut for display; the case index draws the full text again.
  return shown.size() > 200 ? shown.substr(0, 200) + "..." : shown;
}

}  // namespace

bool CheckParseRealCase(std::uint64_t index, std::string& failure) {
  CaseRandom random = RandomForCase(2, index);
  const std::string text = DrawText(random);

  // What follows the number is no error here: "12 kg" is 12 for both, and text without a number is
  // 0 by strtod.
  const double expected = std::strtod(text.c_str(), nullptr);
  const double actual = ParseReal(text);
  if (!SameDouble(actual, expected)) {
    failure = "ParseReal(\"" + Visible(text) + "\") = " + HexDouble(actual) +
              ", strtod: " + HexDouble(expected);
    return false;
  }
  const std::optional<double> whole = ParseWholeReal(text);
  const std::optional<double> wholeExpected = WholeByStrtod(text);
  // Presence is compared first, so both values exist when they are dereferenced.
  if (whole.has_value() != wholeExpected.has_value() ||
      (whole && !SameDouble(*whole, *wholeExpected))) {
    failure = "ParseWholeReal(\"" + Visible(text) +
              "\") = " + (whole ? HexDouble(*whole) : "none") +
              ", by strtod: " + (wholeExpected ? HexDouble(*wholeExpected) : "none");
    return false;
  }
  return true;
}

}  // namespace xyzwsv::soak
