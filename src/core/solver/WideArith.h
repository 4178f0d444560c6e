// The column update x - f*y, eight entries at a time in AVX-512 registers,
// with the same bits as arith::MulSub (product rounded to a 64-bit
// significand, difference rounded to 64 bits, then to double).
//
// Double arithmetic rounds once, to 53 bits, so the kernel rebuilds the
// extended result from exact pieces (see WideArith.cpp for the maths) and
// keeps it only where it can prove that the three roundings of the x87 unit
// give the same double. A shorter test settles most lanes first: the fused
// multiply-add rounds once, and where the x87 roundings provably land on the
// same double, that is the result. About one entry in a thousand falls near
// a rounding boundary; those are recomputed one by one with long double.
//
// The proof needs operands of moderate size: every x, f and y must be 0 or
// of magnitude in [kSafeLow, kSafeHigh]. Callers check that with
// InSafeRange and take the long double loop otherwise.
#pragma once

#include <cstdint>

namespace tarnel::wide {

inline constexpr double kSafeLow = 0x1p-400;
inline constexpr double kSafeHigh = 0x1p400;

// Whether this processor and operating system run the AVX-512 kernels.
[[nodiscard]] bool Available();

// Whether every x[0..n) is 0 or of magnitude in [kSafeLow, kSafeHigh].
[[nodiscard]] bool InSafeRange(const double* x, int32_t n);
[[nodiscard]] bool InSafeRange(double x);

// x[h] = arith::MulSub(x[h], f[h], y) for every h in [0, n) but skip; pass
// skip = -1 to update every entry. Requires Available() and every operand in
// the safe range. Returns whether every updated entry is in the safe range.
bool MulSubRange(double* x, const double* f, int32_t n, int32_t skip, double y);

// The same for eight operand triples, for tests: out[l] is the wide result
// where ok has bit l set; lanes without it are left for the caller. FusedOk
// names the lanes settled by the short first test alone.
struct WideLanes {
  double Out[8];
  uint8_t Ok;
  uint8_t FusedOk;
};
[[nodiscard]] WideLanes MulSubLanes(const double* x, const double* f, const double* y);

}  // namespace tarnel::wide
