// Number texts: how numbers are written for the user and read back.
//
// NumberToText writes the general 15-significant-digit format; TextToNumber
// and TextToInteger accept exactly the grammars below and throw
// ConversionError for every other text. The decimal separator is the user's
// (a UTF-8 text, "." when the locale gives none; an empty one counts as ".").
// None of them depends on the process locale, and they leave the
// floating-point exception flags as they found them.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarnel {

class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct NumberFormat {
  std::string DecimalSeparator = ".";
};

// General format, 15 significant digits: "0" for both zeros, "INF", "-INF",
// "NAN" / "-NAN"; fixed-point for decimal exponents -3..15, else "d.dddE[-]x".
[[nodiscard]] std::string NumberToText(double value, const NumberFormat& format = {});

// Spaces, optional sign, digits with an optional separator and fraction,
// optional exponent (capped at 500), spaces. Returns the value with a 64-bit
// significand; a value beyond the extended range is rejected.
[[nodiscard]] long double TextToNumber(std::string_view text, const NumberFormat& format = {});

// TextToNumber rounded to binary64; also rejects values beyond the binary64
// range (what the wizard stores must fit a double).
[[nodiscard]] double TextToDouble(std::string_view text, const NumberFormat& format = {});

// Leading spaces, optional sign, decimal digits (signed 32-bit range) or up to
// 8 hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing after.
[[nodiscard]] int32_t TextToInteger(std::string_view text);

// The same conversions without exceptions: nothing for a text that
// TextToDouble / TextToInteger would reject.
[[nodiscard]] std::optional<double> TryTextToDouble(std::string_view text,
                                                    const NumberFormat& format = {});
[[nodiscard]] std::optional<int32_t> TryTextToInteger(std::string_view text);

// Plain decimal digits, "-" in front of a negative value.
[[nodiscard]] std::string IntegerText(int32_t value);

}  // namespace tarnel
