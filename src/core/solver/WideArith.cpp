#include "core/solver/WideArith.h"

#include <immintrin.h>

#include <bit>
#include <cmath>

#include "core/solver/Arithmetic.h"

// How one lane computes F = round53(round64(a + round64(u*v))), the x87
// result, with double operations only. With every operand 0 or of magnitude
// in [2^-400, 2^400], no step below overflows or underflows.
//
// 1. ph = RN(u*v) and pl = fma(u, v, -ph) give u*v = ph + pl exactly.
// 2. round64(u*v) = ph + q, q being pl rounded to a multiple of
//    g = 2^(E-63), E the exponent of u*v (taken from u*v rounded toward zero,
//    which never reaches the next power of two). Adding and subtracting
//    C = 1.5 * 2^(E-11), whose ulp is g, rounds pl to that grid, ties to
//    even, and the parity of the multiple is the parity of the 64-bit
//    significand because ph is a multiple of 2g.
// 3. TwoSum: a + ph = s + t exactly. Then w = RN(t + q), off by at most
//    2^-53 |w|; hi = RN(s + w) and lo = s + w - hi (exact when
//    exponent(s) >= exponent(w)). So X = a + round64(u*v) = hi + lo + err.
// 4. If |lo| + 2^-52 |w| < 2^E'(2^-53 - 2^-64 - 2^-70), E' the exponent of
//    hi (one less when hi is a power of two, where the gap below halves),
//    then |X - hi| < 2^(E'-53) - 2^(E-64), and rounding X to 64 bits moves it
//    by at most 2^(E-64) (E the exponent of hi; X is in hi's binade or the
//    one below), so round64(X) lies strictly inside hi's rounding interval
//    and F = hi. 2^-70 covers the rounding of the test's own sum. When
//    exponent(s) < exponent(w) the test fails by itself, since then
//    2^-52 |w| exceeds the bound.
// 5. s = 0 means a + ph = 0, so X = q exactly, a number of at most 12 bits,
//    and F = hi = q. A zero result takes the sign the x87 unit gives an
//    exact zero sum: s's sign when s = 0 (-0 only for -0 + -0), +0 when the
//    terms cancel.
// Lanes failing 4 and 5 (near a rounding boundary: about 1 in 1000) are
// recomputed with long double by the caller.
//
// The steps above cost about thirty vector operations a lane group. Most
// lanes are settled sooner, from the fused r = RN(a + u*v) alone:
//
// 6. With X = a + u*v exact, the x87 result is round53(Y) with
//    |Y - X| <= 2^-64 (|u*v| + |a + round64(u*v)|) <= 2^-64 (1 + 2^-51) S,
//    S = |ph| + |r|. So F = r when |X - r| + 2^-64 (1 + 2^-51) S is below
//    half the smaller gap next to r, 2^(E'-53) with E' as in 4 (taken from
//    r): then Y lies strictly between the two midpoints around r.
// 7. X - r = d + e + pl, with a + ph = s + e (TwoSum) and d = s - r. The
//    computed rho = RN(RN(d + e) + pl) is off by at most 2^-103 S (d is
//    exact or off by 2^-53 |d|, and |d| is a few ulps of s, ph and r), so
//    the test |rho| + K S < 2^(E'-53) (1 - 2^-40), K = 2^-64 (1 + 2^-30),
//    covers the rounding of its own three operations too.
// 8. r = 0 means X = 0: u*v = -a is a double, the x87 sum is an exact zero
//    and takes the sign the fused operation gives it.
// Lanes this misses (cancellation, where |u*v| is 2^11 times |r| or more,
// and lanes within 2^-11 ulp of a midpoint) take steps 1 to 5.

namespace tarnel::wide {
namespace {

#define TARNEL_WIDE __attribute__((target("avx512f,avx512dq,fma")))

struct Lanes {
  __m512d F;
  __mmask8 Ok;
};

TARNEL_WIDE inline Lanes AddProduct(__m512d a, __m512d u, __m512d v) {
  const __m512d exponent = _mm512_castsi512_pd(_mm512_set1_epi64(0x7FF0000000000000LL));
  const __m512d magnitude = _mm512_castsi512_pd(_mm512_set1_epi64(0x7FFFFFFFFFFFFFFFLL));
  const __m512d grid_scale = _mm512_set1_pd(1.5 * 0x1p-11);
  const __m512d bound_scale = _mm512_set1_pd(0x1p-53 - 0x1p-64 - 0x1p-70);
  const __m512d just_below_one = _mm512_set1_pd(1.0 - 0x1p-53);
  const __m512d error_scale = _mm512_set1_pd(0x1p-52);
  const __m512d zero = _mm512_setzero_pd();
  constexpr int kTowardZero = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;

  const __m512d ph = _mm512_mul_pd(u, v);
  const __m512d pl = _mm512_fmsub_pd(u, v, ph);
  const __m512d product_rz = _mm512_mul_round_pd(u, v, kTowardZero);
  const __m512d c = _mm512_mul_pd(_mm512_and_pd(product_rz, exponent), grid_scale);
  const __m512d q = _mm512_sub_pd(_mm512_add_pd(pl, c), c);

  const __m512d s = _mm512_add_pd(a, ph);
  const __m512d bb = _mm512_sub_pd(s, a);
  const __m512d t = _mm512_add_pd(_mm512_sub_pd(a, _mm512_sub_pd(s, bb)), _mm512_sub_pd(ph, bb));
  const __m512d w = _mm512_add_pd(t, q);
  const __m512d hi = _mm512_add_pd(s, w);
  const __m512d lo = _mm512_sub_pd(w, _mm512_sub_pd(hi, s));

  const __m512d below_hi = _mm512_mul_round_pd(hi, just_below_one, kTowardZero);
  const __m512d bound = _mm512_mul_pd(_mm512_and_pd(below_hi, exponent), bound_scale);
  const __m512d error =
      _mm512_fmadd_pd(_mm512_and_pd(w, magnitude), error_scale, _mm512_and_pd(lo, magnitude));
  const __mmask8 s_zero = _mm512_cmp_pd_mask(s, zero, _CMP_EQ_OQ);
  const __mmask8 hi_zero = _mm512_cmp_pd_mask(hi, zero, _CMP_EQ_OQ);
  const __mmask8 ok = _mm512_cmp_pd_mask(error, bound, _CMP_LT_OQ) | s_zero;
  return {_mm512_mask_mov_pd(hi, s_zero & hi_zero, s), ok};
}

// Steps 6 to 8: F = RN(a + u*v) in the lanes of Ok.
TARNEL_WIDE inline Lanes FusedProduct(__m512d a, __m512d u, __m512d v) {
  const __m512d exponent = _mm512_castsi512_pd(_mm512_set1_epi64(0x7FF0000000000000LL));
  const __m512d magnitude = _mm512_castsi512_pd(_mm512_set1_epi64(0x7FFFFFFFFFFFFFFFLL));
  const __m512d just_below_one = _mm512_set1_pd(1.0 - 0x1p-53);
  const __m512d half_gap = _mm512_set1_pd(0x1p-53 * (1.0 - 0x1p-40));
  const __m512d size_scale = _mm512_set1_pd(0x1p-64 * (1.0 + 0x1p-30));
  const __m512d zero = _mm512_setzero_pd();
  constexpr int kTowardZero = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;

  const __m512d ph = _mm512_mul_pd(u, v);
  const __m512d pl = _mm512_fmsub_pd(u, v, ph);
  const __m512d r = _mm512_fmadd_pd(u, v, a);

  const __m512d s = _mm512_add_pd(a, ph);
  const __m512d bb = _mm512_sub_pd(s, a);
  const __m512d e = _mm512_add_pd(_mm512_sub_pd(a, _mm512_sub_pd(s, bb)), _mm512_sub_pd(ph, bb));
  const __m512d rho = _mm512_add_pd(_mm512_add_pd(_mm512_sub_pd(s, r), e), pl);

  const __m512d size = _mm512_add_pd(_mm512_and_pd(ph, magnitude), _mm512_and_pd(r, magnitude));
  const __m512d error = _mm512_fmadd_pd(size, size_scale, _mm512_and_pd(rho, magnitude));
  const __m512d below_r = _mm512_mul_round_pd(r, just_below_one, kTowardZero);
  const __m512d bound = _mm512_mul_pd(_mm512_and_pd(below_r, exponent), half_gap);
  const __mmask8 ok =
      _mm512_cmp_pd_mask(error, bound, _CMP_LT_OQ) | _mm512_cmp_pd_mask(r, zero, _CMP_EQ_OQ);
  return {r, ok};
}

// Steps 6 to 8 first, then 1 to 5 for the lanes of wanted they leave open.
TARNEL_WIDE inline Lanes SettledLanes(__m512d a, __m512d u, __m512d v, __mmask8 wanted) {
  Lanes r = FusedProduct(a, u, v);
  if (__builtin_expect(static_cast<__mmask8>(wanted & ~r.Ok) != 0, 0)) {
    const Lanes exact = AddProduct(a, u, v);
    r.F = _mm512_mask_mov_pd(exact.F, r.Ok, r.F);
    r.Ok |= exact.Ok;
  }
  return r;
}

// Magnitude bits shifted left by one: 0 for zeros, ordered like |x|.
constexpr uint64_t kLowKey = (static_cast<uint64_t>(1023 - 400) << 53) - 1;
constexpr uint64_t kHighKey = static_cast<uint64_t>(1023 + 400) << 53;
static_assert(kLowKey == (std::bit_cast<uint64_t>(kSafeLow) << 1) - 1);
static_assert(kHighKey == std::bit_cast<uint64_t>(kSafeHigh) << 1);

// Tracks the smallest non-zero and the largest magnitude seen.
struct RangeTracker {
  __m512i Low;
  __m512i High;
};

TARNEL_WIDE inline RangeTracker StartRange() {
  return {_mm512_set1_epi64(-1), _mm512_setzero_si512()};
}

TARNEL_WIDE inline void Track(RangeTracker& r, __mmask8 lanes, __m512d x) {
  const __m512i key = _mm512_slli_epi64(_mm512_castpd_si512(x), 1);
  // A zero's key minus one wraps to the largest value and never lowers Low.
  const __m512i low_key = _mm512_sub_epi64(key, _mm512_set1_epi64(1));
  r.Low = _mm512_mask_min_epu64(r.Low, lanes, r.Low, low_key);
  r.High = _mm512_mask_max_epu64(r.High, lanes, r.High, key);
}

TARNEL_WIDE inline bool RangeIsSafe(const RangeTracker& r) {
  return _mm512_reduce_min_epu64(r.Low) >= kLowKey && _mm512_reduce_max_epu64(r.High) <= kHighKey;
}

TARNEL_WIDE inline __mmask8 LanesFrom(int32_t h, int32_t n) {
  const int32_t left = n - h;
  return left >= 8 ? static_cast<__mmask8>(0xFF) : static_cast<__mmask8>((1u << left) - 1);
}

TARNEL_WIDE bool WideInSafeRange(const double* x, int32_t n) {
  RangeTracker range = StartRange();
  for (int32_t h = 0; h < n; h += 8) {
    const __mmask8 lanes = LanesFrom(h, n);
    Track(range, lanes, _mm512_maskz_loadu_pd(lanes, x + h));
  }
  return RangeIsSafe(range);
}

// Updates the lanes of x + h named by lanes; the rest of memory is untouched.
TARNEL_WIDE inline void UpdateLanes(double* x, const double* f, int32_t h, __mmask8 lanes,
                                    __m512d v, double y, RangeTracker& range) {
  const bool full = lanes == 0xFF;
  const __m512d a = full ? _mm512_loadu_pd(x + h) : _mm512_maskz_loadu_pd(lanes, x + h);
  const __m512d u = full ? _mm512_loadu_pd(f + h) : _mm512_maskz_loadu_pd(lanes, f + h);
  const Lanes r = SettledLanes(a, u, v, lanes);
  if (full) {
    _mm512_storeu_pd(x + h, r.F);
  } else {
    _mm512_mask_storeu_pd(x + h, lanes, r.F);
  }
  const auto redo = static_cast<__mmask8>(lanes & ~r.Ok);
  if (__builtin_expect(redo != 0, 0)) {
    double old[8];
    _mm512_storeu_pd(old, a);
    for (int l = 0; l < 8; ++l) {
      if ((redo >> l) & 1) x[h + l] = arith::MulSub(old[l], f[h + l], y);
    }
    Track(range, lanes, _mm512_maskz_loadu_pd(lanes, x + h));
  } else {
    Track(range, lanes, r.F);
  }
}

TARNEL_WIDE void UpdateSpan(double* x, const double* f, int32_t n, __m512d v, double y,
                            RangeTracker& range) {
  RangeTracker local = range;  // kept in registers through the loop
  int32_t h = 0;
  for (; h + 8 <= n; h += 8) UpdateLanes(x, f, h, 0xFF, v, y, local);
  if (h < n) UpdateLanes(x, f, h, LanesFrom(h, n), v, y, local);
  range = local;
}

TARNEL_WIDE bool WideMulSubRange(double* x, const double* f, int32_t n, int32_t skip, double y) {
  const __m512d v = _mm512_set1_pd(-y);
  RangeTracker range = StartRange();
  if (skip < 0 || skip >= n) {
    UpdateSpan(x, f, n, v, y, range);
  } else {
    UpdateSpan(x, f, skip, v, y, range);
    UpdateSpan(x + skip + 1, f + skip + 1, n - skip - 1, v, y, range);
  }
  return RangeIsSafe(range);
}

TARNEL_WIDE WideLanes WideMulSubLanes(const double* x, const double* f, const double* y) {
  const __m512d sign = _mm512_set1_pd(-0.0);
  const __m512d a = _mm512_loadu_pd(x);
  const __m512d u = _mm512_loadu_pd(f);
  const __m512d v = _mm512_xor_pd(_mm512_loadu_pd(y), sign);
  const Lanes r = SettledLanes(a, u, v, 0xFF);
  WideLanes out{};
  _mm512_storeu_pd(out.Out, r.F);
  out.Ok = r.Ok;
  out.FusedOk = FusedProduct(a, u, v).Ok;
  return out;
}

bool DetectAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
}

#undef TARNEL_WIDE

}  // namespace

bool Available() {
  static const bool available = DetectAvx512();
  return available;
}

bool InSafeRange(double x) {
  return x == 0.0 || (std::abs(x) >= kSafeLow && std::abs(x) <= kSafeHigh);
}

bool InSafeRange(const double* x, int32_t n) {
  if (Available()) return WideInSafeRange(x, n);
  for (int32_t h = 0; h < n; ++h) {
    if (!InSafeRange(x[h])) return false;
  }
  return true;
}

bool MulSubRange(double* x, const double* f, int32_t n, int32_t skip, double y) {
  return WideMulSubRange(x, f, n, skip, y);
}

WideLanes MulSubLanes(const double* x, const double* f, const double* y) {
  return WideMulSubLanes(x, f, y);
}

}  // namespace tarnel::wide
