// The dual simplex's steps of a linear program whose slack start is dual
// feasible: when they are offered, the textbook example worked by hand in
// fractions, and the table's ratio row in every text form.
#include <gtest/gtest.h>

#include <string>

#include "LpFixture.h"
#include "core/exact/ExactNumber.h"
#include "core/steps/ColumnNames.h"
#include "core/steps/DualSteps.h"
#include "core/steps/StepExport.h"
#include "core/steps/StepTable.h"

namespace tarnel {
namespace {

// Min z = 2x1 + 3x2 + 4x3, x1 + 2x2 + x3 >= 3, 2x1 - x2 + 3x3 >= 4:
// optimum (11/5, 2/5, 0), z = 28/5.
ModelStore TextbookMin() {
  return testing::MakeStore({1, {2, 3, 4}, {}, {{1, 2, 1}, {2, -1, 3}}, {">=", ">="}, {3, 4}});
}

struct OfferCase {
  const char* Name;
  testing::Lp Model;
  bool Offered;
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.Name; }

class DualOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(DualOfferTest, OfferedOnlyForADualFeasibleSlackStart) {
  EXPECT_EQ(DualStartOffered(testing::MakeStore(GetParam().Model)), GetParam().Offered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DualOfferTest,
    ::testing::Values(
        OfferCase{"MinWithGreaterEqualRows", {1, {2, 3}, {}, {{1, 1}}, {">="}, {2}}, true},
        // Already primal feasible: nothing for the dual simplex to do.
        OfferCase{"MinWithLessEqualRows", {1, {2, 3}, {}, {{1, 1}}, {"<="}, {2}}, false},
        // A positive cost in a Max: sigma > 0 at the start.
        OfferCase{"MaxWithPositiveCost", {0, {2, 3}, {}, {{1, 1}}, {">="}, {2}}, false},
        OfferCase{"MaxWithNegativeCosts", {0, {-2, -3}, {}, {{1, 1}}, {">="}, {2}}, true},
        OfferCase{"EqualityRow", {1, {2, 3}, {}, {{1, 1}}, {"="}, {2}}, false},
        // "x1 + x2 >= -2" is rewritten as "-x1 - x2 <= 2", as a solve does:
        // feasible at the start.
        OfferCase{"NegativeRightHandSide", {1, {1, 1}, {}, {{1, 1}}, {">="}, {-2}}, false},
        OfferCase{"NegativeRhsGreaterEqual", {1, {1, 1}, {}, {{-1, -1}}, {"<="}, {-2}}, true},
        // A free variable with a cost: its copy column prices positive.
        OfferCase{
            "FreeVariableWithCost", {1, {2, 3}, {">=0", "无约束"}, {{1, 1}}, {">="}, {2}}, false},
        OfferCase{"FreeVariableWithoutCost",
                  {1, {2, 0}, {">=0", "无约束"}, {{1, 1}}, {">="}, {2}},
                  true}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.Name); });

TEST(DualStepsTest, TextbookMinimisationInFractions) {
  const std::optional<DualSequence> dual = RecordDualSteps(TextbookMin());
  ASSERT_TRUE(dual);
  const StepRecord& record = dual->Record;
  EXPECT_TRUE(record.Dual);
  EXPECT_EQ(dual->End, DualEnd::kOptimal);
  ASSERT_EQ(record.Steps.size(), 3u);
  EXPECT_EQ(record.PivotCount, 2);
  EXPECT_EQ(PivotListText(record), "dual (0,1)\ndual (1,0)\nPivotCount 2\n");

  // Step 1: row 2 (b = -4) leaves; X1 (ratio 2/2 = 1) beats X3 (4/3).
  const StepTable first = BuildStepTable(record, &dual->Exact, 0, NumberMode::kFraction);
  EXPECT_EQ(TabSeparatedText(first),
            "第 1 步（共 3 步）\n"
            "\t\tc_j\t-2\t-3\t-4\t0\t0\t\n"
            "C_B\tX_B\tb\tX1\tX2\tX3\tS1\tS2\tθ\n"
            "0\tS1\t-3\t-1\t-2\t-1\t1\t0\t\n"
            "0\tS2\t-4\t-2\t1\t-3\t0\t1\t\n"
            "检验数 σ\t\t\t-2\t-3\t-4\t0\t0\t\n"
            "比值 |σ_j / a_rj|\t\t\t1\t—\t4/3\t—\t—\t\n");
  EXPECT_EQ(first.Notes[0], "初始表：所有检验数 σ ≤ 0，b 列有负数，用对偶单纯形法");
  EXPECT_EQ(first.Notes[1],
            "出基变量 S2（第 2 行，b = -4，b 最小），进基变量 X1（比值 |σ_j / a_rj| 最小：1），"
            "主元 -2");
  EXPECT_TRUE(first.Cells[3][3].Pivot);

  // Step 2 by hand: row 1 is -5/2 X2 + 1/2 X3 + S1 - 1/2 S2 = -1, sigma
  // (0, -4, -1, 0, -1); X2's ratio 4 / (5/2) = 8/5 beats S2's 1 / (1/2) = 2.
  const StepTable second = BuildStepTable(record, &dual->Exact, 1, NumberMode::kFraction);
  EXPECT_EQ(TabSeparatedText(second),
            "第 2 步（共 3 步）\n"
            "\t\tc_j\t-2\t-3\t-4\t0\t0\t\n"
            "C_B\tX_B\tb\tX1\tX2\tX3\tS1\tS2\tθ\n"
            "0\tS1\t-1\t0\t-5/2\t1/2\t1\t-1/2\t\n"
            "-2\tX1\t2\t1\t-1/2\t3/2\t0\t-1/2\t\n"
            "检验数 σ\t\t\t0\t-4\t-1\t0\t-1\t\n"
            "比值 |σ_j / a_rj|\t\t\t—\t8/5\t—\t—\t2\t\n");

  const StepTable last = BuildStepTable(record, &dual->Exact, 2, NumberMode::kFraction);
  EXPECT_EQ(TabSeparatedText(last),
            "第 3 步（共 3 步）\n"
            "\t\tc_j\t-2\t-3\t-4\t0\t0\t\n"
            "C_B\tX_B\tb\tX1\tX2\tX3\tS1\tS2\tθ\n"
            "-3\tX2\t2/5\t0\t1\t-1/5\t-2/5\t1/5\t\n"
            "-2\tX1\t11/5\t1\t0\t7/5\t-1/5\t-2/5\t\n"
            "检验数 σ\t\t\t0\t0\t-9/5\t-8/5\t-1/5\t\n");
  EXPECT_EQ(last.Notes[0], "所有 b ≥ 0 且检验数 σ ≤ 0，已得最优解");
  EXPECT_EQ(last.Notes[1], "目标函数值 z = -28/5");

  // Decimals are the exact values rounded.
  const StepTable decimals = BuildStepTable(record, &dual->Exact, 2, NumberMode::kDecimal);
  EXPECT_EQ(decimals.Cells[2][2].Text, "0.4");
  EXPECT_EQ(decimals.Cells[3][2].Text, "2.2");
  EXPECT_EQ(decimals.Notes[1], "目标函数值 z = -5.6");
  EXPECT_FALSE(decimals.Fractions);
}

TEST(DualStepsTest, InfeasibleRowEndsTheSequence) {
  // Min x1 + x2, x1 + x2 >= 2, x1 + x2 <= 1: once X1 enters for row 1, row
  // 2 reads S1 + S2 = -1 with no negative entry.
  const std::optional<DualSequence> dual =
      RecordDualSteps(testing::MakeStore({1, {1, 1}, {}, {{1, 1}, {1, 1}}, {">=", "<="}, {2, 1}}));
  ASSERT_TRUE(dual);
  EXPECT_EQ(dual->End, DualEnd::kInfeasible);
  ASSERT_EQ(dual->Record.Steps.size(), 2u);
  EXPECT_EQ(dual->Record.Steps[1].Kind, StepKind::kDualInfeasible);
  EXPECT_EQ(dual->Record.Outcome.SolveState, kInfeasible);
  const StepTable table = BuildStepTable(dual->Record, &dual->Exact, 1, NumberMode::kFraction);
  EXPECT_EQ(table.Notes[0], "第 2 行 b = -1 < 0，而该行没有负元素：无可行解");
  EXPECT_EQ(TabSeparatedText(table),
            "第 2 步（共 2 步）\n"
            "\t\tc_j\t-1\t-1\t0\t0\t\n"
            "C_B\tX_B\tb\tX1\tX2\tS1\tS2\tθ\n"
            "-1\tX1\t2\t1\t1\t-1\t0\t\n"
            "0\tS2\t-1\t0\t0\t1\t1\t\n"
            "检验数 σ\t\t\t0\t0\t-1\t0\t\n"
            "比值 |σ_j / a_rj|\t\t\t—\t—\t—\t—\t\n");
}

TEST(DualStepsTest, RatioRowInPlainHtmlAndLatex) {
  const std::optional<DualSequence> dual = RecordDualSteps(TextbookMin());
  ASSERT_TRUE(dual);
  const std::string plain = PlainStepsText(dual->Record, &dual->Exact, NumberMode::kFraction);
  EXPECT_NE(plain.find("对偶单纯形法：先选 b 最小（为负）的行出基"), std::string::npos);
  EXPECT_NE(plain.find("\n比值 |σ_j / a_rj|     1  —  4/3  —  —\n"), std::string::npos) << plain;
  const std::string html = HtmlStepsText(dual->Record, &dual->Exact, NumberMode::kFraction);
  EXPECT_NE(
      html.find("<td colspan=\"3\" class=\"label\">比值 |σ<sub>j</sub> / a<sub>rj</sub>|</td>"),
      std::string::npos);
  const std::string latex = LatexStepsText(dual->Record, &dual->Exact, NumberMode::kFraction);
  EXPECT_NE(latex.find("\\multicolumn{3}{c|}{比值 $|\\sigma_j / a_{rj}|$}"), std::string::npos);
}

}  // namespace
}  // namespace tarnel
