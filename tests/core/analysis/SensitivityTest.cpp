// Sensitivity figures of textbook models, worked out by hand (the working is
// in the comments), and the outcomes that have no analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LpFixture.h"
#include "core/analysis/Sensitivity.h"
#include "core/solver/Solve.h"

namespace tarnel::testing {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct SolvedModel {
  ModelStore Store;
  SolverState State;
  SensitivityReport Report;
};

SolvedModel SolveAndAnalyse(const Lp& lp) {
  SolvedModel s{MakeStore(lp), {}, {}};
  EXPECT_EQ(Solve(s.Store, s.State), SolveMessage::kNone);
  s.Report = AnalyseSensitivity(s.Store, s.State);
  return s;
}

struct VariableFigures {
  double Value, ReducedCost, Cost, Increase, Decrease;
};
struct ConstraintFigures {
  double Activity;
  tarnel::Relation Relation;
  double Rhs, Slack, ShadowPrice, Increase, Decrease;
};

// Every figure must be the correctly rounded value of the exact one.
void ExpectFigures(const SensitivityReport& report, const std::vector<VariableFigures>& vars,
                   const std::vector<ConstraintFigures>& rows) {
  ASSERT_EQ(report.Status, AnalysisStatus::kDone);
  ASSERT_EQ(report.Variables.size(), vars.size());
  ASSERT_EQ(report.Constraints.size(), rows.size());
  for (size_t j = 0; j < vars.size(); ++j) {
    const VariableRange& v = report.Variables[j];
    SCOPED_TRACE(::testing::Message() << "X" << j + 1);
    EXPECT_EQ(v.Value, vars[j].Value);
    EXPECT_EQ(v.ReducedCost, vars[j].ReducedCost);
    EXPECT_FALSE(std::signbit(v.ReducedCost) && v.ReducedCost == 0.0) << "-0";
    EXPECT_EQ(v.Cost, vars[j].Cost);
    EXPECT_EQ(v.AllowableIncrease, vars[j].Increase);
    EXPECT_EQ(v.AllowableDecrease, vars[j].Decrease);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const ConstraintRange& c = report.Constraints[i];
    SCOPED_TRACE(::testing::Message() << "row " << i + 1);
    EXPECT_EQ(c.Activity, rows[i].Activity);
    EXPECT_EQ(c.Relation, rows[i].Relation);
    EXPECT_EQ(c.Rhs, rows[i].Rhs);
    EXPECT_EQ(c.Slack, rows[i].Slack);
    EXPECT_EQ(c.ShadowPrice, rows[i].ShadowPrice);
    EXPECT_FALSE(std::signbit(c.ShadowPrice) && c.ShadowPrice == 0.0) << "-0";
    EXPECT_EQ(c.AllowableIncrease, rows[i].Increase);
    EXPECT_EQ(c.AllowableDecrease, rows[i].Decrease);
  }
}

constexpr Relation kLe = Relation::kLessEqual;
constexpr Relation kEq = Relation::kEqual;
constexpr Relation kGe = Relation::kGreaterEqual;

// Production planning, max 3 x1 + 5 x2 subject to x1 <= 4, 2 x2 <= 12,
// 3 x1 + 2 x2 <= 18: optimum (2, 6), 36. Duals: x1, x2 basic with rows 2
// and 3 tight give 3 y3 = 3, 2 y2 + 2 y3 = 5, so y = (0, 1.5, 1).
// c1 in [0, 7.5] (the objective turns between the slopes of rows 2 and 3),
// c2 in [2, inf). b1 >= 2 (its slack); b2 in [6, 18] and b3 in [12, 24]
// (x1 = (b3 - b2) / 3 stays within [0, 4]).
TEST(SensitivityTest, ProductionPlanningMax) {
  const SolvedModel s =
      SolveAndAnalyse({0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}});
  ExpectFigures(
      s.Report, {{2, 0, 3, 4.5, 3}, {6, 0, 5, kInf, 3}},
      {{2, kLe, 4, 2, 0, kInf, 2}, {12, kLe, 12, 0, 1.5, 6, 6}, {18, kLe, 18, 0, 1, 6, 6}});
  EXPECT_FALSE(s.Report.Degenerate);
}

// Diet, min 50 x1 + 20 x2 + 30 x3 + 80 x4 subject to
//   400 x1 + 200 x2 + 150 x3 + 500 x4 >= 500   (calories)
//   3 x1 + 2 x2 >= 6                           (chocolate)
//   2 x1 + 2 x2 + 4 x3 + 4 x4 >= 10            (sugar)
//   2 x1 + 4 x2 + x3 + 5 x4 >= 8               (fat)
// Optimum x2 = 3, x3 = 1, cost 90; rows 1 and 4 have surplus 250 and 5.
// Duals: 4 y3 = 30, 2 y2 + 2 y3 = 20, so y = (0, 2.5, 7.5, 0); reduced
// costs x1: 50 - 3 * 2.5 - 2 * 7.5 = 27.5, x4: 80 - 4 * 7.5 = 50.
// c2 + t: y2 = 2.5 + t/2 >= 0 and x1's 27.5 - 1.5 t >= 0: t in [-5, 55/3].
// c3 + t: y3 = 7.5 + t/4, y2 = 2.5 - t/4 >= 0, x4's 50 - t >= 0: t in [-30, 10].
// b2 + t: x2 = 3 + t/2, x3 = 1 - t/4, surplus 1 = 250 + 62.5 t, surplus 4 =
// 5 + 1.75 t: t in [-20/7, 4]. b3 + t: x3 = 1 + t/4, surplus 1 = 250 + 37.5 t,
// surplus 4 = 5 + t/4: t in [-4, inf).
TEST(SensitivityTest, DietMin) {
  const SolvedModel s =
      SolveAndAnalyse({1,
                       {50, 20, 30, 80},
                       {},
                       {{400, 200, 150, 500}, {3, 2, 0, 0}, {2, 2, 4, 4}, {2, 4, 1, 5}},
                       {">=", ">=", ">=", ">="},
                       {500, 6, 10, 8}});
  ExpectFigures(s.Report,
                {{0, 27.5, 50, kInf, 27.5},
                 {3, 0, 20, 55.0 / 3.0, 5},
                 {1, 0, 30, 10, 30},
                 {0, 50, 80, kInf, 50}},
                {{750, kGe, 500, 250, 0, 250, kInf},
                 {6, kGe, 6, 0, 2.5, 4, 20.0 / 7.0},
                 {10, kGe, 10, 0, 7.5, kInf, 4},
                 {13, kGe, 8, 5, 0, 5, kInf}});
  EXPECT_FALSE(s.Report.Degenerate);
}

// An "=" row and a free variable: max 2 x1 + x2 + x3, x3 free, subject to
//   x1 + x2 + x3 = 6,  x1 - x3 <= 10,  x1 + 2 x2 <= 12.
// With x3 = 6 - x1 - x2 the objective is x1 + 6 and row 2 reads
// 2 x1 + x2 <= 16: optimum x1 = 8, x2 = 0, x3 = -2 (its copy column is
// basic), value 14. Duals from x1, x3: y1 + y2 = 2, y1 - y2 = 1, so
// y = (1.5, 0.5, 0); x2's reduced cost 1 - 1.5 = -0.5.
// c1 + t: y2 = 0.5 + t/2 >= 0 and x2's -0.5 - t/2 <= 0: t >= -1.
// c3 + t: y2 = 0.5 - t/2 >= 0, x2's -0.5 - t/2 <= 0: t in [-1, 1].
// b1 + t and b2 + t both move x1 by t/2: x1 >= 0 and row 3's 8 + t/2 <= 12.
TEST(SensitivityTest, EqualityRowAndFreeVariableMax) {
  const SolvedModel s = SolveAndAnalyse({0,
                                         {2, 1, 1},
                                         {">=0", ">=0", "无约束"},
                                         {{1, 1, 1}, {1, 0, -1}, {1, 2, 0}},
                                         {"=", "<=", "<="},
                                         {6, 10, 12}});
  ExpectFigures(
      s.Report, {{8, 0, 2, kInf, 1}, {0, -0.5, 1, 0.5, kInf}, {-2, 0, 1, 1, 1}},
      {{6, kEq, 6, 0, 1.5, 8, 16}, {10, kLe, 10, 0, 0.5, 8, 16}, {8, kLe, 12, 4, 0, kInf, 4}});
  EXPECT_TRUE(s.Report.Variables[2].Basic);
}

// A row with a negative right-hand side is analysed as the store holds it
// after the solve: x1 + x2 >= -4 ... here -x1 - x2 >= -4 becomes x1 + x2 <= 4.
TEST(SensitivityTest, RewrittenRowIsReportedAsStored) {
  const SolvedModel s = SolveAndAnalyse({0, {1, 2}, {}, {{-1, -1}, {1, 0}}, {">=", "<="}, {-4, 3}});
  ExpectFigures(s.Report, {{0, -1, 1, 1, kInf}, {4, 0, 2, kInf, 1}},
                {{4, kLe, 4, 0, 2, kInf, 4}, {0, kLe, 3, 3, 0, kInf, 3}});
}

// Max x1 + x2 with x1 <= 1, x2 <= 1, x1 + x2 <= 2: three rows meet at the
// optimum (1, 1), so one slack is basic at 0.
TEST(SensitivityTest, DegenerateOptimumIsFlagged) {
  const SolvedModel s =
      SolveAndAnalyse({0, {1, 1}, {}, {{1, 0}, {0, 1}, {1, 1}}, {"<=", "<=", "<="}, {1, 1, 2}});
  ASSERT_EQ(s.Report.Status, AnalysisStatus::kDone);
  EXPECT_TRUE(s.Report.Degenerate);
  // The basic slack at 0 stops every right-hand side from moving one way.
  int zero_ranges = 0;
  for (const ConstraintRange& c : s.Report.Constraints) {
    if (c.AllowableIncrease == 0.0 || c.AllowableDecrease == 0.0) ++zero_ranges;
  }
  EXPECT_GE(zero_ranges, 2);
  EXPECT_EQ(DegenerateNote(), "最优解退化：影子价格和变化范围取决于当前最优基");
}

// Two "=" rows that say the same thing: the second one's artificial column
// stays basic at 0. The analysis holds that row fixed (no room either way)
// and prices the first.
TEST(SensitivityTest, RedundantEqualityRow) {
  const SolvedModel s = SolveAndAnalyse(
      {0, {1, 2, 0}, {}, {{1, 1, 0}, {2, 2, 0}, {0, 1, 1}}, {"=", "=", "<="}, {2, 4, 5}});
  ASSERT_EQ(s.Report.Status, AnalysisStatus::kDone);
  EXPECT_TRUE(s.Report.Degenerate);
  EXPECT_EQ(s.Report.Variables[1].Value, 2);
  double objective_rate = 0.0;  // the duals of the two copies share one price
  for (int i = 0; i < 2; ++i) {
    const ConstraintRange& c = s.Report.Constraints[i];
    objective_rate += c.ShadowPrice * (i == 0 ? 1.0 : 2.0);
    if (c.Basic) {
      EXPECT_EQ(c.AllowableIncrease, 0.0);
      EXPECT_EQ(c.AllowableDecrease, 0.0);
    }
  }
  EXPECT_EQ(objective_rate, 2.0);
}

TEST(SensitivityTest, OutcomesWithoutOptimumHaveNoAnalysis) {
  const struct {
    Lp Model;
    OutcomeCode Outcome;
  } cases[] = {
      {{0, {1, 1}, {}, {{1, -1}, {1, -2}}, {"<=", "<="}, {1, 2}}, kUnbounded},
      {{0, {1, 1}, {}, {{1, 1}, {1, 1}}, {"<=", ">="}, {2, 4}}, kInfeasible},
      {{0, {1}, {}, {{1}}, {"="}, {5}}, kNotSolved},
  };
  for (const auto& c : cases) {
    ModelStore store = MakeStore(c.Model);
    SolverState state;
    (void)Solve(store, state);
    ASSERT_EQ(state.SolveState, c.Outcome);
    const SensitivityReport report = AnalyseSensitivity(store, state);
    EXPECT_EQ(report.Status, AnalysisStatus::kNoOptimum);
    EXPECT_TRUE(report.Variables.empty());
  }
}

// The basis of another model (stale arrays after a file was read) must not
// be analysed as if it were this model's.
TEST(SensitivityTest, BasisOfAnotherModelIsRefused) {
  ModelStore first =
      MakeStore({0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}});
  SolverState state;
  (void)Solve(first, state);
  const ModelStore other = MakeStore({0, {1, 1}, {}, {{1, 1}, {1, -1}}, {"<=", "="}, {4, 2}});
  EXPECT_NE(AnalyseSensitivity(other, state).Status, AnalysisStatus::kDone);
}

// One or two threads give the same bits.
TEST(SensitivityTest, ThreadsGiveTheSameFigures) {
  Lp lp{0, {}, {}, {}, {}, {}};
  const int n = 90;
  const int m = 70;
  for (int j = 0; j < n; ++j) lp.Cost.push_back(1 + (j * 7) % 11);
  for (int i = 0; i < m; ++i) {
    std::vector<double> row;
    for (int j = 0; j < n; ++j) row.push_back(1 + (i * 31 + j * 17) % 9);
    lp.A.push_back(row);
    lp.Rel.push_back("<=");
    lp.Rhs.push_back(100 + i % 7);
  }
  ModelStore store = MakeStore(lp);
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  const SensitivityReport one = AnalyseSensitivity(store, state, 1);
  const SensitivityReport two = AnalyseSensitivity(store, state, 2);
  ASSERT_EQ(one.Status, AnalysisStatus::kDone);
  for (size_t j = 0; j < one.Variables.size(); ++j) {
    EXPECT_EQ(one.Variables[j].AllowableIncrease, two.Variables[j].AllowableIncrease);
    EXPECT_EQ(one.Variables[j].AllowableDecrease, two.Variables[j].AllowableDecrease);
    EXPECT_EQ(one.Variables[j].ReducedCost, two.Variables[j].ReducedCost);
  }
  for (size_t i = 0; i < one.Constraints.size(); ++i) {
    EXPECT_EQ(one.Constraints[i].AllowableIncrease, two.Constraints[i].AllowableIncrease);
    EXPECT_EQ(one.Constraints[i].AllowableDecrease, two.Constraints[i].AllowableDecrease);
  }
}

}  // namespace
}  // namespace tarnel::testing
