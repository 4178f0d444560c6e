// Exact numbers for the rational side of the program: how a stored double
// becomes a rational, and how a rational goes back to the nearest double.
//
// A double in the model came from a decimal text the user typed (or from a
// file written from one). Its exact binary value carries the rounding of that
// conversion (0.1 is 3602879701896397/36028797018963968), so the exact side
// takes each double as the shortest decimal text that reads back to it:
// 0.1 becomes 1/10 and 0.333333333333333 exactly that decimal, i.e. the data
// as the user typed them.
#pragma once

#include <gmpxx.h>

#include <string>

namespace tarnel {

// The rational value of the shortest decimal text that reads back to value
// (round trip to nearest). -0.0 gives 0. value must be finite.
[[nodiscard]] mpq_class ExactFromDouble(double value);

// The double nearest to value, ties to even (mpq_get_d truncates, so it is
// not used). Beyond the double range the result is +-infinity; below half
// the smallest subnormal it is a zero of value's sign.
[[nodiscard]] double NearestDouble(const mpq_class& value);

// "p/q" in lowest terms, or "p" for an integer; "-" for negative values.
[[nodiscard]] std::string RationalText(const mpq_class& value);

}  // namespace tarnel
