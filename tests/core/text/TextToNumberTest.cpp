/*
 * Checks how text is read into a long double, and from there into a double. TextToNumber takes the
 * text with an optional decimal separator and throws ConversionError if it breaks the grammar or
 * is too large; values that are too small become 0. TextToDouble rounds that extended result once
 * more and has its own overflow limit. The expected values need a long double with a 64-bit
 * significand and an exponent range up to about 1E4932.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "core/text/NumberText.h"

namespace tarnel {
namespace {

struct ReadCase {
  const char* Text;
  long double Expected;
};

// Digits may be missing on either side of the point, or on both, and after the E: "." is 0 and
// "1E" is 1. Leading zeros of the exponent do not count towards its length.
TEST(TextToNumberTest, AcceptsTheGrammar) {
  const ReadCase cases[] = {
      {" 2.5", 2.5L},
      {"2.5 ", 2.5L},
      {"   -1.25e-2   ", -0.0125L},
      {"+5", 5.0L},
      {"1e3", 1000.0L},
      {"1E+2", 100.0L},
      {"1E", 1.0L},
      {"1e-", 1.0L},
      {"1E ", 1.0L},
      {".", 0.0L},
      {"5.", 5.0L},
      {".5", 0.5L},
      {".E5", 0.0L},
      {"007.50", 7.5L},
      {"1E500", 1e500L},
      {"1E0500", 1e500L},
      {"1E00000000000000000001", 10.0L},
      {"1e-500", 1e-500L},
      {"1E4932", 1e4932L},
      // Too small even for the extended format: reads as 0.
      {"1E-4999", 0.0L},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(TextToNumber(c.Text), c.Expected) << '"' << c.Text << '"';
  }
}

TEST(TextToNumberTest, KeepsSixtyFourSignificantBits) {
  // Exact with a 64-bit significand, not with a 53-bit one.
  EXPECT_EQ(TextToNumber("12345678901234567890"), 12345678901234567890.0L);
  EXPECT_EQ(TextToNumber("0.1"), 0.1L);
  // Shows that the value did not pass through a double on its way, which would have lost the lower
  // bits.
  EXPECT_NE(TextToNumber("0.1"), static_cast<long double>(0.1));
  // Correctly rounded however long the digit string is.
  EXPECT_EQ(TextToNumber("0." + std::string(400, '0') + "1E401"), 1.0L);
  // 600 nines scaled down is 1 - 10^-600, far closer to 1 than to the next lower extended value.
  EXPECT_EQ(TextToNumber(std::string(600, '9') + "E-600"), 1.0L);
}

// Comparing with 0 cannot tell -0 from 0, so the sign bit is checked separately.
TEST(TextToNumberTest, SignIsAppliedByNegation) {
  for (const char* text : {"-0", "-.", " -0.000", "-0E5"}) {
    const long double value = TextToNumber(text);
    EXPECT_EQ(value, 0.0L) << text;
    EXPECT_TRUE(std::signbit(value)) << text;
  }
  EXPECT_FALSE(std::signbit(TextToNumber("0")));
  EXPECT_FALSE(std::signbit(TextToNumber("+0")));
}

// A mantissa needs at least a digit or a point, so "E5" fails although ".E5" is 0. Only blanks may
// surround the number, not tabs or line feeds.
TEST(TextToNumberTest, RejectsEverythingElse) {
  const char* const texts[] = {
      "",      " ",     "+",     "-",      "E5",     "e",       "+E1",    "2,5",          "1 2",
      "\t1",   "1\t",   "1\n",   "0x10",   "$10",    "INF",     "NAN",    "inf",          "1,000",
      "1.2.3", "1e5.5", "1E++5", "--1",    "+-1",    "- 1",     "1e3x",   "1x",           "1E 5",
      "1 E5",  "1D5",   "１",    "1E5000", "0E5000", "1E-5000", "1E5001", "1E0000005000",
  };
  for (const char* text : texts) {
    EXPECT_THROW((void)TextToNumber(text), ConversionError) << '"' << text << '"';
  }
}

// Digits are taken while the exponent is below 500, and any left over make the text invalid. So
// 1E4932 is read whole (493, then 2), but in 1E5000 the last 0 is left over.
TEST(TextToNumberTest, ExponentTakesDigitsUntilItReachesFiveHundred) {
  // 499 has not reached 500, so one more digit is taken (and then overflows
  // the extended range, or underflows it).
  EXPECT_THROW((void)TextToNumber("1E4990"), ConversionError);
  EXPECT_EQ(TextToNumber("1E-4990"), 0.0L);
  // Reading stops at 4990 and the final 1 is left over, so this is an error and not a tiny value
  // read as 0.
  EXPECT_THROW((void)TextToNumber("1E-49901"), ConversionError);
  EXPECT_EQ(TextToNumber("0.001E502"), 1e499L);
}

// The largest extended value is about 1.19E4932, so 1.1E4932 still fits and 1.2E4932 does not.
TEST(TextToNumberTest, RejectsValuesBeyondTheExtendedRange) {
  EXPECT_THROW((void)TextToNumber("1E4933"), ConversionError);
  EXPECT_THROW((void)TextToNumber("-1.2E4932"), ConversionError);
  EXPECT_EQ(TextToNumber("-1.1E4932"), -1.1e4932L);
}

TEST(TextToNumberTest, UsesTheGivenDecimalSeparator) {
  const NumberFormat comma{","};
  EXPECT_EQ(TextToNumber("2,5", comma), 2.5L);
  EXPECT_EQ(TextToNumber(" -,5e1 ", comma), -5.0L);
  EXPECT_EQ(TextToNumber(",", comma), 0.0L);
  // The given separator replaces the point; it is not accepted next to it.
  EXPECT_THROW((void)TextToNumber("2.5", comma), ConversionError);
  EXPECT_THROW((void)TextToNumber("1,000,5", comma), ConversionError);

  const NumberFormat wide{"٫"};
  EXPECT_EQ(TextToNumber("2٫25", wide), 2.25L);
  // The first byte of the two-byte separator alone must not pass for the whole.
  EXPECT_THROW((void)TextToNumber("2\xd9", wide), ConversionError);
}

TEST(TextToDoubleTest, RoundsTheExtendedValueToDouble) {
  EXPECT_EQ(TextToDouble("0.1"), 0.1);
  EXPECT_EQ(TextToDouble(" 36 "), 36.0);
  EXPECT_TRUE(std::signbit(TextToDouble("-0")));
  EXPECT_EQ(TextToDouble("1.7976931348623158e308"), std::numeric_limits<double>::max());
  EXPECT_EQ(TextToDouble("-1.7976931348623158e308"), -std::numeric_limits<double>::max());
  EXPECT_EQ(TextToDouble("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());
  // Less than half of the smallest double, about 4.94e-324, so it rounds down to 0.
  EXPECT_EQ(TextToDouble("2e-324"), 0.0);
  EXPECT_EQ(TextToDouble("1E-400"), 0.0);
  // 1 + 2^-53 + 2^-80 is just above the midpoint of 1 and its successor, but
  // the extended value is the midpoint itself, which then rounds to even.
  const char* above_midpoint =
      "1.00000000000000011102230328969626659539084168049072331996285356581211090087890625";
  // Near 1 the extended format has steps of 2^-63, so the 2^-80 part is lost in the first
  // rounding. Rounding the text straight to a double would have given the next value above 1.
  EXPECT_EQ(TextToNumber(above_midpoint), 1.0L + std::ldexp(1.0L, -53));
  EXPECT_EQ(TextToDouble(above_midpoint), 1.0);
}

// 1.7976931348623159e308 lies past the midpoint above the largest double and would round to
// infinity, while the same number ending in 8 still rounds down to that largest double.
TEST(TextToDoubleTest, RejectsValuesThatWouldOverflowDouble) {
  for (const char* text : {"1E400", "-1E309", "1.7976931348623159e308", "1E5000", "abc"}) {
    EXPECT_THROW((void)TextToDouble(text), ConversionError) << text;
  }
}

TEST(TextToDoubleTest, LeavesNoFloatingPointFlagsBehind) {
  // Flags raised by earlier code would spoil the check at the end.
  std::feclearexcept(FE_ALL_EXCEPT);
  (void)TextToDouble("1E-400");
  (void)TextToDouble("0.1");
  (void)TextToNumber("1E-4999");
  // The calls that throw must restore the flags as well, not only those that return.
  EXPECT_THROW((void)TextToNumber("1E4933"), ConversionError);
  EXPECT_THROW((void)TextToDouble("1E400"), ConversionError);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

  // Flags the caller had raised survive.
  std::feraiseexcept(FE_DIVBYZERO);
  (void)TextToDouble("1E-400");
  // Exactly the caller's flag: it is not cleared, and no underflow or inexact flag is added to it.
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
  // The flags belong to the thread, so they are cleared for the tests that run after this one.
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace tarnel
