#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "WideOperands.h"
#include "core/solver/Arithmetic.h"
#include "core/solver/WideArith.h"

namespace tarnel {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class WideArithTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!wide::Available()) GTEST_SKIP() << "this processor lacks AVX-512";
  }
};

// Every lane the wide arithmetic keeps has the bits of long double; each kind
// of operand keeps many lanes (or the comparison would prove little) and the
// kinds built to sit on rounding boundaries send some back.
TEST_F(WideArithTest, KeptLanesMatchLongDouble) {
  constexpr int kRounds = 250000;  // 2 million lanes a kind
  for (int kind = 0; kind < testing::WideOperands::kKinds; ++kind) {
    testing::WideOperands operands(1000 + static_cast<uint64_t>(kind));
    int64_t kept = 0;
    int64_t fused = 0;
    int64_t mismatches = 0;
    for (int round = 0; round < kRounds; ++round) {
      double x[8], f[8], y[8];
      operands.NextLanes(kind, x, f, y);
      const wide::WideLanes out = wide::MulSubLanes(x, f, y);
      for (int l = 0; l < 8; ++l) {
        fused += (out.FusedOk >> l) & 1;
        if (!((out.Ok >> l) & 1)) continue;
        ++kept;
        const double expected = arith::MulSub(x[l], f[l], y[l]);
        if (!SameBits(out.Out[l], expected) && ++mismatches <= 5) {
          ADD_FAILURE() << std::hexfloat << "kind " << kind << ": " << x[l] << " - " << f[l]
                        << " * " << y[l] << " gave " << out.Out[l] << ", long double " << expected;
        }
      }
    }
    // Kinds 2, 3 and 6 are built to sit on rounding boundaries, kind 4 to
    // cancel: they keep fewer lanes.
    const bool on_boundaries = kind == 2 || kind == 3 || kind == 6;
    const double share = static_cast<double>(kept) / (8.0 * kRounds);
    EXPECT_EQ(mismatches, 0) << "kind " << kind;
    EXPECT_GT(share, on_boundaries ? 0.1 : kind == 4 ? 0.8 : 0.9) << "kind " << kind;
    if (on_boundaries) {
      EXPECT_LT(share, 0.999) << "kind " << kind;
    }
    // The short test settles nearly every plain lane by itself; it leaves
    // cancellations to the long one.
    const double fused_share = static_cast<double>(fused) / (8.0 * kRounds);
    if (kind == 0 || kind == 5 || kind == 7) {
      EXPECT_GT(fused_share, 0.99) << "kind " << kind;
    }
  }
}

TEST_F(WideArithTest, SafeRangeBoundaries) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double Value;
    bool Safe;
  } cases[] = {
      {0.0, true},
      {-0.0, true},
      {wide::kSafeLow, true},
      {-wide::kSafeLow, true},
      {std::nextafter(wide::kSafeLow, 0.0), false},
      {wide::kSafeHigh, true},
      {-wide::kSafeHigh, true},
      {std::nextafter(wide::kSafeHigh, inf), false},
      {1.0, true},
      {std::numeric_limits<double>::denorm_min(), false},
      {inf, false},
      {-inf, false},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(wide::InSafeRange(c.Value), c.Safe);
    // The same value among safe ones, in a full block and in the tail.
    for (int32_t length : {1, 8, 13}) {
      for (int32_t at = 0; at < length; at += 4) {
        std::vector<double> v(static_cast<size_t>(length), 3.5);
        v[static_cast<size_t>(at)] = c.Value;
        EXPECT_EQ(wide::InSafeRange(v.data(), length), c.Safe) << length << " " << at;
      }
    }
  }
}

// The column update touches exactly the entries it should, the tail and both
// sides of the skipped row included, and reports whether its results are safe.
TEST_F(WideArithTest, ColumnUpdateMatchesEntryByEntry) {
  testing::WideOperands operands(77);
  for (int32_t n : {0, 1, 7, 8, 9, 16, 17, 100}) {
    for (int32_t skip : {-1, 0, n / 2, n - 1}) {
      if (skip >= n) continue;
      std::vector<double> x(static_cast<size_t>(n) + 8, 42.0);
      std::vector<double> f(x.size(), 0.0);
      const double y = 0.75;
      for (int32_t h = 0; h < n; ++h) {
        const auto t = operands.Next(h % testing::WideOperands::kKinds);
        x[h] = t.X;
        f[h] = t.F;
      }
      std::vector<double> expected = x;
      for (int32_t h = 0; h < n; ++h) {
        if (h != skip) expected[h] = arith::MulSub(x[h], f[h], y);
      }
      bool expected_safe = true;
      for (int32_t h = 0; h < n; ++h)
        expected_safe = expected_safe && wide::InSafeRange(expected[h]);
      const bool safe = wide::MulSubRange(x.data(), f.data(), n, skip, y);
      SCOPED_TRACE(::testing::Message() << "n " << n << " skip " << skip);
      EXPECT_EQ(safe, expected_safe);
      for (size_t h = 0; h < x.size(); ++h) {
        ASSERT_TRUE(SameBits(x[h], expected[h])) << "entry " << h;
      }
    }
  }
}

TEST_F(WideArithTest, ColumnUpdateFlagsResultsOutsideTheSafeRange) {
  const struct {
    double X, F, Y;
    bool Safe;
  } cases[] = {
      {1.0, 1.0, 0.5, true},
      {0x1p400, -0x1p399, 1.0, false},       // 2^400 + 2^399
      {0x1p-399, 0x1p-400, 1.0, true},       // exactly 2^-400
      {0x1p-399, 0x1.8p-400, 1.0, false},    // 2^-401
      {0x1p-380, 0x1p-190, 0x1p-190, true},  // exactly 0
  };
  for (const auto& c : cases) {
    double x[3] = {c.X, 2.0, 3.0};
    const double f[3] = {c.F, 1.0, 1.0};
    const double expected = arith::MulSub(c.X, c.F, c.Y);
    EXPECT_EQ(wide::MulSubRange(x, f, 3, -1, c.Y), c.Safe) << std::hexfloat << c.X;
    EXPECT_TRUE(SameBits(x[0], expected)) << std::hexfloat << c.X;
  }
}

}  // namespace
}  // namespace tarnel
