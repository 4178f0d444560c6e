// Second readers of the two number grammars, written as plain state machines
// straight from the rules and sharing nothing with the program's readers, so
// the fuzz targets can hold one against the other on every input.
//
// Decimal texts: spaces; an optional sign; digits; optionally the decimal
// separator and digits (at least one digit or the separator in all); an
// optional exponent "E"/"e", optional sign, digits, which takes no digit
// once its value has reached 500 (no digits at all means exponent 0); spaces.
//
// Integer texts: spaces; an optional sign; decimal digits (signed 32-bit
// range), or 1 to 8 hexadecimal digits after "$", "x", "X", "0x" or "0X"
// (a 32-bit pattern, negated by the sign); nothing after.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel::fuzz {

struct DecimalText {
  bool Negative = false;
  std::string Normal;  // "[digits].[digits]e[-]digits" for strtold, never empty digits
  int Digits = 0;      // mantissa digits seen
};

// The accepted text in a normal form, or nothing when the grammar rejects it.
// (The range rule, a value beyond the extended range, is left to the caller.)
inline std::optional<DecimalText> AcceptDecimal(std::string_view text, std::string_view separator) {
  enum class State { kLead, kSign, kInt, kFrac, kExp, kExpSign, kExpDigits, kTrail };
  State state = State::kLead;
  DecimalText out;
  std::string int_digits;
  std::string frac_digits;
  std::string exp_digits;
  bool exp_negative = false;
  int exp_value = 0;
  bool mantissa = false;
  size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    const bool digit = c >= '0' && c <= '9';
    const bool at_separator = text.substr(pos, separator.size()) == separator;
    switch (state) {
      case State::kLead:
        if (c == ' ') break;
        if (c == '+' || c == '-') {
          out.Negative = c == '-';
          state = State::kSign;
          break;
        }
        [[fallthrough]];
      case State::kSign:
      case State::kInt:
        if (digit) {
          int_digits += c;
          mantissa = true;
          state = State::kInt;
        } else if (at_separator) {
          pos += separator.size();
          mantissa = true;
          state = State::kFrac;
          continue;
        } else if (state == State::kInt && (c == 'E' || c == 'e')) {
          state = State::kExp;
        } else if (state == State::kInt && c == ' ') {
          state = State::kTrail;
        } else {
          return std::nullopt;
        }
        break;
      case State::kFrac:
        if (digit) {
          frac_digits += c;
        } else if (c == 'E' || c == 'e') {
          state = State::kExp;
        } else if (c == ' ') {
          state = State::kTrail;
        } else {
          return std::nullopt;
        }
        break;
      case State::kExp:
        if (c == '+' || c == '-') {
          exp_negative = c == '-';
          state = State::kExpSign;
          break;
        }
        [[fallthrough]];
      case State::kExpSign:
      case State::kExpDigits:
        if (digit) {
          if (exp_value >= 500) return std::nullopt;
          exp_value = exp_value * 10 + (c - '0');
          state = State::kExpDigits;
        } else if (c == ' ') {
          state = State::kTrail;
        } else {
          return std::nullopt;
        }
        break;
      case State::kTrail:
        if (c != ' ') return std::nullopt;
        break;
    }
    ++pos;
  }
  if (!mantissa) return std::nullopt;
  out.Digits = static_cast<int>(int_digits.size() + frac_digits.size());
  out.Normal = (int_digits.empty() ? std::string("0") : int_digits) + "." +
               (frac_digits.empty() ? std::string("0") : frac_digits) + "e" +
               (exp_negative ? "-" : "") + std::to_string(exp_value);
  return out;
}

// The value of an accepted integer text, or nothing when it is rejected.
inline std::optional<int32_t> AcceptInteger(std::string_view text) {
  enum class State { kLead, kSign, kZero, kDecimal, kHexStart, kHex };
  State state = State::kLead;
  bool negative = false;
  uint64_t decimal = 0;
  uint32_t pattern = 0;
  int hex_digits = 0;
  for (const char c : text) {
    const bool digit = c >= '0' && c <= '9';
    int hex = -1;
    if (digit) hex = c - '0';
    if (c >= 'a' && c <= 'f') hex = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') hex = c - 'A' + 10;
    switch (state) {
      case State::kLead:
        if (c == ' ') continue;
        if (c == '+' || c == '-') {
          negative = c == '-';
          state = State::kSign;
          continue;
        }
        [[fallthrough]];
      case State::kSign:
        if (c == '$' || c == 'x' || c == 'X') {
          state = State::kHexStart;
        } else if (c == '0') {
          state = State::kZero;
        } else if (digit) {
          decimal = static_cast<uint64_t>(c - '0');
          state = State::kDecimal;
        } else {
          return std::nullopt;
        }
        continue;
      case State::kZero:
        if (c == 'x' || c == 'X') {
          state = State::kHexStart;
          continue;
        }
        [[fallthrough]];
      case State::kDecimal:
        if (!digit) return std::nullopt;
        decimal = decimal * 10 + static_cast<uint64_t>(c - '0');
        if (decimal > 2147483648ULL) return std::nullopt;  // no way back into range
        state = State::kDecimal;
        continue;
      case State::kHexStart:
      case State::kHex:
        if (hex < 0 || hex_digits == 8) return std::nullopt;
        pattern = pattern * 16 + static_cast<uint32_t>(hex);
        ++hex_digits;
        state = State::kHex;
        continue;
    }
  }
  switch (state) {
    case State::kZero:
    case State::kDecimal: {
      if (decimal > (negative ? 2147483648ULL : 2147483647ULL)) return std::nullopt;
      const int64_t value =
          negative ? -static_cast<int64_t>(decimal) : static_cast<int64_t>(decimal);
      return static_cast<int32_t>(value);
    }
    case State::kHex: {
      return std::bit_cast<int32_t>(negative ? 0U - pattern : pattern);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace tarnel::fuzz
