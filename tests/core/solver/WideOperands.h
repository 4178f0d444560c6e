// Operand triples (x, f, y) for checking the wide x - f*y against long
// double. Besides plain random operands, most kinds aim at the cases where
// the roundings decide the result: products whose rounding to 64 bits is a
// tie or near one, sums that land on or next to a midpoint between doubles
// (where rounding twice differs from rounding once), cancellations where the
// result is only the product's low bits, and signed zeros. Every operand is
// 0 or of magnitude in [2^-400, 2^400], as the wide update requires.
#pragma once

#include <cmath>
#include <cstdint>

namespace tarnel::testing {

class WideOperands {
 public:
  static constexpr int kKinds = 8;

  explicit WideOperands(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  struct Triple {
    double X, F, Y;
  };

  // Eight triples of one kind, as the lanes of one register.
  void NextLanes(int kind, double* x, double* f, double* y) {
    for (int l = 0; l < 8; ++l) {
      const Triple t = Next(kind);
      x[l] = t.X;
      f[l] = t.F;
      y[l] = t.Y;
    }
  }

  Triple Next(int kind) {
    switch (kind) {
      case 0:
        return {Random(60), Random(60), Random(60)};
      case 1:
        return {Simple(), Simple(), Simple()};
      case 2:
        return TieProduct();
      case 3:
        return NearMidpoint();
      case 4:
        return Cancelling();
      case 5:
        return {Random(395), Random(190), Random(190)};
      case 6:
        return NearPowerOfTwo();
      default:
        return Zeros();
    }
  }

 private:
  uint64_t Bits() {
    // splitmix64: fast and good enough for test data.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int64_t Int(int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(Bits() % static_cast<uint64_t>(hi - lo + 1));
  }
  double Sign(double v) { return (Bits() & 1) ? -v : v; }

  // A random significand times 2^e, |e| <= spread.
  double Random(int spread) {
    const double m = 1.0 + static_cast<double>(Bits() >> 12) * 0x1p-52;
    return Sign(std::ldexp(m, static_cast<int>(Int(-spread, spread))));
  }

  // Small integers and fractions, as LP data and early tableaus hold.
  double Simple() {
    const double v = static_cast<double>(Int(-100, 100)) / static_cast<double>(Int(1, 7));
    return v == 0.0 ? Sign(0.0) : v;
  }

  // f*y = 2^e (1 + a 2^-k1 + b 2^-k2 + ab 2^-64) with k1 + k2 = 64, a and b odd:
  // 65 significant bits, so rounding the product to 64 bits is an exact tie;
  // an even a*b or a nudged y moves it next to one.
  Triple TieProduct() {
    const int k1 = static_cast<int>(Int(12, 52));
    const int k2 = 64 - k1;
    const double a = static_cast<double>(2 * Int(0, 511) + 1);
    const double b = static_cast<double>(2 * Int(0, 511) + 1 + ((Bits() & 7) == 0 ? 1 : 0));
    const int e1 = static_cast<int>(Int(-30, 30));
    const int e2 = static_cast<int>(Int(-30, 30));
    const double f = Sign(std::ldexp(1.0 + std::ldexp(a, -k1), e1));
    const double y = Sign(std::ldexp(1.0 + std::ldexp(b, -k2), e2));
    double x = 0.0;
    switch (Bits() % 4) {
      case 0:
        x = Random(60);
        break;
      case 1:  // same binade as the product: cancellation or carry
        x = Sign(std::ldexp(1.0 + static_cast<double>(Bits() >> 12) * 0x1p-52, e1 + e2));
        break;
      case 2:  // the product rounded to double: x - f*y cancels
        x = static_cast<double>(static_cast<long double>(f) * y);
        break;
      default:  // one or two ulps of the product's binade away from it
        x = std::ldexp(static_cast<double>(Int(-3, 3)), e1 + e2 - 52) + Random(2) * 0x1p-60;
        break;
    }
    return {x, f, y};
  }

  // x + f*y near the midpoint between x and its neighbour: f*y is about half
  // an ulp of x, off by gamma 2^-53 ulp(x), |gamma| from 0 (on the midpoint,
  // or within a 64-bit ulp of it) to 2^51 (clear of it).
  Triple NearMidpoint() {
    const double x = Random(60);
    int e = 0;
    std::frexp(x, &e);
    const double ulp = std::ldexp(1.0, e - 53);
    const double gamma =
        Sign(std::ldexp(1.0, static_cast<int>(Int(0, 51)))) + static_cast<double>(Int(-4096, 4096));
    const double half = ulp * (0x1p52 + gamma) * 0x1p-53;
    const int scale = static_cast<int>(Int(-3, 3));
    const double y = Sign(std::ldexp(1.0, scale));
    double f = Sign(half) * std::ldexp(1.0, -scale);
    if (Bits() & 1) f = -f;
    return {x, f, y};
  }

  // x is the product rounded to double or nudged by an ulp: x - f*y is
  // made of the product's low bits, as rounded to 64 bits.
  Triple Cancelling() {
    const double f = Random(40);
    const double y = Random(40);
    return CancellingProduct(f, y);
  }

  // x = f*y as the solver rounds it, then moved by up to two ulps.
  Triple CancellingProduct(double f, double y) {
    double x = static_cast<double>(static_cast<long double>(f) * y);
    const int64_t nudge = Int(-2, 2);
    for (int64_t i = 0; i < nudge; ++i) x = std::nextafter(x, INFINITY);
    for (int64_t i = 0; i > nudge; --i) x = std::nextafter(x, -INFINITY);
    return {x, f, y};
  }

  // Powers of two, where the spacing of doubles halves below: x = 2^e with
  // f*y near half the spacing on either side, or f*y just below 2^k (so its
  // rounding to 53 bits reaches 2^k) and x cancelling it.
  Triple NearPowerOfTwo() {
    const int e = static_cast<int>(Int(-60, 60));
    if (Bits() & 1) {
      const double x = Sign(std::ldexp(1.0, e));
      const bool below = Bits() & 1;
      const double half_gap = std::ldexp(1.0, below ? e - 54 : e - 53);
      const double gamma =
          Sign(std::ldexp(1.0, static_cast<int>(Int(0, 51)))) + static_cast<double>(Int(-64, 64));
      const double toward = (x > 0) == below ? -1.0 : 1.0;
      return {x, toward * half_gap * (0x1p52 + gamma) * 0x1p-52, 1.0};
    }
    const double f = Random(30);
    return CancellingProduct(f, std::ldexp(1.0 / f, e));
  }

  // Zeros of either sign in any position.
  Triple Zeros() {
    auto pick = [this] { return (Bits() % 3 == 0) ? Random(20) : Sign(0.0); };
    return {pick(), pick(), pick()};
  }

  uint64_t state_;
};

}  // namespace tarnel::testing
