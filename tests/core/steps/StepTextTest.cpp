// Column names, the textbook table of a step and its texts: plain, tab
// separated, HTML and LaTeX.
#include <gtest/gtest.h>

#include <string>

#include "LpFixture.h"
#include "core/steps/ColumnNames.h"
#include "core/steps/ExactReplay.h"
#include "core/steps/StepExport.h"
#include "core/steps/StepSolve.h"
#include "core/steps/StepTable.h"

namespace tarnel {
namespace {

// Moves on by one character after each match, so overlapping matches count separately: "aa" occurs
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Two variables, x2 free, rows ">=", "<=", "=": columns X1 0, X2 1, X2' 2,
// surplus of row 0 at 3, slack of row 1 at 4, artificial of row 2 at 5 and of
// row 0 at 6.
TEST(StepTextTest, TextbookColumnNamesAndOrder) {
  const ModelStore model = testing::MakeStore(
      {0, {1, 1}, {">=0", "无约束"}, {{1, 2}, {2, 1}, {1, 1}}, {">=", "<=", "="}, {2, 8, 3}});
  const StepRecord record = RecordSteps(model);
  ASSERT_EQ(record.ColCount, 7);
  // Artificial names are numbered in row order, not column order: row 0 owns A1 although its
  // column, 6, comes after column 5 of A2.
  const char* names[] = {"X1", "X2", "X2'", "S1", "S2", "A2", "A1"};
  for (int32_t c = 0; c < 7; ++c) EXPECT_EQ(ColumnName(record, c), names[c]) << c;
  // The display order puts A1 before A2 by swapping columns 6 and 5. With a width of 5 the
  // artificial columns drop out altogether, as in phase 2.
  EXPECT_EQ(DisplayOrder(record, 7), (std::vector<int32_t>{0, 1, 2, 3, 4, 6, 5}));
  EXPECT_EQ(DisplayOrder(record, 5), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  ASSERT_FALSE(record.Steps.empty());
  EXPECT_EQ(record.Steps[0].BasisCol, (std::vector<int32_t>{6, 4, 5}));
  // Table rows 0 and 1 are the costs and the headings, so constraint row i is at Cells[i + 2];
  // cell 1 of that row names its basic variable.
  const StepTable table = BuildStepTable(record, nullptr, 0, NumberMode::kDecimal);
  EXPECT_EQ(table.Cells[2][1].Text, "A1");
  EXPECT_EQ(table.Cells[3][1].Text, "S2");
  EXPECT_EQ(table.Cells[4][1].Text, "A2");
}

// X1 enters in row 0 (2/3 against 2) on the element 3. That leaves 8/3 in row 1 under X2, whose
// reduced cost is 1 - 2/3 = 1/3, and the next pivot ends at x = (1/2, 1/2).
ModelStore ThirdsModel() {
  return testing::MakeStore({0, {2, 1}, {}, {{3, 1}, {1, 3}}, {"<=", "<="}, {2, 2}});
}

TEST(StepTextTest, SecondTableauInFractionsAndDecimals) {
  const StepRecord record = RecordSteps(ThirdsModel());
  const ExactReplay replay = ReplayExact(record);
  // Step indices start at 0 while the titles count from 1, so index 1 is titled as the second of
  // three steps.
  const StepTable fractions = BuildStepTable(record, &replay, 1, NumberMode::kFraction);
  EXPECT_TRUE(fractions.Fractions);
  EXPECT_EQ(fractions.Title, "第 2 步（共 3 步）");
  // The ratios follow from the row values: (2/3) / (1/3) = 2 and (4/3) / (8/3) = 1/2, so S2
  // leaves.
  EXPECT_EQ(TabSeparatedText(fractions),
            "第 2 步（共 3 步）\n"
            "\t\tc_j\t2\t1\t0\t0\t\n"
            "C_B\tX_B\tb\tX1\tX2\tS1\tS2\tθ\n"
            "2\tX1\t2/3\t1\t1/3\t1/3\t0\t2\n"
            "0\tS2\t4/3\t0\t8/3\t-1/3\t1\t1/2\n"
            "检验数 σ\t\t\t0\t1/3\t-2/3\t0\t\n");
  EXPECT_EQ(fractions.Notes[0], "进基变量 X2，出基变量 S2，主元 8/3（第 2 行，X2 列）");
  EXPECT_EQ(fractions.Notes[1], "目标函数值 z = 4/3");
  // The pivot element, the entering column and the leaving row are marked.
  EXPECT_TRUE(fractions.Cells[3][4].Pivot);
  // Cells 0 to 2 of a row hold the basic cost, the basic variable and b, so column 4 is X2. Only
  // the cell where the entering column meets the leaving row is the pivot.
  EXPECT_TRUE(fractions.Cells[2][4].Entering);
  EXPECT_FALSE(fractions.Cells[2][4].Pivot);
  EXPECT_TRUE(fractions.Cells[3][0].Leaving);
  EXPECT_FALSE(fractions.Cells[2][0].Leaving);

  // The mode decides, not the presence of a replay: given the same replay, decimal mode still
  // shows the doubles, to 15 significant digits.
  const StepTable decimals = BuildStepTable(record, &replay, 1, NumberMode::kDecimal);
  EXPECT_FALSE(decimals.Fractions);
  EXPECT_EQ(decimals.Cells[2][4].Text, "0.333333333333333");
  EXPECT_EQ(decimals.Cells[3][4].Text, "2.66666666666667");
  NumberFormat comma;
  comma.DecimalSeparator = ",";
  EXPECT_EQ(BuildStepTable(record, nullptr, 1, NumberMode::kDecimal, comma).Cells[2][2].Text,
            "0,666666666666667");
}

TEST(StepTextTest, FirstAndLastTableauNotes) {
  const StepRecord record = RecordSteps(ThirdsModel());
  // Decimal tables need no replay, so null is passed here.
  const StepTable first = BuildStepTable(record, nullptr, 0, NumberMode::kDecimal);
  EXPECT_EQ(first.Notes[0], "初始单纯形表");
  const StepTable last = BuildStepTable(record, nullptr, 2, NumberMode::kDecimal);
  EXPECT_EQ(last.Notes[0], "所有检验数 σ ≤ 0，已得最优解");
  EXPECT_EQ(last.Notes[1], "目标函数值 z = 1.5");
  // No ratio column in the last tableau.
  EXPECT_EQ(last.Cells[2].back().Kind, CellKind::kEmpty);
}

TEST(StepTextTest, FractionsPastACutShowDecimalsWithTheReason) {
  const StepRecord record = RecordSteps(ThirdsModel());
  ReplayLimits limits;
  // With no digits allowed the replay still yields the first tableau but stops before the second,
  // so step index 1 has no fractions and falls back to decimals, with the reason as its last note.
  limits.MaxDigits = 0;
  const ExactReplay replay = ReplayExact(record, limits);
  const StepTable table = BuildStepTable(record, &replay, 1, NumberMode::kFraction);
  EXPECT_FALSE(table.Fractions);
  EXPECT_EQ(table.Notes.back(), "分数位数过多，从第 2 步起只显示小数");
  EXPECT_EQ(table.Cells[2][2].Text, "0.666666666666667");
}

TEST(StepTextTest, PivotListOfATwoPhaseSolve) {
  const StepRecord record =
      RecordSteps(testing::MakeStore({1, {2, 3}, {}, {{1, 1}, {1, 2}}, {">=", ">="}, {4, 6}}));
  const std::string text = PivotListText(record);
  // Thirteen characters are "PivotCount " (11), one digit and the line break, so this comparison
  // relies on a pivot count below 10.
  EXPECT_EQ(text.substr(text.size() - 13),
            "PivotCount " + std::to_string(record.PivotCount) + "\n");
  EXPECT_EQ(Count(text, "phase 2\n"), 1u);
  EXPECT_EQ(Count(text, "pivot ("), static_cast<size_t>(record.PivotCount));
  // The phase 1 reduced costs are the column sums 1 + 1 = 2 and 1 + 2 = 3, so X2 enters; the
  // ratios 4 and 6/2 = 3 choose row 1. The list writes both indices from 0.
  EXPECT_EQ(text.find("pivot (1,1)\n"), 0u);  // X2 enters (3 > 2... phase 1: 2 against 3)
}

TEST(StepTextTest, ExportsHoldOneTablePerStep) {
  // The free third variable is split in two, which brings the primed name X3' into the exports.
  const StepRecord record = RecordSteps(testing::MakeStore(
      {1, {2, 3, -1}, {">=0", ">=0", "无约束"}, {{1, 1, 1}, {1, 2, -1}}, {">=", ">="}, {4, 6}}));
  const ExactReplay replay = ReplayExact(record);
  const size_t steps = record.Steps.size();
  ASSERT_GE(steps, 3u);
  size_t pivots = 0;
  for (const TableauStep& step : record.Steps) {
    // Only these two kinds of step have a pivot element; an optimal tableau has none, so the
    // marked cells must equal this count and not the number of steps.
    pivots += step.Kind == StepKind::kPivot || step.Kind == StepKind::kDriveOut ? 1 : 0;
  }
  for (NumberMode mode : {NumberMode::kDecimal, NumberMode::kFraction}) {
    const std::string html = HtmlStepsText(record, &replay, mode);
    EXPECT_EQ(Count(html, "<table>"), steps);
    EXPECT_EQ(Count(html, "</table>"), steps);
    // The closing quote is left out of the search text, so a cell with further classes after these
    // three still matches.
    EXPECT_EQ(Count(html, "class=\"entering leaving pivot"), pivots);
    EXPECT_EQ(html.find("<!DOCTYPE html>"), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<td colspan=\"3\" class=\"label\">检验数 σ<sub>j</sub></td>"),
              std::string::npos);

    const std::string latex = LatexStepsText(record, &replay, mode);
    EXPECT_EQ(Count(latex, "\\begin{tabular}"), steps);
    EXPECT_EQ(Count(latex, "\\end{tabular}"), steps);
    EXPECT_EQ(Count(latex, "\\boxed{"), pivots);
    // Equal numbers of braces and an even number of dollar signs are a cheap test that no group or
    // formula was left open.
    EXPECT_EQ(Count(latex, "{"), Count(latex, "}"));
    EXPECT_EQ(Count(latex, "$") % 2, 0u);
    EXPECT_NE(latex.find("$X_{3}'$"), std::string::npos);
    EXPECT_EQ(latex.find("\\documentclass[UTF8]{ctexart}"), 0u);
  }
  // Checked outside the loop because only fraction mode has to produce \frac.
  EXPECT_NE(LatexStepsText(record, &replay, NumberMode::kFraction).find("\\frac{"),
            std::string::npos);

  const std::string plain = PlainStepsText(record, nullptr, NumberMode::kDecimal);
  EXPECT_EQ(Count(plain, "\n== "), steps);
  // Each table labels its reduced-cost row once. The two extra matches are the notes on the
  // optimal tableaus that end phase 1 and phase 2.
  EXPECT_EQ(Count(plain, "检验数 σ"), steps + 2);  // and in two notes
}

}  // namespace
}  // namespace tarnel
