/*
 * Checks the text that doubles and 32-bit integers turn into. Tables of values and texts go
 * through one helper, which calls NumberToText with a chosen decimal separator. Together they fix
 * the rules: at most 15 significant digits, no trailing zeros, plain notation from 0.0001 to below
 * 1E15 and scientific notation outside that range. The notation is chosen after rounding, so a
 * carry can change it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/text/NumberText.h"

namespace tarnel {
namespace {

struct TextCase {
  double Value;
  const char* Expected;
};

// Without a format the decimal symbol is the point. The failing value is added to the message
// because a whole table shares this one check.
void ExpectTexts(std::initializer_list<TextCase> cases, const NumberFormat& format = {}) {
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberToText(c.Value, format), c.Expected) << "value " << c.Value;
  }
}

// 0.1 + 0.2 is really 0.30000000000000004; the extra digit lies beyond the 15th and drops out.
// Negative zero loses its sign.
TEST(NumberToTextTest, DocumentedExamples) {
  ExpectTexts({
      {36, "36"},
      {0.5, "0.5"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {0.0001, "0.0001"},
      {0.00005, "5E-5"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {-2.5e-7, "-2.5E-7"},
      {-0.0, "0"},
      {0.0, "0"},
      {1e-5, "1E-5"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.1, "0.1"},
  });
}

// The exponent has neither a plus sign nor padding zeros. The smallest normal double shows only 14
// digits, because its 15th is a zero and is dropped.
TEST(NumberToTextTest, FixedAndScientificForms) {
  ExpectTexts({
      {1, "1"},
      {-1, "-1"},
      {100, "100"},
      {123000000000000.0, "123000000000000"},
      {12345.678, "12345.678"},
      {-12345.678, "-12345.678"},
      {0.001, "0.001"},
      {0.00123, "0.00123"},
      {0.000999, "0.000999"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E15"},
      {1e16, "1E16"},
      {-1e100, "-1E100"},
      {1e-100, "1E-100"},
      {9.99999999999999e-5, "9.99999999999999E-5"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {std::numeric_limits<double>::min(), "2.2250738585072E-308"},
  });
}

TEST(NumberToTextTest, RoundingCarriesAcrossDigitsAndExponentBoundaries) {
  ExpectTexts({
      // 0.00009999999999999999 rounds to 1 at 15 digits: E rises to -3, fixed.
      {0.00009999999999999999, "0.0001"},
      // 999999999999999.875 carries into 10^15 and so turns scientific.
      {999999999999999.9, "1E15"},
      {9.99999999999999999e14, "1E15"},
      {-999999999999999.9, "-1E15"},
      // 99999999999999.984375 carries to 10^14, still fixed.
      {99999999999999.99, "100000000000000"},
      {0.99999999999999994, "1"},
      {1.9999999999999998, "2"},
      {9.9999999999999995e-5, "0.0001"},
      // A carry that stops inside the digits.
      {1.2999999999999999, "1.3"},
  });
}

// The tie separates two rounding rules: half-to-even would keep the even 225179981368524, while
// the text must end in 525.
TEST(NumberToTextTest, SixteenthDigitFiveRoundsAwayFromZero) {
  // 225179981368524.5 is exact in binary: a true tie at the 16th digit.
  ExpectTexts({
      {225179981368524.5, "225179981368525"},
      {-225179981368524.5, "-225179981368525"},
      {0.5000000000000004, "0.5"},
  });
}

// The digits are rounded twice, first to 18 and then to 15. For the first value,
// 1.000000000000144995 becomes 1.00000000000014500 and then 1.00000000000015; rounding the exact
// value once would end in 14.
TEST(NumberToTextTest, RoundsFromEighteenDigitsNotFromExactValue) {
  // Each value lies just below a 5 in the 16th digit (exactly
  // 1.000000000000144995127..., 2.000000000000694999613...,
  // 0.3000000000001254996107..., 7.000000000035464995089...e-5), but its 18
  // digits end in "500", so the 15-digit text rounds up.
  ExpectTexts({
      {1.000000000000145, "1.00000000000015"},
      {-2.000000000000695, "-2.0000000000007"},
      {0.3000000000001255, "0.300000000000126"},
      {7.000000000035465e-05, "7.00000000003547E-5"},
  });
}

// The sign of a NaN is printed, so copysign sets it explicitly instead of relying on the one
// quiet_NaN happens to have.
TEST(NumberToTextTest, InfinitiesAndNaNs) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ExpectTexts({
      {inf, "INF"},
      {-inf, "-INF"},
      {std::copysign(nan, 1.0), "NAN"},
      {std::copysign(nan, -1.0), "-NAN"},
  });
}

// Only the decimal symbol changes; there is no digit grouping. The separator is a string, as it
// can take more than one byte in UTF-8.
TEST(NumberToTextTest, UsesTheGivenDecimalSeparator) {
  ExpectTexts({{0.5, "0,5"}, {-1.5e20, "-1,5E20"}, {12.25, "12,25"}, {36, "36"}, {1e-5, "1E-5"}},
              NumberFormat{","});
  ExpectTexts({{0.0005, "0٫0005"}}, NumberFormat{"٫"});
  // No separator from the locale means the point.
  ExpectTexts({{2.5, "2.5"}}, NumberFormat{""});
}

TEST(IntegerTextTest, PlainDecimal) {
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(42), "42");
  EXPECT_EQ(IntegerText(-5), "-5");
  EXPECT_EQ(IntegerText(std::numeric_limits<int32_t>::max()), "2147483647");
  // The smallest value has no positive counterpart in 32 bits, so it cannot be written by negating
  // it first.
  EXPECT_EQ(IntegerText(std::numeric_limits<int32_t>::min()), "-2147483648");
}

}  // namespace
}  // namespace tarnel
