#include "core/exact/ExactNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace tarnel {
namespace {

// 10^k as an exact integer.
mpz_class PowerOfTen(unsigned long k) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, k);
  return p;
}

}  // namespace

mpq_class ExactFromDouble(double value) {
  if (value == 0.0) return mpq_class(0);
  // std::to_chars without a precision writes the shortest text that reads
  // back to the same double; in scientific form that is d.ddde+-x.
  char text[64];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  const std::string_view s(text, static_cast<size_t>(written.ptr - text));

  const size_t e_at = s.find('e');
  const std::string_view mantissa = s.substr(0, e_at);
  int exponent = 0;
  std::from_chars(s.data() + e_at + 1 + (s[e_at + 1] == '+' ? 1 : 0), s.data() + s.size(),
                  exponent);

  std::string digits;
  bool negative = false;
  int fraction_digits = 0;
  bool after_point = false;
  for (char c : mantissa) {
    if (c == '-') {
      negative = true;
    } else if (c == '.') {
      after_point = true;
    } else {
      digits += c;
      if (after_point) ++fraction_digits;
    }
  }
  mpz_class numerator(digits, 10);
  if (negative) numerator = -numerator;
  const int scale = exponent - fraction_digits;
  mpq_class result;
  if (scale >= 0) {
    result = mpq_class(numerator * PowerOfTen(static_cast<unsigned long>(scale)));
  } else {
    result = mpq_class(numerator, PowerOfTen(static_cast<unsigned long>(-scale)));
    result.canonicalize();
  }
  return result;
}

double NearestDouble(const mpq_class& value) {
  const int sign = sgn(value);
  if (sign == 0) return 0.0;
  const mpz_class num = abs(value.get_num());
  const mpz_class& den = value.get_den();

  // e estimates floor(log2(value)) to within one.
  const long e = static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 2)) -
                 static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 2));
  constexpr long kMantissaBits = 53;
  constexpr long kMinExponent = -1074;  // the smallest subnormal is 2^-1074
  constexpr long kMaxExponent = 1024;
  if (e > kMaxExponent + 1) return sign * std::numeric_limits<double>::infinity();
  if (e < kMinExponent - 2) return sign > 0 ? 0.0 : -0.0;

  // Scale so that the integer part t holds 53 significant bits (fewer in the
  // subnormal range, where the exponent cannot go lower).
  long shift = kMantissaBits - 1 - e;
  mpz_class t;
  mpz_class rem;
  mpz_class scaled_den;
  for (;;) {
    if (shift > -kMinExponent) shift = -kMinExponent;
    mpz_class scaled_num = num;
    scaled_den = den;
    if (shift >= 0) {
      mpz_mul_2exp(scaled_num.get_mpz_t(), scaled_num.get_mpz_t(),
                   static_cast<unsigned long>(shift));
    } else {
      mpz_mul_2exp(scaled_den.get_mpz_t(), scaled_den.get_mpz_t(),
                   static_cast<unsigned long>(-shift));
    }
    mpz_fdiv_qr(t.get_mpz_t(), rem.get_mpz_t(), scaled_num.get_mpz_t(), scaled_den.get_mpz_t());
    const long bits = static_cast<long>(mpz_sizeinbase(t.get_mpz_t(), 2));
    if (t != 0 && bits > kMantissaBits) {
      --shift;  // one bit too many
      continue;
    }
    if (bits < kMantissaBits && shift < -kMinExponent && t != 0) {
      ++shift;  // one bit too few, and the exponent can still go down
      continue;
    }
    if (t == 0 && shift < -kMinExponent) {
      ++shift;
      continue;
    }
    break;
  }
  // Round to nearest, ties to even.
  const int half = cmp(2 * rem, scaled_den);
  if (half > 0 || (half == 0 && mpz_odd_p(t.get_mpz_t()))) ++t;
  const double magnitude = std::ldexp(t.get_d(), static_cast<int>(-shift));
  return sign > 0 ? magnitude : -magnitude;
}

std::string RationalText(const mpq_class& value) {
  mpq_class canonical = value;
  canonical.canonicalize();
  return canonical.get_str();
}

}  // namespace tarnel
