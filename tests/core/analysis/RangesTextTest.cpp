// The CSV and table texts of an analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LpFixture.h"
#include "core/analysis/RangesText.h"
#include "core/solver/Solve.h"

namespace tarnel::testing {
namespace {

// Checks the texts made from a sensitivity analysis: a model is solved, AnalyseSensitivity turns
// store and state into a report, and the report is rendered as CSV, as two tables or as a flat
// list of lines. The CSV numbers use a point, while tables and lines follow the NumberFormat
// passed in, here one with a decimal comma. Tests that read figures first assert that the solve
// succeeded.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(RangesTextTest, CsvNumbersAreShortestRoundTrip) {
  // 1/3 needs 16 significant digits and 55/3 needs 17, so a fixed digit count would either
  // lengthen the first text or change the second value. Negative zero loses its sign; reading "0"
  // back still passes because 0.0 == -0.0.
  const struct {
    double Value;
    const char* Text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.5, "1.5"},
      {-2.0, "-2"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {55.0 / 3.0, "18.333333333333332"},
      {1e21, "1e+21"},
      {1e-7, "1e-07"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {123456789012.0, "123456789012"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CsvNumber(c.Value), c.Text) << c.Text;
    if (std::isfinite(c.Value)) {
      EXPECT_EQ(std::stod(CsvNumber(c.Value)), c.Value);
    }
  }
}

TEST(RangesTextTest, CsvOfAProductionPlan) {
  ModelStore store =
      MakeStore({0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}});
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_EQ(RangesCsv(AnalyseSensitivity(store, state)),
            "variable,value,reduced_cost,objective_coefficient,allowable_increase,"
            "allowable_decrease\n"
            "X1,2,0,3,4.5,3\n"
            "X2,6,0,5,inf,3\n"
            "\n"
            "constraint,activity,relation,rhs,slack,shadow_price,allowable_increase,"
            "allowable_decrease\n"
            "1,2,<=,4,2,0,inf,2\n"
            "2,12,<=,12,0,1.5,6,6\n"
            "3,18,<=,18,0,1,6,6\n");
}

TEST(RangesTextTest, TablesUseTheReportNumbersAndInfinitySign) {
  // Min 2 x1 + 3 x2 with both rows tight: x2 = 6.5 - 4 = 2.5 and x1 = 4 - 2.5 = 1.5, hence "1,5"
  // below.
  ModelStore store = MakeStore({1, {2, 3}, {}, {{1, 1}, {1, 2}}, {">=", ">="}, {4, 6.5}});
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  const SensitivityReport report = AnalyseSensitivity(store, state);
  NumberFormat comma;
  comma.DecimalSeparator = ",";
  const RangesTable vars = VariableTable(report, comma);
  EXPECT_EQ(vars.Header, (std::vector<std::string>{"变量", "最优值", "检验数", "目标系数",
                                                   "允许增加量", "允许减少量"}));
  EXPECT_EQ(vars.Rows[0][0], "X1");
  EXPECT_EQ(vars.Rows[0][1], "1,5");
  const RangesTable rows = ConstraintTable(report, comma);
  EXPECT_EQ(rows.Header[4], "松弛/剩余量");
  EXPECT_EQ(rows.Rows[0][2], ">=");
  EXPECT_EQ(NumberCell(kInf, comma), "∞");
  EXPECT_EQ(NumberCell(-kInf, comma), "-∞");
  const std::vector<std::string> lines = RangesLines(report, comma);
  ASSERT_EQ(lines.size(), 7u);  // header, 2 variables, empty, header, 2 rows
  EXPECT_EQ(lines[3], "");
  // With start position 0, rfind can match at the very beginning alone, so this is a starts-with
  // test.
  EXPECT_EQ(lines[0].rfind("变量", 0), 0u);
}

TEST(RangesTextTest, NoAnalysisTexts) {
  EXPECT_EQ(NoAnalysisText(kUnbounded), "此优化问题的最优解为无界解");
  EXPECT_EQ(NoAnalysisText(kInfeasible), "此优化问题无可行解");
  EXPECT_EQ(NoAnalysisText(kNotSolved), "此优化问题未求得最优解");
}

}  // namespace
}  // namespace tarnel::testing
