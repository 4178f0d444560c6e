// Number texts: the 15-digit general format and the strict readers of
// decimal and integer texts.
//
// Nothing here depends on the C locale: the program's UI sets the process
// locale, which would otherwise change the point that printf and strtold use.
#include "core/text/NumberText.h"

#include <locale.h>

#include <array>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tarnel {
namespace {

std::string_view SeparatorOf(const NumberFormat& format) {
  // An empty separator would match everywhere; treat it as the default.
  return format.DecimalSeparator.empty() ? std::string_view(".")
                                         : std::string_view(format.DecimalSeparator);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The floating-point exception flags are part of the caller's state (the
// solver tests them after each pivot); a conversion must not leave any behind.
class ExceptFlagsKeeper {
 public:
  ExceptFlagsKeeper() { std::fegetexceptflag(&saved_, FE_ALL_EXCEPT); }
  ~ExceptFlagsKeeper() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
  ExceptFlagsKeeper(const ExceptFlagsKeeper&) = delete;
  ExceptFlagsKeeper& operator=(const ExceptFlagsKeeper&) = delete;

 private:
  std::fexcept_t saved_{};
};

class CLocale {
 public:
  CLocale() : locale_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {}
  ~CLocale() {
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;
  [[nodiscard]] locale_t Get() const { return locale_; }

 private:
  locale_t locale_;
};

// The 15 significant digits of a finite non-zero magnitude and its decimal
// exponent E, the value being 0.d1d2... x 10^E.
struct Digits15 {
  std::string Digits;  // without trailing zeros, at least one digit
  int Exponent = 0;
};

Digits15 RoundTo15(double magnitude) {
  // 18 significant digits of the exact binary value, rounded to nearest.
  // The 15-digit result is taken from these, not from the exact value: a
  // value just below a 16th-digit 5 whose 18 digits end in "500" rounds up.
  std::array<char, 64> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                     std::chars_format::scientific, 17);
  const std::string_view text(buffer.data(), written.ptr);
  // Form "d.ddddddddddddddddde[+-]xx".
  std::string digits;
  size_t pos = 0;
  for (; pos < text.size() && text[pos] != 'e'; ++pos) {
    if (IsDigit(text[pos])) digits.push_back(text[pos]);
  }
  int exponent10 = 0;
  std::from_chars(text.data() + pos + 1 + (text[pos + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  exponent10);

  Digits15 result;
  result.Exponent = exponent10 + 1;
  std::string kept = digits.substr(0, 15);
  if (digits[15] >= '5') {
    int i = 14;
    while (i >= 0 && kept[i] == '9') {
      kept[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++kept[i];
    } else {
      kept.assign(1, '1');
      ++result.Exponent;
    }
  }
  const size_t last = kept.find_last_not_of('0');
  kept.erase(last + 1);
  result.Digits = std::move(kept);
  return result;
}

}  // namespace

std::string NumberToText(double value, const NumberFormat& format) {
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  const Digits15 rounded = RoundTo15(std::fabs(value));
  const std::string& digits = rounded.Digits;
  const int e = rounded.Exponent;
  const auto count = static_cast<int>(digits.size());
  const std::string_view separator = SeparatorOf(format);

  std::string text = value < 0 ? "-" : "";
  if (e >= -3 && e <= 15) {
    if (e > 0) {
      if (count <= e) {
        text += digits;
        text.append(static_cast<size_t>(e - count), '0');
      } else {
        text.append(digits, 0, static_cast<size_t>(e));
        text += separator;
        text.append(digits, static_cast<size_t>(e));
      }
    } else {
      text += '0';
      text += separator;
      text.append(static_cast<size_t>(-e), '0');
      text += digits;
    }
  } else {
    text += digits[0];
    if (count > 1) {
      text += separator;
      text.append(digits, 1);
    }
    text += 'E';
    text += std::to_string(e - 1);
  }
  return text;
}

namespace {

// TextToNumber without the care for the exception flags, which its callers take.
long double ReadNumber(std::string_view text, const NumberFormat& format) {
  const std::string_view separator = SeparatorOf(format);
  size_t pos = 0;
  const auto at_end = [&] { return pos >= text.size(); };

  while (!at_end() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (!at_end() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }

  // Normalised ASCII copy of the unsigned number for the C-locale reader.
  std::string normal;
  const size_t int_start = pos;
  while (!at_end() && IsDigit(text[pos])) ++pos;
  normal.append(text.substr(int_start, pos - int_start));
  bool mantissa_seen = pos > int_start;
  if (text.substr(pos, separator.size()) == separator) {
    pos += separator.size();
    mantissa_seen = true;
    const size_t frac_start = pos;
    while (!at_end() && IsDigit(text[pos])) ++pos;
    if (pos > frac_start) {
      normal += '.';
      normal.append(text.substr(frac_start, pos - frac_start));
    }
  }
  if (!mantissa_seen) throw ConversionError("not a number");
  if (normal.empty() || normal.front() == '.') normal.insert(normal.begin(), '0');

  int exponent = 0;
  if (!at_end() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    bool exponent_negative = false;
    if (!at_end() && (text[pos] == '+' || text[pos] == '-')) {
      exponent_negative = text[pos] == '-';
      ++pos;
    }
    while (!at_end() && IsDigit(text[pos])) {
      // Once the exponent has reached 500 it takes no further digit.
      if (exponent >= 500) throw ConversionError("exponent too long");
      exponent = exponent * 10 + (text[pos] - '0');
      ++pos;
    }
    if (exponent_negative) exponent = -exponent;
  }
  while (!at_end() && text[pos] == ' ') ++pos;
  if (!at_end()) throw ConversionError("not a number");

  normal += 'e';
  normal += std::to_string(exponent);

  const CLocale c_locale;
  if (c_locale.Get() == static_cast<locale_t>(nullptr)) {
    throw ConversionError("no C locale for number conversion");
  }
  char* end = nullptr;
  // glibc's strtold is correctly rounded to the 64-bit significand.
  const long double magnitude = strtold_l(normal.c_str(), &end, c_locale.Get());
  if (end != normal.c_str() + normal.size()) throw ConversionError("not a number");
  if (std::isinf(magnitude)) throw ConversionError("number out of range");
  return negative ? -magnitude : magnitude;
}

}  // namespace

long double TextToNumber(std::string_view text, const NumberFormat& format) {
  const ExceptFlagsKeeper keep_flags;
  return ReadNumber(text, format);
}

double TextToDouble(std::string_view text, const NumberFormat& format) {
  const ExceptFlagsKeeper keep_flags;
  const long double value = ReadNumber(text, format);
  // Halfway between the largest double and 2^1024: from here on, rounding to
  // binary64 gives infinity (the tie goes to the even significand, 2^1024).
  const long double overflow_limit =
      static_cast<long double>(std::numeric_limits<double>::max()) + std::ldexp(1.0L, 970);
  if (std::fabs(value) >= overflow_limit) throw ConversionError("number out of double range");
  // The volatile store pins the rounding (which may raise underflow and
  // inexact) before the flags are put back; the compiler does not otherwise
  // order arithmetic against the flag calls.
  const volatile double rounded = static_cast<double>(value);
  return rounded;
}

int32_t TextToInteger(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::string_view rest = text.substr(pos);
  size_t prefix = 0;
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    prefix = 2;
  } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    prefix = 1;
  }

  uint32_t pattern = 0;
  if (prefix > 0) {
    const std::string_view hex = rest.substr(prefix);
    if (hex.empty() || hex.size() > 8) throw ConversionError("not an integer");
    for (const char c : hex) {
      const int digit = HexDigitValue(c);
      if (digit < 0) throw ConversionError("not an integer");
      pattern = pattern * 16 + static_cast<uint32_t>(digit);
    }
  } else {
    if (rest.empty()) throw ConversionError("not an integer");
    // The magnitude of the most negative value, 2^31, is the largest accepted.
    const uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    uint64_t magnitude = 0;
    for (const char c : rest) {
      if (!IsDigit(c)) throw ConversionError("not an integer");
      magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
      if (magnitude > limit) throw ConversionError("integer out of range");
    }
    pattern = static_cast<uint32_t>(magnitude);
  }
  // Two's complement: negating the pattern wraps, as the 32-bit register does.
  if (negative) pattern = 0U - pattern;
  return static_cast<int32_t>(pattern);
}

std::optional<double> TryTextToDouble(std::string_view text, const NumberFormat& format) {
  try {
    return TextToDouble(text, format);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

std::optional<int32_t> TryTextToInteger(std::string_view text) {
  try {
    return TextToInteger(text);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

std::string IntegerText(int32_t value) { return std::to_string(value); }

}  // namespace tarnel
