#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "core/exact/ExactNumber.h"

namespace tarnel {
namespace {

struct DecimalCase {
  double Value;
  const char* Exact;
};

TEST(ExactNumberTest, DoubleIsTakenAsItsShortestDecimal) {
  const DecimalCase cases[] = {
      {.Value = 0.1, .Exact = "1/10"},
      {.Value = -0.1, .Exact = "-1/10"},
      {.Value = 0.333333333333333, .Exact = "333333333333333/1000000000000000"},
      {.Value = 1.0 / 3.0, .Exact = "3333333333333333/10000000000000000"},
      {.Value = 2.5, .Exact = "5/2"},
      {.Value = 1e22, .Exact = "10000000000000000000000"},
      {.Value = 1.5e-7, .Exact = "3/20000000"},
      {.Value = -0.0, .Exact = "0"},
      {.Value = 123456789.0, .Exact = "123456789"},
  };
  for (const DecimalCase& c : cases) {
    EXPECT_EQ(RationalText(ExactFromDouble(c.Value)), c.Exact) << c.Value;
  }
  // The smallest subnormal reads as 5e-324.
  mpz_class ten_power;
  mpz_ui_pow_ui(ten_power.get_mpz_t(), 10, 324);
  mpq_class smallest(mpz_class(5), ten_power);
  smallest.canonicalize();
  EXPECT_EQ(ExactFromDouble(5e-324), smallest);
}

TEST(ExactNumberTest, NearestDoubleRoundsToNearestTiesToEven) {
  // 1 + 2^-53 lies exactly between 1 and the next double: even wins (1).
  mpq_class tie(1);
  tie += mpq_class(1, 1) / mpq_class(mpz_class(1) << 53);
  EXPECT_EQ(NearestDouble(tie), 1.0);
  // Just above the tie rounds up; mpq_get_d would truncate to 1.
  mpq_class above = tie + mpq_class(1) / mpq_class(mpz_class(1) << 80);
  EXPECT_EQ(NearestDouble(above), std::nextafter(1.0, 2.0));
  EXPECT_EQ(NearestDouble(-above), -std::nextafter(1.0, 2.0));
  // 1/3 rounds up in its last bit where truncation would not.
  EXPECT_EQ(NearestDouble(mpq_class(1, 3)), 1.0 / 3.0);
  EXPECT_EQ(NearestDouble(mpq_class(2, 3)), 2.0 / 3.0);
  EXPECT_EQ(NearestDouble(mpq_class(0)), 0.0);
}

TEST(ExactNumberTest, NearestDoubleAtTheEdgesOfTheRange) {
  const double max = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  EXPECT_EQ(NearestDouble(mpq_class(mpz_class(1) << 1024)),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(NearestDouble(-mpq_class(mpz_class(1) << 1100)),
            -std::numeric_limits<double>::infinity());
  mpq_class exact_max;
  mpq_set_d(exact_max.get_mpq_t(), max);
  EXPECT_EQ(NearestDouble(exact_max), max);
  mpq_class exact_tiny;
  mpq_set_d(exact_tiny.get_mpq_t(), tiny);
  EXPECT_EQ(NearestDouble(exact_tiny), tiny);
  EXPECT_EQ(NearestDouble(exact_tiny * 3 / 2), 2 * tiny);  // tie: even is 2
  EXPECT_EQ(NearestDouble(exact_tiny / 2), 0.0);           // tie: even is 0
  EXPECT_EQ(NearestDouble(exact_tiny * 3 / 4), tiny);
  EXPECT_TRUE(std::signbit(NearestDouble(-exact_tiny / 4)));
}

TEST(ExactNumberTest, RoundTripsOfRandomDoubles) {
  std::mt19937_64 random(17);
  for (int k = 0; k < 20000; ++k) {
    double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    // The shortest decimal reads back to the same double.
    EXPECT_EQ(NearestDouble(ExactFromDouble(value)), value) << value;
    // The exact binary value of a double is itself.
    mpq_class exact;
    mpq_set_d(exact.get_mpq_t(), value);
    EXPECT_EQ(NearestDouble(exact), value) << value;
  }
}

}  // namespace
}  // namespace tarnel
