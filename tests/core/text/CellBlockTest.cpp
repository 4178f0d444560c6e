// Clipboard blocks as spreadsheets write them, and the block we write back.
#include <gtest/gtest.h>

#include <ostream>

#include "core/text/CellBlock.h"

namespace tarnel {
namespace {

// One row of the parse table: the clipboard text and the block it must split into.
struct ParseCase {
  const char* Name;
  std::string Text;
  // Lets a comma split cells, but only where no tab does: with it set, "1,5\t2" is still the two
  // cells "1,5" and "2". False stands for a comma that is the decimal symbol.
  bool CommaSeparates;
  CellBlock Want;
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.Name; }

class ParseCellBlockTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCellBlockTest, Splits) {
  EXPECT_EQ(ParseCellBlock(GetParam().Text, GetParam().CommaSeparates), GetParam().Want);
}

const ParseCase kParseCases[] = {
    {"Empty", "", true, {}},
    {"OneCell", "3.5", true, {{"3.5"}}},
    {"LoneLineBreakIsOneEmptyCell", "\n", true, {{""}}},
    {"TabsAndTrailingCrLf", "1\t2\t3\r\n4\t5\t6\r\n", true, {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"LineFeedsNoTrailingBreak", "1\t2\n3\t4", true, {{"1", "2"}, {"3", "4"}}},
    {"OnlyOneTrailingBreakIsDropped", "1\n\n", true, {{"1"}, {""}}},
    {"BareCarriageReturns", "1\r2\r", true, {{"1"}, {"2"}}},
    {"EmptyCellsKept", "\t\t\n", true, {{"", "", ""}}},
    {"TrailingTabAtTheEnd", "1\t", true, {{"1", ""}}},
    {"RaggedRows", "1\t2\t3\n4\n", true, {{"1", "2", "3"}, {"4"}}},
    {"Commas", "1,2\n-3,4e5\n", true, {{"1", "2"}, {"-3", "4e5"}}},
    {"CommasWhenTheyAreTheDecimalSymbol", "1,5\n2,25\n", false, {{"1,5"}, {"2,25"}}},
    {"TabsWinOverCommas", "1,5\t2\n", true, {{"1,5", "2"}}},
    {"BlanksKept", " 7 , 8\n", true, {{" 7 ", " 8"}}},
    {"QuotedCells",
     "\"a\tb\"\t\"say \"\"hi\"\"\"\n\"two\nlines\"\tx\n",
     true,
     {{"a\tb", "say \"hi\""}, {"two\nlines", "x"}}},
    {"UnclosedQuoteIsAPlainCharacter", "\"1\t2\n", true, {{"\"1", "2"}}},
    {"QuoteInsideACellIsPlain", "1\"2\t3\n", true, {{"1\"2", "3"}}},
    {"RelationsAndChinese",
     "<=\t>=\t=\n无约束\t>=0\n",
     true,
     {{"<=", ">=", "="}, {"无约束", ">=0"}}},
};

// GoogleTest puts the case name into the test name, so a name must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Texts, ParseCellBlockTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FormatCellBlockTest, WritesTabsAndLineFeeds) {
  // Each row ends with a line feed, the last one too, and an empty last cell shows as a tab just
  // before it.
  EXPECT_EQ(FormatCellBlock({{"1", "2"}, {"x3", ""}}), "1\t2\nx3\t\n");
  EXPECT_EQ(FormatCellBlock({}), "");
  // A tab, comma, line feed or leading quote makes the writer quote the cell and double its
  // quotes. A quote further in stays bare, since the parser takes it as plain.
  EXPECT_EQ(FormatCellBlock({{"a\tb", "1,5", "\"q", "in\"side", "l\nf"}}),
            "\"a\tb\"\t\"1,5\"\t\"\"\"q\"\tin\"side\t\"l\nf\"\n");
}

// The quoting must hold for either comma setting: an unquoted "1,5" would come back as two cells
// when commas separate.
TEST(FormatCellBlockTest, ReadsBackAsTheSameBlock) {
  const CellBlock blocks[] = {
      {{""}},
      {{"1,5"}, {"2"}},
      {{"\"", "\"\""}, {"\r", "\t", ","}},
      {{"a"}, {"b", "c", "d"}, {""}},
  };
  for (const CellBlock& block : blocks) {
    for (const bool comma : {true, false}) {
      EXPECT_EQ(ParseCellBlock(FormatCellBlock(block), comma), block) << FormatCellBlock(block);
    }
  }
}

}  // namespace
}  // namespace tarnel
