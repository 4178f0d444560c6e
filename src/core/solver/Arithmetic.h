// The solver's arithmetic: each operation (or a product with the add or
// subtract that follows it) is evaluated with a 64-bit significand and the
// result rounded to double when stored. The casts below are the stores; the
// x87 unit evaluates long double with a 64-bit significand, and there is no
// fused multiply-add on it, so the compiler cannot merge the two roundings.
#pragma once

namespace tarnel::arith {

// s + a*b: product rounded to 64 bits, sum rounded to 64 bits, then to double.
[[nodiscard]] inline double MulAdd(double s, double a, double b) {
  return static_cast<double>(static_cast<long double>(s) +
                             static_cast<long double>(a) * static_cast<long double>(b));
}

// x - f*y, rounded the same way.
[[nodiscard]] inline double MulSub(double x, double f, double y) {
  return static_cast<double>(static_cast<long double>(x) -
                             static_cast<long double>(f) * static_cast<long double>(y));
}

[[nodiscard]] inline double Sub(double a, double b) {
  return static_cast<double>(static_cast<long double>(a) - static_cast<long double>(b));
}

[[nodiscard]] inline double Div(double a, double b) {
  return static_cast<double>(static_cast<long double>(a) / static_cast<long double>(b));
}

}  // namespace tarnel::arith
