#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ExactCheck.h"
#include "LpFixture.h"
#include "RandomLp.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactNumber.h"
#include "core/exact/ExactSolve.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

using testing::ExactOptimumFault;
using testing::Lp;
using testing::MakeStore;

struct Case {
  const char* Name;
  Lp Model;
  OutcomeCode State;
  mpq_class Objective;              // maximisation form
  std::vector<mpq_class> Solution;  // empty: not checked
  int32_t Pivots;
};

// The small models of the solver's tests, solved exactly: the same outcome, the
// same pivots, the objective and solution as exact fractions.
TEST(ExactSolveTest, WorkedExamples) {
  const std::vector<Case> cases = {
      {"textbook max",
       {0, {2, 3}, {}, {{1, 1}, {1, 2}}, {"<=", "<="}, {4, 6}},
       kUniqueOptimum,
       10,
       {2, 2},
       2},
      {"two phases",
       {1, {2, 3}, {}, {{1, 1}, {1, 2}}, {">=", ">="}, {4, 6}},
       kUniqueOptimum,
       -10,
       {2, 2},
       2},
      {"unbounded though x1 would enter",
       {0, {1, 1}, {}, {{1, -1}, {1, -2}}, {"<=", "<="}, {1, 2}},
       kUnbounded,
       0,
       {},
       1},
      {"infeasible",
       {0, {1, 1}, {}, {{1, 1}, {1, 1}}, {"<=", ">="}, {2, 4}},
       kInfeasible,
       -2,
       {},
       1},
      {"many optima",
       {0, {1, 1}, {}, {{1, 1}, {1, -1}}, {"<=", "<="}, {4, 2}},
       kManyOptima,
       4,
       {3, 1},
       2},
      {"degenerate pivot",
       {0, {1, 0}, {}, {{1, 1}, {1, -1}}, {"<=", "<="}, {2, 0}},
       kUniqueOptimum,
       1,
       {1, 1},
       2},
      {"thirds",
       {0, {1, 1}, {}, {{3, 1}, {1, 3}}, {"<=", "<="}, {1, 1}},
       kUniqueOptimum,
       mpq_class(1, 2),
       {mpq_class(1, 4), mpq_class(1, 4)},
       2},
      {"free variable",
       {1, {1, 0}, {"无约束", ">=0"}, {{1, 1}, {0, 1}}, {">=", "<="}, {-4, 3}},
       kUniqueOptimum,
       7,
       {-7, 3},
       -1},
  };
  for (const Case& c : cases) {
    ModelStore store = MakeStore(c.Model);
    SolverState floating;
    ModelStore solved = store;
    ASSERT_EQ(Solve(solved, floating), SolveMessage::kNone) << c.Name;
    const ExactResult result = ExactSolve(solved);
    ASSERT_EQ(result.Status, ExactStatus::kFinished) << c.Name;
    EXPECT_EQ(result.SolveState, c.State) << c.Name;
    EXPECT_EQ(result.ObjValue, c.Objective) << c.Name << ": " << RationalText(result.ObjValue);
    if (!c.Solution.empty()) {
      EXPECT_EQ(result.Solution, c.Solution) << c.Name;
    }
    if (c.Pivots >= 0) {
      EXPECT_EQ(result.PivotCount, c.Pivots) << c.Name;
    }
    EXPECT_EQ(result.PivotCount, floating.PivotCount) << c.Name;
    if (c.State <= kManyOptima) {
      EXPECT_EQ(ExactOptimumFault(solved, result), "") << c.Name;
    }
  }
}

// Regression: the exact rules switch to Bland's rule at the 50th consecutive
// degenerate pivot, as the floating-point rules do. Beale's cycling model
//   max 10x1 - 57x2 - 9x3 - 24x4
//   0.5x1 - 5.5x2 - 2.5x3 + 9x4 <= 0,  0.5x1 - 1.5x2 - 0.5x3 + x4 <= 0,  x1 <= 1
// with three columns x5..x7 (costs 1000..1002, each x <= 0) that enter first,
// degenerately: switching at pivot 50 ends after 52 pivots, one later after 58.
TEST(ExactSolveTest, BlandsRuleTakesTheFiftiethDegeneratePivotItself) {
  const char* le = "<=";
  ModelStore store = MakeStore({.OptType = 0,
                                .Cost = {10, -57, -9, -24, 1000, 1001, 1002},
                                .Signs = {},
                                .A = {{0.5, -5.5, -2.5, 9, 0, 0, 0},
                                      {0.5, -1.5, -0.5, 1, 0, 0, 0},
                                      {1, 0, 0, 0, 0, 0, 0},
                                      {0, 0, 0, 0, 1, 0, 0},
                                      {0, 0, 0, 0, 0, 1, 0},
                                      {0, 0, 0, 0, 0, 0, 1}},
                                .Rel = {le, le, le, le, le, le},
                                .Rhs = {0, 0, 1, 0, 0, 0}});
  const ExactResult result = ExactSolve(store);
  ASSERT_EQ(result.Status, ExactStatus::kFinished);
  EXPECT_EQ(result.PivotCount, 52);
  EXPECT_EQ(result.SolveState, kUniqueOptimum);
  EXPECT_EQ(result.ObjValue, 1);
}

// Regression: in the exact rules too, a pivot with a positive ratio restarts
// the count of consecutive degenerate pivots. The model above with a fourth
// column x8 (cost 1003, x8 <= 0) and x7 <= 1: x8 enters degenerately, x7
// with the ratio 1, x6 and x5 degenerately, then the cycle; 59 pivots (53
// if the degenerate pivot before x7 were still counted).
TEST(ExactSolveTest, APositiveRatioRestartsTheDegenerateCount) {
  const char* le = "<=";
  ModelStore store = MakeStore({.OptType = 0,
                                .Cost = {10, -57, -9, -24, 1000, 1001, 1002, 1003},
                                .Signs = {},
                                .A = {{0.5, -5.5, -2.5, 9, 0, 0, 0, 0},
                                      {0.5, -1.5, -0.5, 1, 0, 0, 0, 0},
                                      {1, 0, 0, 0, 0, 0, 0, 0},
                                      {0, 0, 0, 0, 1, 0, 0, 0},
                                      {0, 0, 0, 0, 0, 1, 0, 0},
                                      {0, 0, 0, 0, 0, 0, 1, 0},
                                      {0, 0, 0, 0, 0, 0, 0, 1}},
                                .Rel = {le, le, le, le, le, le, le},
                                .Rhs = {0, 0, 1, 0, 0, 1, 0}});
  const ExactResult result = ExactSolve(store);
  ASSERT_EQ(result.Status, ExactStatus::kFinished);
  EXPECT_EQ(result.PivotCount, 59);
  EXPECT_EQ(result.SolveState, kUniqueOptimum);
  EXPECT_EQ(result.ObjValue, 1003);
}

TEST(ExactSolveTest, NoMoreColumnsThanRowsIsNotSolved) {
  const ModelStore store = MakeStore(Lp{0, {1}, {}, {{1}}, {"="}, {5}});
  EXPECT_EQ(ExactSolve(store).Status, ExactStatus::kSinglePoint);
}

TEST(ExactSolveTest, BudgetsStopTheSolve) {
  const ModelStore store = testing::FeasibleDenseLp(7, 30, 20);
  ExactOptions no_time;
  no_time.TimeBudget = std::chrono::milliseconds(0);
  EXPECT_EQ(ExactSolve(store, no_time).Status, ExactStatus::kOutOfTime);
  ExactOptions small;
  small.EntryBudget = 100;
  EXPECT_EQ(ExactSolve(store, small).Status, ExactStatus::kTooBig);
  SolveProgress progress;
  progress.CancelRequested = true;
  EXPECT_EQ(ExactSolve(store, {}, &progress).Status, ExactStatus::kCancelled);
}

// Where the floating-point rules finish without doubt, the exact rules reach
// the same outcome with the same objective and solution (within the
// floating-point rounding). They also take the same path (pivots, final
// basis) except where rounding broke a tie: measured on these seeds, every
// parting is at two reduced costs or two ratios that are exactly equal in
// rationals (7/330 against 7/330) but differ in the last bits as doubles.
struct Agreement {
  int Compared = 0;
  int SamePath = 0;
};

void ExpectAgreement(const ModelStore& model, const char* family, uint64_t seed, Agreement& count) {
  const std::string name = std::string(family) + std::to_string(seed);
  ModelStore store = model;
  SolverState state;
  if (Solve(store, state, {.Engine = SolveEngine::kReference}) != SolveMessage::kNone) return;
  if (HasResidueReducedCost(store, state)) return;
  ++count.Compared;
  const ExactResult exact = ExactSolve(store);
  ASSERT_EQ(exact.Status, ExactStatus::kFinished) << name;
  ASSERT_EQ(exact.SolveState, state.SolveState) << name;
  const double tol = 1e-9 * std::fmax(1.0, std::fabs(state.ObjValue));
  EXPECT_NEAR(NearestDouble(exact.ObjValue), state.ObjValue, tol) << name;
  const bool same_path =
      exact.PivotCount == state.PivotCount && exact.Tableau.BasisCol == state.BasisCol;
  if (same_path) ++count.SamePath;
  if (state.SolveState > kManyOptima) return;
  EXPECT_EQ(ExactOptimumFault(store, exact), "") << name;
  if (!same_path && state.SolveState == kManyOptima) return;  // another optimal vertex
  for (int32_t j = 0; j < store.VarCount; ++j) {
    EXPECT_NEAR(NearestDouble(exact.Solution[j]), store.Solution[j],
                1e-9 * std::fmax(1.0, std::fabs(store.Solution[j])))
        << name << " x" << j + 1;
  }
  if (!same_path) return;
  // Applying the result writes the same basis into the solver's state.
  SolverState applied;
  ModelStore target = store;
  ASSERT_TRUE(ApplyExactResult(exact, target, applied)) << name;
  EXPECT_EQ(applied.BasisCol, state.BasisCol) << name;
  EXPECT_EQ(applied.IsBasic, state.IsBasic) << name;
  EXPECT_EQ(applied.SolveState, state.SolveState) << name;
  EXPECT_EQ(applied.PivotCount, state.PivotCount) << name;
}

TEST(ExactSolveTest, AgreesWithTheReliableFloatingPointSolve) {
  Agreement count;
  for (uint64_t seed = 0; seed < 600; ++seed) {
    ExpectAgreement(testing::RandomLp(seed, 12), "random seed ", seed, count);
  }
  for (uint64_t seed = 0; seed < 20; ++seed) {
    ExpectAgreement(testing::FeasibleDenseLp(seed, 25, 15), "dense seed ", seed, count);
  }
  EXPECT_GT(count.Compared, 400);
  // 9 of 501 part at a rounded tie today; a fault in a rule would part most.
  EXPECT_GE(count.SamePath * 100, count.Compared * 97)
      << count.SamePath << " of " << count.Compared << " took the same path";
}

}  // namespace
}  // namespace tarnel
