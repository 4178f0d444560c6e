/*
 * Checks which texts TextToInteger reads as a 32-bit integer and that it throws ConversionError
 * for the rest.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/text/NumberText.h"

namespace tarnel {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Hexadecimal digits fill the 32-bit pattern, so $FFFFFFFF is -1. A minus sign is applied
// afterwards and wraps: -$FFFFFFFF is 1, and -$80000000 stays the smallest value.
TEST(TextToIntegerTest, AcceptsDecimalAndHexadecimal) {
  const struct {
    const char* Text;
    int32_t Expected;
  } cases[] = {
      {"7", 7},
      {" 7", 7},
      {"   -12", -12},
      {"+7", 7},
      {"-0", 0},
      {"0", 0},
      {"00012", 12},
      {"000000000000000000000012", 12},
      {"2147483647", kMax},
      {"-2147483648", kMin},
      {"$10", 16},
      {"0x1F", 31},
      {"0X1f", 31},
      {"x10", 16},
      {"X10", 16},
      {"$ff", 255},
      {"$7FFFFFFF", kMax},
      {"$FFFFFFFF", -1},
      {"$80000000", kMin},
      {"-$FFFFFFFF", 1},
      {"-$80000000", kMin},
      {"-0x10", -16},
      {"+$00000001", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToInteger(c.Text), c.Expected) << '"' << c.Text << '"';
  }
}

// Blanks may only lead, and a sign must come before the hexadecimal prefix. Decimal numbers must
// fit the signed range, while hexadecimal ones may use all 32 bits.
TEST(TextToIntegerTest, RejectsEverythingElse) {
  const char* const texts[] = {
      "",     " ",          "+",           "-",           "7 ",  "\t7",   "2.5",
      "1e3",  "2147483648", "-2147483649", "99999999999", "+-7", "- 7",   "7a",
      "$",    "0x",         "x",           "$100000000",  "$G",  "$-1",   "0x-1",
      "0x+1", "$ 1",        "00x5",        "1,000",       "１",  "0x1F ", "$FFFFFFFF\n",
  };
  for (const char* text : texts) {
    EXPECT_THROW((void)TextToInteger(text), ConversionError) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace tarnel
