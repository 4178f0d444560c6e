/*
 * Checks the lines that show a linear model and its solution. ShowModel gives the objective, one
 * line per constraint and the sign conditions; ShowReport adds a result line when the outcome has
 * one. Both work out the column widths from the constraint coefficients and store them in
 * ColWidth, and TermText pads each term to its width while PadTerms is set. The store is therefore
 * changed by being shown, and the tests look at the widths as well as the lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text/Report.h"

namespace tarnel {
namespace {

using Lines = std::vector<std::string>;

// A store from the model's columns: coefficients are given per variable, as
// CoefMatrix holds them.
ModelStore MakeStore(std::vector<double> costs, std::vector<std::vector<double>> columns,
                     std::vector<std::string> relations, std::vector<double> rhs,
                     std::vector<std::string> signs, std::vector<double> solution = {}) {
  ModelStore store;
  // The sizes come from the costs and the right-hand sides and must be set before AllocModel runs.
  // The other arguments have to match them, as nothing here checks that.
  store.VarCount = static_cast<int32_t>(costs.size());
  store.ConsCount = static_cast<int32_t>(rhs.size());
  AllocModel(store);
  store.CostVec = std::move(costs);
  store.CoefMatrix = std::move(columns);
  // Emptied first, so that the parsed relations replace whatever AllocModel put there instead of
  // following it.
  store.ConsType.clear();
  for (const std::string& rel : relations) store.ConsType.push_back(ParseRelation(rel).value());
  store.RhsVec = std::move(rhs);
  store.VarSign.clear();
  for (const std::string& sign : signs) store.VarSign.push_back(ParseSign(sign).value());
  // With no solution given, the one from AllocModel stays.
  if (!solution.empty()) store.Solution = std::move(solution);
  return store;
}

// Each inner list is a column: X1 has 1, 0 and 3 in the three rows. The point (2, 6) gives 3*2 +
// 5*6 = 36.
ModelStore WorkedExample1() {
  return MakeStore({3, 5}, {{1, 0, 3}, {0, 2, 2}}, {"<=", "<=", "<="}, {4, 12, 18}, {">=0", ">=0"},
                   {2, 6});
}

// A minimisation with a free X3. The point (4, 0, 2.5) gives -4 + 0 + 1.25 = -2.75 and meets both
// constraints: 4<=4 and 4-2.5=1.5.
ModelStore WorkedExample2() {
  return MakeStore({-1, 2, 0.5}, {{1, 1}, {1, 0}, {0, -1}}, {"<=", "="}, {4, 1.5},
                   {">=0", ">=0", "无约束"}, {4, 0, 2.5});
}

TEST(ReportTest, WorkedExampleMaximisation) {
  ModelStore store = WorkedExample1();
  ReportState report;
  const SolveOutcome outcome{kUniqueOptimum, 36.0, false, true, false};
  // clang-format off
  const Lines expected = {
      "数学模型：MaxZ=3X1+5X2",
      "            X1    <=4",
      "               2X2<=12",
      "           3X1+2X2<=18",
      "          X1，X2>=0",
      "此优化问题有唯一最优解：Opt(X)=(2，6)，MaxZ=36",
  };
  // clang-format on
  EXPECT_EQ(ShowReport(report, store, outcome), expected);
  // In both columns the longest number is one digit and positive, so one more place is kept for
  // its plus sign: 2.
  EXPECT_EQ(store.ColWidth, (std::vector<int32_t>{2, 2}));
  // The objective line is written without padding and the rows with it, so the flag is left on
  // after a report.
  EXPECT_TRUE(report.PadTerms);
}

TEST(ReportTest, WorkedExampleMinimisationWithFreeVariable) {
  ModelStore store = WorkedExample2();
  ReportState report;
  // The value is held in the maximising sense, so 2.75 prints as MinZ=-2.75.
  SolveOutcome outcome{kUniqueOptimum, 2.75, true, true, true};
  Lines expected = {
      "数学模型：MinZ=-X1+2X2+0.5X3",
      "            X1 +X2    <=4",
      "            X1     -X3=1.5",
      "          X1，X2>=0，X3为无约束",
      "此优化问题有唯一最优解：Opt(X)=(4，0，2.5)，MinZ=-2.75",
  };
  EXPECT_EQ(ShowReport(report, store, outcome), expected);
  EXPECT_EQ(store.ColWidth, (std::vector<int32_t>{2, 2, 2}));

  // Only the state changes, and the same store and report state are used again: a second report
  // must repeat the model lines exactly.
  outcome.SolveState = kManyOptima;
  expected.back() = "此优化问题有无穷多最优解，一个最优解为：Opt(X)=(4，0，2.5)，MinZ=-2.75";
  EXPECT_EQ(ShowReport(report, store, outcome), expected);
}

TEST(ReportTest, ShowModelStopsBeforeTheResultAndRecomputesWidths) {
  ModelStore store = WorkedExample1();
  store.ColWidth = {77, -3};  // stale widths, as a model file may carry them
  ReportState report;
  const Lines lines = ShowModel(report, store, {kUniqueOptimum, 36.0, false, true, false});
  // The objective, three constraints and the sign line. This is an ASSERT because the next check
  // reads lines[1].
  ASSERT_EQ(lines.size(), 5U);
  EXPECT_EQ(lines[1], "            X1    <=4");
  EXPECT_EQ(store.ColWidth, (std::vector<int32_t>{2, 2}));
}

// Zero terms vanish, and a coefficient of 1 or -1 is not written as a number. A leading
// coefficient of exactly 1 leaves a blank where its sign would stand, hence "MaxZ= X1-X3"; other
// positive leading terms have no blank. With all costs zero nothing follows the equals sign.
TEST(ReportTest, ObjectiveLineTerms) {
  const struct {
    std::vector<double> Costs;
    bool IsMin;
    const char* Expected;
  } cases[] = {
      {{1, 0, -1}, false, "数学模型：MaxZ= X1-X3"},
      {{0, 0, 0}, false, "数学模型：MaxZ="},
      {{0, 0, 0}, true, "数学模型：MinZ="},
      {{-3, 1, 0}, false, "数学模型：MaxZ=-3X1+X2"},
      {{-1, -1, 2}, true, "数学模型：MinZ=-X1-X2+2X3"},
      {{0, 1, 1}, false, "数学模型：MaxZ= X2+X3"},
      {{0, -0.0, 2.5}, false, "数学模型：MaxZ=2.5X3"},
      {{1e-5, -1.5e20, 0}, false, "数学模型：MaxZ=1E-5X1-1.5E20X2"},
  };
  for (const auto& c : cases) {
    ModelStore store = MakeStore(c.Costs, {{1}, {1}, {1}}, {"<="}, {1}, {">=0", ">=0", ">=0"});
    ReportState report;
    const Lines lines = ShowModel(report, store, {kNotSolved, 0.0, c.IsMin, true, false});
    EXPECT_EQ(lines.front(), c.Expected);
  }
}

TEST(ReportTest, WidthTiesKeepTheEarliestRowAndLongerTextsAreNotCut) {
  // X2: "-1.5" (4 bytes, row 0) ties with "2.25" (4 bytes, row 1); row 0 is
  // negative, so no room for "+" and "+2.25" overflows its column by one.
  ModelStore store =
      MakeStore({1, 1}, {{1, 1}, {-1.5, 2.25}}, {"<=", ">="}, {3, 0}, {">=0", ">=0"});
  ReportState report;
  const Lines lines = ShowModel(report, store, {kNotSolved, 0.0, false, true, false});
  // The width of 4 comes from "-1.5" with nothing added for a plus.
  EXPECT_EQ(store.ColWidth, (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(lines[1], "            X1-1.5X2<=3");
  EXPECT_EQ(lines[2], "            X1+2.25X2>=0");
}

// The width is the length of the longest coefficient text, plus one for "+" if that coefficient is
// positive. Zeros take no part: in {0, 7, 0} the 7 decides and gives 1+1=2, though "0" is as long
// and comes earlier.
TEST(ReportTest, ColumnWidthRule) {
  const struct {
    std::vector<double> Column;
    int32_t Expected;
  } cases[] = {
      {{0, 0, 0}, 0},
      {{0, -0.0, 0}, 0},
      {{0, 7, 0}, 2},
      {{0, -7, 0}, 2},
      {{-1, 123, 0}, 4},  // "123" is longer: positive, +1
      {{12, -3, 0}, 3},   // tie, earliest (positive) wins
      {{-3, 12, 0}, 2},   // tie, earliest (negative) wins
      {{0, 0, -0.125}, 6},
      {{1, 0.5, 0}, 4},           // "0.5" is longer than "1"
      {{1e-5, 0, 1}, 5},          // "1E-5" with "+"
      {{std::nan(""), 1, 0}, 3},  // "NAN" is not > 0: no "+"
  };
  for (const auto& c : cases) {
    // The column is the single variable's coefficients over three constraints.
    ModelStore store = MakeStore({1}, {c.Column}, {"<=", "<=", "<="}, {1, 1, 1}, {">=0"});
    ReportState report;
    (void)ShowModel(report, store, {});
    EXPECT_EQ(store.ColWidth.at(0), c.Expected) << c.Column[0] << " " << c.Column[1];
  }
}

TEST(ReportTest, ConstraintRowsPadZerosAndKeepNumbersWhole) {
  // X2 has only zero coefficients: width 0, it vanishes from every row.
  // X3 is scientific; a right-hand side of -0 is written "0".
  ModelStore store = MakeStore({1, 1, 1}, {{-3, 1}, {0, -0.0}, {0.00001, 0}}, {">=", "="},
                               {1e20, -0.0}, {">=0", ">=0", ">=0"});
  ReportState report;
  const Lines lines = ShowModel(report, store, {kNotSolved, 0.0, false, true, false});
  // X1 takes 2 from "-3", and X3 takes 5 from "1E-5" and its plus sign.
  EXPECT_EQ(store.ColWidth, (std::vector<int32_t>{2, 0, 5}));
  EXPECT_EQ(lines[1], "          -3X1+1E-5X3>=1E20");
  // The zero X3 term leaves 7 blanks: its width 5, one for the "X" and one for the index digit.
  // That keeps the relation signs in line.
  EXPECT_EQ(lines[2], "            X1       =0");
}

// The two flags, not the signs themselves, decide which parts appear. With both off the line is
// still written, holding only its indent.
TEST(ReportTest, SignConditionLine) {
  const struct {
    std::vector<std::string> Signs;
    bool AnyNonNeg;
    bool AnyFree;
    const char* Expected;
  } cases[] = {
      {{"无约束", "无约束", "无约束"}, false, true, "          X1，X2，X3为无约束"},
      {{">=0", ">=0", ">=0"}, false, false, "          "},
      {{">=0", "无约束", ">=0"}, false, false, "          "},
      {{">=0", "无约束", ">=0"}, true, true, "          X1，X3>=0，X2为无约束"},
      // Flags restored from a file decide which lists are written at all;
      // an empty list stays empty.
      {{"无约束", "无约束", "无约束"}, true, true, "          >=0，X1，X2，X3为无约束"},
      {{">=0", ">=0", ">=0"}, true, true, "          X1，X2，X3>=0，为无约束"},
      {{">=0", "无约束", ">=0"}, true, false, "          X1，X3>=0"},
  };
  for (const auto& c : cases) {
    ModelStore store = MakeStore({1, 1, 1}, {{1}, {1}, {1}}, {"<="}, {1}, c.Signs);
    ReportState report;
    const Lines lines = ShowModel(report, store, {kNotSolved, 0.0, false, c.AnyNonNeg, c.AnyFree});
    EXPECT_EQ(lines.back(), c.Expected);
  }
}

// For a minimisation the value is negated, so -36 prints as 36 and 0 still prints as "0" without a
// sign. The unbounded and infeasible lines leave out the value even though one is set. Bytes that
// match no known state give no result line.
TEST(ReportTest, ResultLineByOutcome) {
  const struct {
    SolveOutcome Outcome;
    const char* Expected;  // nullptr: no result line
  } cases[] = {
      {{kUniqueOptimum, 0.0, true, true, false}, "此优化问题有唯一最优解：Opt(X)=(2，6)，MinZ=0"},
      {{kUniqueOptimum, -0.0, false, true, false}, "此优化问题有唯一最优解：Opt(X)=(2，6)，MaxZ=0"},
      {{kUniqueOptimum, -36.0, true, true, false},
       "此优化问题有唯一最优解：Opt(X)=(2，6)，MinZ=36"},
      {{kManyOptima, 1.0 / 3.0, false, true, false},
       "此优化问题有无穷多最优解，一个最优解为：Opt(X)=(2，6)，MaxZ=0.333333333333333"},
      {{kUnbounded, 36.0, false, true, false}, "此优化问题的最优解为无界解"},
      {{kInfeasible, 36.0, true, true, false}, "此优化问题无可行解"},
      {{kNotSolved, 36.0, false, true, false}, nullptr},
      {{OutcomeFromByte(7), 36.0, false, true, false}, nullptr},
      {{OutcomeFromByte(255), 36.0, false, true, false}, nullptr},
  };
  for (const auto& c : cases) {
    ModelStore store = WorkedExample1();
    ReportState report;
    const Lines lines = ShowReport(report, store, c.Outcome);
    const OutcomeCode state = c.Outcome.SolveState;
    if (c.Expected == nullptr) {
      EXPECT_EQ(lines.size(), 5U) << state;
    } else {
      // ASSERT stops this case before back() could return the sign line in place of the result.
      ASSERT_EQ(lines.size(), 6U) << state;
      EXPECT_EQ(lines.back(), c.Expected) << state;
    }
  }
}

// The point and the objective value follow the same rules as the coefficients: no negative zero,
// 15 digits, and scientific notation outside the plain range.
TEST(ReportTest, SolutionValuesUseTheNumberTexts) {
  ModelStore store = MakeStore({1, 1, 1}, {{1}, {1}, {1}}, {"<="}, {1}, {">=0", ">=0", ">=0"},
                               {-0.0, 1e15, 2.0 / 3.0});
  ReportState report;
  const Lines lines = ShowReport(report, store, {kUniqueOptimum, 1e-5, false, true, false});
  EXPECT_EQ(lines.back(), "此优化问题有唯一最优解：Opt(X)=(0，1E15，0.666666666666667)，MaxZ=1E-5");
}

// The coefficients, the right-hand sides, the point and the objective value all take the comma.
// The values of the point are set apart by a full-width comma, so "0，2,5" can still be read.
TEST(ReportTest, DecimalSeparatorReachesEveryNumber) {
  ModelStore store = WorkedExample2();
  ReportState report;
  const Lines lines =
      ShowReport(report, store, {kUniqueOptimum, 2.75, true, true, true}, NumberFormat{","});
  EXPECT_EQ(lines[0], "数学模型：MinZ=-X1+2X2+0,5X3");
  EXPECT_EQ(lines[2], "            X1     -X3=1,5");
  EXPECT_EQ(lines[4], "此优化问题有唯一最优解：Opt(X)=(4，0，2,5)，MinZ=-2,75");
}

TEST(ReportTest, ColumnsCountWideSeparatorsAsTwoBytes) {
  // A full-width separator is two bytes wide: "0٫5" takes four.
  ModelStore store = MakeStore({1, 1}, {{0.5, 0}, {0, 1}}, {"<=", "<="}, {1, 2}, {">=0", ">=0"});
  ReportState report;
  const Lines lines = ShowModel(report, store, {}, NumberFormat{"٫"});
  // "0٫5" is 4 bytes long and positive, which gives 5; counted in characters it would be 4.
  EXPECT_EQ(store.ColWidth, (std::vector<int32_t>{5, 2}));
  EXPECT_EQ(lines[1], "           0٫5X1    <=1");
  // The 19 blanks are the indent of 10, the empty X1 term of 5+1+1, and the 2 places of X2, whose
  // coefficient 1 is not written.
  EXPECT_EQ(lines[2], std::string(19, ' ') + "X2<=2");
}

// TermText takes whether the term is the first one shown, the variable's index from 0, and the
// coefficient. Only a later positive term gets a plus. Padding goes in front of the number, so the
// variable names line up.
TEST(TermTextTest, PaddingAndSigns) {
  ModelStore store = MakeStore({1, 1}, {{1}, {1}}, {"<="}, {1}, {">=0", ">=0"});
  store.ColWidth = {4, 0};
  ReportState padded{true};
  ReportState plain{false};
  EXPECT_EQ(TermText(padded, store, true, 0, 0.0), "      ");  // 4 + "1" + 1
  // A column of width 0 takes no room at all, not even for the variable's name.
  EXPECT_EQ(TermText(padded, store, true, 1, 0.0), "");
  // Without padding a zero term is empty, and negative zero counts as zero.
  EXPECT_EQ(TermText(plain, store, false, 0, -0.0), "");
  EXPECT_EQ(TermText(padded, store, true, 0, 1.0), "    X1");
  EXPECT_EQ(TermText(padded, store, false, 0, 1.0), "   +X1");
  EXPECT_EQ(TermText(padded, store, true, 0, -1.0), "   -X1");
  EXPECT_EQ(TermText(padded, store, true, 0, 2.5), " 2.5X1");
  EXPECT_EQ(TermText(padded, store, false, 0, 2.5), "+2.5X1");
  // "-12.5" needs 5 places in a column of 4: the term grows and no digit is lost.
  EXPECT_EQ(TermText(padded, store, false, 0, -12.5), "-12.5X1");
  EXPECT_EQ(TermText(plain, store, true, 0, 1.0), " X1");
  EXPECT_EQ(TermText(plain, store, false, 1, -3.0), "-3X2");
  // The same zero term as before, now in a column with a width, leaves blanks.
  store.ColWidth = {4, 3};
  EXPECT_EQ(TermText(padded, store, false, 1, 0.0), "     ");  // 3 + "2" + 1
}

}  // namespace
}  // namespace tarnel
