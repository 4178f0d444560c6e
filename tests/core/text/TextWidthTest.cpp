#include <gtest/gtest.h>

#include "core/text/TextWidth.h"

namespace tarnel {
namespace {

TEST(TextWidthTest, CountsLikeTheDoubleByteCodePage) {
  EXPECT_EQ(TextWidth(""), 0);
  EXPECT_EQ(TextWidth("abc"), 3);
  EXPECT_EQ(TextWidth("无约束"), 6);
  EXPECT_EQ(TextWidth("，"), 2);
  EXPECT_EQ(TextWidth("X1，X2>=0"), 9);
  EXPECT_EQ(TextWidth("数学模型：MaxZ="), 15);
  EXPECT_EQ(TextWidth("é"), 2);
  EXPECT_EQ(TextWidth("😀"), 2);
}

TEST(TextWidthTest, MalformedBytesCountAsReplacementCharacters) {
  EXPECT_EQ(TextWidth("\xff"), 2);
  EXPECT_EQ(TextWidth("a\x80z"), 4);
  // A cut sequence: its lead and its one continuation byte stand alone.
  EXPECT_EQ(TextWidth("\xe4\xb8"), 4);
  EXPECT_EQ(TextWidth("\xe4\xb8\xad"), 2);
}

}  // namespace
}  // namespace tarnel
