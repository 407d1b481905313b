#include "text/number_text.h"

#include "text/ascii_text.h"
#include "text/utf8_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace xyzwsv {

namespace {

/*
 * The three conversions every number text goes through, in one place.
 *
 * Natively they are std::to_chars and std::from_chars: exact, locale-free, the same on every
 * platform. The WebAssembly build's C++ library has no floating-point to_chars/from_chars;
 * there the C library's snprintf("%.*f"), snprintf("%.*e") and strtod do the work. Its C
 * library (musl) converts exactly as well (the shortest correct digits are not needed here:
 * a fixed or scientific text with a given count of decimals has exactly one correct value),
 * and a WebAssembly module runs in the "C" locale, so the point is always '.'. The browser
 * edition's differential test compares the two builds digit for digit.
 */
#if defined(__EMSCRIPTEN__)
#define XYZWSV_NUMBER_TEXT_BY_C_LIBRARY 1
#else
#define XYZWSV_NUMBER_TEXT_BY_C_LIBRARY 0
#endif

// The text of value in `buffer`: fixed-point (scientific = false) or d.ddde±xx, with
// `decimals` digits after the point; the end of the text, or null when it does not fit.
char* WriteDecimals(char* first, char* last, double value, int decimals, bool scientific) {
#if XYZWSV_NUMBER_TEXT_BY_C_LIBRARY
  const int written = std::snprintf(first, static_cast<std::size_t>(last - first),
                                    scientific ? "%.*e" : "%.*f", decimals, value);
  if (written < 0 || written >= last - first) return nullptr;
  return first + written;
#else
  const auto result = std::to_chars(
      first, last, value, scientific ? std::chars_format::scientific : std::chars_format::fixed,
      decimals);
  return result.ec == std::errc{} ? result.ptr : nullptr;
#endif
}

// The double nearest to an unsigned number text that the scanner below has found, starting
// with "0x" when `hexadecimal`; nothing when the value leaves the double range (overflow to
// infinity or underflow to zero).
std::optional<double> ReadDecimals(std::string_view number, [[maybe_unused]] bool hexadecimal) {
#if XYZWSV_NUMBER_TEXT_BY_C_LIBRARY
  // strtod rounds correctly itself and gives infinity or zero when the range is left.
  const std::string terminated(number);
  return std::strtod(terminated.c_str(), nullptr);
#else
  const std::string_view digits = hexadecimal ? number.substr(2) : number;
  double value = 0.0;
  const auto result =
      std::from_chars(digits.data(), digits.data() + digits.size(), value,
                      hexadecimal ? std::chars_format::hex : std::chars_format::general);
  if (result.ec != std::errc{}) return std::nullopt;
  return value;
#endif
}

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Position of the first non-digit at or after i.
template <typename IsDigit>
std::size_t SkipDigits(std::string_view text, std::size_t i, IsDigit isDigit) {
  while (i < text.size() && isDigit(text[i])) ++i;
  return i;
}

/*
 * The digits of a number's significand, as found by the scanner: the integer digits, then
 * the fraction digits after the point, each in its own base (10, or 16 for 0x numbers).
 */
struct SignificandText {
  std::string_view integerDigits;
  std::string_view fractionDigits;
};

/*
 * Order of magnitude of a significand: the power of the base that its leading non-zero digit
 * stands for, or 0 when every digit is zero. Used only to tell, for a conversion that left the
 * double range, an overflow (large) from an underflow (tiny).
 */
std::int64_t LeadingDigitPower(const SignificandText& digits) {
  const std::string_view integer = digits.integerDigits;
  const std::size_t firstNonZero = integer.find_first_not_of('0');
  if (firstNonZero != std::string_view::npos) {
    return static_cast<std::int64_t>(integer.size() - firstNonZero) - 1;
  }
  const std::size_t fractionNonZero = digits.fractionDigits.find_first_not_of('0');
  if (fractionNonZero != std::string_view::npos) {
    return -static_cast<std::int64_t>(fractionNonZero) - 1;
  }
  return 0;
}

// Value of an exponent's decimal digits, saturated far beyond any exponent that could still
// give a finite non-zero double, so a thousand-digit exponent cannot overflow the sum.
std::int64_t SaturatedExponent(std::string_view signAndDigits) {
  constexpr std::int64_t kSaturation = std::int64_t{1} << 40;
  bool negative = false;
  std::size_t i = 0;
  if (i < signAndDigits.size() && (signAndDigits[i] == '+' || signAndDigits[i] == '-')) {
    negative = signAndDigits[i] == '-';
    ++i;
  }
  std::int64_t value = 0;
  for (; i < signAndDigits.size(); ++i) {
    value = value * 10 + (signAndDigits[i] - '0');
    if (value > kSaturation) value = kSaturation;
  }
  return negative ? -value : value;
}

// A number found at the start of a text: its value and how many characters it takes.
struct ScannedNumber {
  double value = 0;
  std::size_t length = 0;
};

bool IsNanCharacter(char c) {
  return IsDecimalDigit(c) || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z') || c == '_';
}

/*
 * The words of the C forms: "inf" or "infinity", and "nan", optionally followed by a
 * parenthesised sequence of letters, digits and underscores (taken only when it is closed).
 */
std::optional<ScannedNumber> ScanNonFiniteWord(std::string_view text) {
  if (StartsWithIgnoringAsciiCase(text, "infinity")) {
    return ScannedNumber{std::numeric_limits<double>::infinity(), 8};
  }
  if (StartsWithIgnoringAsciiCase(text, "inf")) {
    return ScannedNumber{std::numeric_limits<double>::infinity(), 3};
  }
  if (!StartsWithIgnoringAsciiCase(text, "nan")) return std::nullopt;
  std::size_t length = 3;
  if (length < text.size() && text[length] == '(') {
    const std::size_t close = SkipDigits(text, length + 1, IsNanCharacter);
    if (close < text.size() && text[close] == ')') length = close + 1;
  }
  return ScannedNumber{std::numeric_limits<double>::quiet_NaN(), length};
}

/*
 * One unsigned number in the C forms, converted by std::from_chars.
 *
 * The scanner finds the longest prefix that is a number, exactly as the C conversion does:
 * digits with an optional point (at least one digit), then an exponent only when it has a
 * digit ("1e" and "1e+" read as 1). A hexadecimal number needs a hex digit after 0x; "0x"
 * alone reads as the 0 before the x. The exponent of a hexadecimal number is a power of two
 * written in decimal and is likewise optional.
 *
 * std::from_chars then rounds the prefix correctly, ties to even, subnormals included. For a
 * value outside the double range it reports result_out_of_range without a value; the C
 * conversion gives infinity for an overflow and zero for an underflow, and which one it is
 * follows from the order of magnitude of the text: the leading digit's power plus the
 * exponent is at least 308 decimal (1024 binary) places for an overflow and below -323
 * (-1074) for an underflow, so its sign decides.
 *
 * Nothing when the text does not begin with a number.
 */
std::optional<ScannedNumber> ScanUnsignedNumber(std::string_view text) {
  if (const auto word = ScanNonFiniteWord(text)) return word;

  const bool hexadecimal = text.size() > 2 && text[0] == '0' && AsciiLower(text[1]) == 'x';
  const std::size_t digitsStart = hexadecimal ? 2 : 0;
  const auto isDigit = hexadecimal ? IsHexDigit : IsDecimalDigit;

  SignificandText digits;
  std::size_t i = SkipDigits(text, digitsStart, isDigit);
  digits.integerDigits = text.substr(digitsStart, i - digitsStart);
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionStart = i + 1;
    i = SkipDigits(text, fractionStart, isDigit);
    digits.fractionDigits = text.substr(fractionStart, i - fractionStart);
  }
  if (digits.integerDigits.empty() && digits.fractionDigits.empty()) {
    // "0x" without hex digits is the number 0 (the "0"); otherwise there is no number at all.
    return hexadecimal ? std::optional<ScannedNumber>(ScannedNumber{0.0, 1}) : std::nullopt;
  }

  std::string_view exponentText;
  const char exponentLetter = hexadecimal ? 'p' : 'e';
  if (i < text.size() && AsciiLower(text[i]) == exponentLetter) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponentEnd = SkipDigits(text, j, IsDecimalDigit);
    if (exponentEnd > j) {
      exponentText = text.substr(i + 1, exponentEnd - (i + 1));
      i = exponentEnd;
    }
  }

  const std::optional<double> value = ReadDecimals(text.substr(0, i), hexadecimal);
  if (!value) {
    const std::int64_t digitPower = LeadingDigitPower(digits) * (hexadecimal ? 4 : 1);
    const bool overflow = digitPower + SaturatedExponent(exponentText) >= 0;
    return ScannedNumber{overflow ? std::numeric_limits<double>::infinity() : 0.0, i};
  }
  return ScannedNumber{*value, i};
}

/*
 * The number at the start of a text as strtod reads it: leading white space, an optional
 * sign, then the longest prefix that forms a number. The length counts all of it (0 when
 * there is no number; a sign without a number is not part of one). A NaN keeps the sign
 * written before it, as strtod's does.
 */
ScannedNumber ScanReal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::optional<ScannedNumber> magnitude = ScanUnsignedNumber(text.substr(i));
  if (!magnitude) return ScannedNumber{0.0, 0};
  return ScannedNumber{negative ? -magnitude->value : magnitude->value, i + magnitude->length};
}

}  // namespace

namespace {

// The text of FormatFixed (scientific = false) or FormatScientific: non-finite values as
// words, decimals clamped to 0..512, an exact zero unsigned, the digits from WriteDecimals.
std::string FormatDecimals(double value, int decimals, bool scientific) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
  constexpr int kMaxDecimals = 512;
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  if (value == 0) value = 0.0;

  // Sign, the 309 integer digits of the largest double, the point, 512 decimals and the
  // C library's terminating zero; the scientific form ("d.ddd...e-308") needs less.
  std::array<char, 1 + 309 + 1 + kMaxDecimals + 1> buffer;
  char* end =
      WriteDecimals(buffer.data(), buffer.data() + buffer.size(), value, decimals, scientific);
  if (end == nullptr) return "NaN";  // cannot happen: the buffer fits every double
  return std::string(buffer.data(), end);
}

}  // namespace

/*
 * Fixed-point text of a real, as the C library's %.*f writes it in the "C" locale: the exact
 * value of the double rounded to `decimals` places, ties to even. std::to_chars gives exactly
 * these digits for any precision, independently of locale and platform. An exact zero is
 * written unsigned, while a negative value that rounds to zero keeps its minus sign.
 */
std::string FormatFixed(double value, int decimals) {
  return FormatDecimals(value, decimals, false);
}

/*
 * Scientific text, as %.*e writes it in the "C" locale: one digit before the point,
 * `decimals` after it, then the exponent with sign and at least two digits; correctly
 * rounded, ties to even. Non-finite values and zero as in FormatFixed.
 */
std::string FormatScientific(double value, int decimals) {
  return FormatDecimals(value, decimals, true);
}

std::string PadLeft(std::string_view text, int width) {
  const std::size_t wanted = width > 0 ? static_cast<std::size_t>(width) : 0;
  std::size_t characters = 0;
  std::size_t end = 0;
  while (end < text.size() && characters < wanted) {
    end = Utf8CharacterEnd(text, end);
    ++characters;
  }
  // Here either the whole text has been counted, or `wanted` characters end at `end`.
  std::string padded(wanted - characters, ' ');
  padded.append(text.substr(0, end));
  return padded;
}

std::string TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// Byte-wise on UTF-8: a well-formed find only ever matches whole characters of a well-formed
// text, so this is the character-wise walk. Linear for the program's one-character find.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return std::string(text);
  std::string replaced;
  replaced.reserve(text.size());
  std::size_t position = 0;
  while (true) {
    const std::size_t match = text.find(find, position);
    if (match == std::string_view::npos) break;
    replaced.append(text.substr(position, match - position));
    replaced.append(replacement);
    position = match + find.size();
  }
  replaced.append(text.substr(position));
  return replaced;
}

/*
 * Text to real as the C library's strtod reads it in the "C" locale (ScanReal), 0 when the
 * text does not begin with a number. The program's own spellings of the non-finite values,
 * as FormatFixed writes them, are numbers of that grammar too ("+Infinity" is a sign and
 * "infinity", "NaN" is "nan"), so they read back without a case of their own.
 */
double ParseReal(std::string_view text) {
  return ScanReal(text).value;
}

/*
 * The strict reading: a number only when nothing but blanks stands around it. "5 kg",
 * "12abc" and "1e5e5" begin with a number that ParseReal would take; here they are no number,
 * so a typing slip or a unit in a field can never pass for a value.
 */
std::optional<double> ParseWholeReal(std::string_view text) {
  const std::string_view number = TrimBlanks(text);
  if (number.empty() || IsCSpace(number[0])) return std::nullopt;
  const ScannedNumber scanned = ScanReal(number);
  if (scanned.length != number.size()) return std::nullopt;
  return scanned.value;
}

double ReadNumberField(std::string_view text) {
  return ParseReal(ReplaceAll(TrimSpaces(text), ",", "."));
}

// ScanReal skips leading blanks itself, so the trimmed text scans to ReadNumberField's value.
FieldValue ReadWholeNumberField(std::string_view text) {
  const std::string read = ReplaceAll(TrimSpaces(text), ",", ".");
  const std::string_view number = TrimBlanks(read);
  const ScannedNumber scanned = ScanReal(number);
  return {scanned.value,
          !number.empty() && !IsCSpace(number[0]) && scanned.length == number.size()};
}

}  // namespace xyzwsv
