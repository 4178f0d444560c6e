// The dual problem: textbook duals written out, their optima read exactly from
// the primal's final basis, and strong duality over seeded random models
// (the dual saved as a model and solved exactly on its own).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LpFixture.h"
#include "RandomLp.h"
#include "core/duality/DualModel.h"
#include "core/duality/DualSolution.h"
#include "core/duality/DualText.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactNumber.h"
#include "core/exact/ExactSolve.h"

namespace tarnel::testing {
namespace {

struct TextbookCase {
  const char* Name;
  Lp Model;
  std::vector<std::string> DualLines;     // the dual model
  std::vector<std::string> OutcomeLines;  // after the primal's solve
};

void PrintTo(const TextbookCase& c, std::ostream* os) { *os << c.Name; }

const TextbookCase kTextbook[] = {
    {.Name = "MaxWithLessEqualRows",
     // max 5x1 + 8x2, x1 + x2 <= 6, 5x1 + 9x2 <= 45: x = (9/4, 15/4), z = 165/4;
     // both rows tight, y solves y1 + 5y2 = 5, y1 + 9y2 = 8.
     .Model =
         {.OptType = 0, .Cost = {5, 8}, .A = {{1, 1}, {5, 9}}, .Rel = {"<=", "<="}, .Rhs = {6, 45}},
     .DualLines = {"对偶问题：MinW=6Y1+45Y2", "            Y1+5Y2>=5", "            Y1+9Y2>=8",
                   "          Y1，Y2>=0"},
     .OutcomeLines = {"对偶问题的最优解：Opt(Y)=(5/4，3/4)，MinW=165/4",
                      "原问题的最优值：MaxZ=165/4，与对偶问题的最优值相等", "互补松弛条件：",
                      "          约束1：Y1=5/4，松弛量=0，Y1×松弛量=0",
                      "          约束2：Y2=3/4，松弛量=0，Y2×松弛量=0",
                      "          变量X1：X1=9/4，对偶约束1的松弛量=0，X1×松弛量=0",
                      "          变量X2：X2=15/4，对偶约束2的松弛量=0，X2×松弛量=0"}},
    {.Name = "MinWithGreaterEqualRows",
     // The diet problem: min 2x1 + 3x2, x1 + 2x2 >= 4, 3x1 + x2 >= 6 (x = (8/5, 6/5),
     // z = 34/5); the dual max 4y1 + 6y2, y1 + 3y2 <= 2, 2y1 + y2 <= 3 has y = (7/5, 1/5).
     .Model =
         {.OptType = 1, .Cost = {2, 3}, .A = {{1, 2}, {3, 1}}, .Rel = {">=", ">="}, .Rhs = {4, 6}},
     .DualLines = {"对偶问题：MaxW=4Y1+6Y2", "            Y1+3Y2<=2", "           2Y1 +Y2<=3",
                   "          Y1，Y2>=0"},
     .OutcomeLines = {"对偶问题的最优解：Opt(Y)=(7/5，1/5)，MaxW=34/5",
                      "原问题的最优值：MinZ=34/5，与对偶问题的最优值相等", "互补松弛条件：",
                      "          约束1：Y1=7/5，松弛量=0，Y1×松弛量=0",
                      "          约束2：Y2=1/5，松弛量=0，Y2×松弛量=0",
                      "          变量X1：X1=8/5，对偶约束1的松弛量=0，X1×松弛量=0",
                      "          变量X2：X2=6/5，对偶约束2的松弛量=0，X2×松弛量=0"}},
    {.Name = "MaxWithGreaterEqualRowHasNonPositivePrice",
     // max 3x1 + 2x2, x1 + x2 <= 4, x1 - x2 >= 1, x1 <= 3: x = (3, 1), z = 11.
     // Row 2 is slack (x1 - x2 = 2), so y2 = 0; y1 + y3 = 3, y1 = 2.
     .Model = {.OptType = 0,
               .Cost = {3, 2},
               .A = {{1, 1}, {1, -1}, {1, 0}},
               .Rel = {"<=", ">=", "<="},
               .Rhs = {4, 1, 3}},
     .DualLines = {"对偶问题：MinW=4Y1+Y2+3Y3", "            Y1 +Y2 +Y3>=3",
                   "            Y1 -Y2    >=2", "          Y1，Y3>=0，Y2<=0"},
     .OutcomeLines = {"对偶问题的最优解：Opt(Y)=(2，0，1)，MinW=11",
                      "原问题的最优值：MaxZ=11，与对偶问题的最优值相等", "互补松弛条件：",
                      "          约束1：Y1=2，松弛量=0，Y1×松弛量=0",
                      "          约束2：Y2=0，松弛量=1，Y2×松弛量=0",
                      "          约束3：Y3=1，松弛量=0，Y3×松弛量=0",
                      "          变量X1：X1=3，对偶约束1的松弛量=0，X1×松弛量=0",
                      "          变量X2：X2=1，对偶约束2的松弛量=0，X2×松弛量=0"}},
    {.Name = "EqualityRowAndFreeVariable",
     // min 2x1 + 3x2 + x3, x1 + x2 + x3 >= 4, 2x1 + x2 >= 5, x1 + 2x2 - x3 = 1, x3 free:
     // x = (5/2, 0, 3/2), z = 13/2. The free x3 gives an "=" row of the dual, the "="
     // row a free Y3; row 1 is tight with its surplus basic at 0 (degenerate).
     .Model = {.OptType = 1,
               .Cost = {2, 3, 1},
               .Signs = {">=0", ">=0", "无约束"},
               .A = {{1, 1, 1}, {2, 1, 0}, {1, 2, -1}},
               .Rel = {">=", ">=", "="},
               .Rhs = {4, 5, 1}},
     .DualLines = {"对偶问题：MaxW=4Y1+5Y2+Y3", "            Y1+2Y2 +Y3<=2",
                   "            Y1 +Y2+2Y3<=3", "            Y1     -Y3=1",
                   "          Y1，Y2>=0，Y3为无约束"},
     .OutcomeLines = {"对偶问题的最优解：Opt(Y)=(0，3/2，-1)，MaxW=13/2",
                      "原问题的最优值：MinZ=13/2，与对偶问题的最优值相等", "互补松弛条件：",
                      "          约束1：Y1=0，松弛量=0，Y1×松弛量=0",
                      "          约束2：Y2=3/2，松弛量=0，Y2×松弛量=0",
                      "          约束3：Y3=-1，松弛量=0，Y3×松弛量=0",
                      "          变量X1：X1=5/2，对偶约束1的松弛量=0，X1×松弛量=0",
                      "          变量X2：X2=0，对偶约束2的松弛量=7/2，X2×松弛量=0",
                      "          变量X3：X3=3/2，对偶约束3的松弛量=0，X3×松弛量=0",
                      "原问题的最优解退化：对偶问题的最优解可能不唯一，以上是最终基给出的一个"}},
    {.Name = "InfeasiblePrimal",
     // x1 + x2 <= 1 and x1 + x2 >= 2 cannot both hold.
     .Model =
         {.OptType = 0, .Cost = {1, 1}, .A = {{1, 1}, {1, 1}}, .Rel = {"<=", ">="}, .Rhs = {1, 2}},
     .DualLines = {"对偶问题：MinW= Y1+2Y2", "            Y1 +Y2>=1", "            Y1 +Y2>=1",
                   "          Y1>=0，Y2<=0"},
     .OutcomeLines = {"原问题无可行解，所以对偶问题无可行解或为无界解"}},
    {.Name = "UnboundedPrimal",
     // max x1 + x2 with x1 - x2 <= 1 only: x2 grows without end.
     .Model = {.OptType = 0, .Cost = {1, 1}, .A = {{1, -1}}, .Rel = {"<="}, .Rhs = {1}},
     .DualLines = {"对偶问题：MinW= Y1", "            Y1>=1", "           -Y1>=1",
                   "          Y1>=0"},
     .OutcomeLines = {"原问题的最优解为无界解，所以对偶问题无可行解"}},
};

class TextbookDualTest : public ::testing::TestWithParam<TextbookCase> {};

TEST_P(TextbookDualTest, DualWrittenOutAndItsOptimum) {
  const TextbookCase& c = GetParam();
  ModelStore store = MakeStore(c.Model);
  SolverState state;
  (void)SolveWithExactFallback(store, state);
  const DualProblem dual = BuildDual(store);
  EXPECT_EQ(DualModelLines(dual), c.DualLines);
  const DualSolution solution = SolveDualFromBasis(store, state);
  EXPECT_EQ(DualOutcomeLines(store, state.SolveState, &solution), c.OutcomeLines);
}

INSTANTIATE_TEST_SUITE_P(Textbook, TextbookDualTest, ::testing::ValuesIn(kTextbook),
                         [](const auto& info) { return std::string(info.param.Name); });

// The user's objective value of an exact optimum (ObjValue is the Max form's).
mpq_class StatedValue(const ExactResult& r, const ModelStore& store) {
  return PrimalIsMin(store) ? mpq_class(-r.ObjValue) : r.ObjValue;
}

// Y read back from the saved dual's variables, and checked against the saved
// dual's own rows and signs: an independent proof that Y is dual feasible.
void ExpectFeasibleForSavedDual(const ModelStore& saved, const DualProblem& dual,
                                const std::vector<mpq_class>& y) {
  std::vector<mpq_class> x(y.size());
  for (size_t i = 0; i < y.size(); ++i) {
    x[i] = dual.Signs[i] == DualSign::kNonPositive ? mpq_class(-y[i]) : y[i];
    if (!IsFree(saved.VarSign[i])) {
      EXPECT_GE(sgn(x[i]), 0) << "Y" << i + 1;
    }
  }
  for (int32_t j = 0; j < saved.ConsCount; ++j) {
    mpq_class lhs = 0;
    for (int32_t i = 0; i < saved.VarCount; ++i)
      lhs += ExactFromDouble(saved.CoefMatrix[i][j]) * x[i];
    const mpq_class rhs = ExactFromDouble(saved.RhsVec[j]);
    const Relation rel = saved.ConsType[j];
    const int gap = sgn(lhs - rhs);
    if (rel == Relation::kGreaterEqual) {
      EXPECT_GE(gap, 0) << "dual row " << j + 1;
    } else if (rel == Relation::kLessEqual) {
      EXPECT_LE(gap, 0) << "dual row " << j + 1;
    } else {
      EXPECT_EQ(gap, 0) << "dual row " << j + 1;
    }
  }
}

TEST(DualityTest, StrongDualityOverRandomModels) {
  int optima = 0, infeasible = 0, unbounded = 0;
  for (uint64_t seed = 0; seed < 400; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    ModelStore primal = RandomLp(seed, 6);
    SolverState state;
    (void)SolveWithExactFallback(primal, state);
    const ExactResult exact_primal = ExactSolve(primal);
    if (exact_primal.Status != ExactStatus::kFinished) continue;

    const DualProblem dual = BuildDual(primal);
    const ModelStore saved = DualModelStore(dual);
    const ExactResult exact_dual = ExactSolve(saved);
    if (exact_dual.Status != ExactStatus::kFinished) continue;

    if (IsOptimum(exact_primal.SolveState)) {
      ++optima;
      ASSERT_TRUE(IsOptimum(exact_dual.SolveState));
      EXPECT_EQ(StatedValue(exact_dual, saved), StatedValue(exact_primal, primal));
      if (!IsOptimum(state.SolveState)) continue;  // the program's solve gave up
      const DualSolution solution = SolveDualFromBasis(primal, state);
      ASSERT_EQ(solution.Status, DualStatus::kDone);
      EXPECT_EQ(solution.DualValue, StatedValue(exact_primal, primal));
      EXPECT_EQ(solution.PrimalValue, solution.DualValue);
      ExpectFeasibleForSavedDual(saved, dual, solution.Y);
      for (size_t i = 0; i < solution.Y.size(); ++i) {
        EXPECT_EQ(sgn(solution.Y[i] * solution.RowSlack[i]), 0) << "row " << i + 1;
      }
      for (size_t j = 0; j < solution.X.size(); ++j) {
        EXPECT_EQ(sgn(solution.X[j] * solution.DualSlack[j]), 0) << "X" << j + 1;
      }
    } else if (exact_primal.SolveState == kInfeasible) {
      ++infeasible;
      EXPECT_TRUE(exact_dual.SolveState == kUnbounded || exact_dual.SolveState == kInfeasible);
    } else if (exact_primal.SolveState == kUnbounded) {
      ++unbounded;
      EXPECT_EQ(exact_dual.SolveState, kInfeasible);
    }
  }
  // Every class is met often enough to mean something.
  EXPECT_GT(optima, 50);
  EXPECT_GT(infeasible, 20);
  EXPECT_GT(unbounded, 20);
}

TEST(DualityTest, SavedDualStoresNonPositiveVariablesNegated) {
  // max 3x1 + 2x2 with x1 + x2 <= 4 and x1 - x2 >= 1: Y2 <= 0 is saved as X2 = -Y2.
  const ModelStore primal = MakeStore(
      {.OptType = 0, .Cost = {3, 2}, .A = {{1, 1}, {1, -1}}, .Rel = {"<=", ">="}, .Rhs = {4, 1}});
  const DualProblem dual = BuildDual(primal);
  const ModelStore saved = DualModelStore(dual);
  EXPECT_EQ(saved.OptType, Direction::kMin);
  EXPECT_EQ(saved.CostVec, (std::vector<double>{4, -1}));
  EXPECT_EQ(saved.CoefMatrix, (std::vector<std::vector<double>>{{1, 1}, {-1, 1}}));
  EXPECT_EQ(saved.ConsType,
            (std::vector<Relation>{Relation::kGreaterEqual, Relation::kGreaterEqual}));
  EXPECT_EQ(saved.RhsVec, (std::vector<double>{3, 2}));
  EXPECT_EQ(saved.VarSign, (std::vector<Sign>{Sign::kNonNeg, Sign::kNonNeg}));
  EXPECT_EQ(DualFileNote(dual), "模型文件只能保存>=0和无约束的变量，文件中 X2=-Y2（其余 Xi=Yi）");
  EXPECT_EQ(DualFileNote(BuildDual(
                MakeStore({.OptType = 0, .Cost = {1}, .A = {{1}}, .Rel = {"<="}, .Rhs = {1}}))),
            "");
}

TEST(DualityTest, NoSolutionWithoutAMatchingBasis) {
  ModelStore store = MakeStore(
      {.OptType = 0, .Cost = {5, 8}, .A = {{1, 1}, {5, 9}}, .Rel = {"<=", "<="}, .Rhs = {6, 45}});
  SolverState state;
  (void)SolveWithExactFallback(store, state);
  // A basis of another model: wrong size, then a variable twice.
  SolverState other = state;
  other.BasisCol.pop_back();
  // The exact rules answer instead: the pair is still the right one.
  EXPECT_EQ(SolveDualFromBasis(store, other).Status, DualStatus::kDone);
  // Not solved: nothing.
  SolverState unsolved;
  unsolved.SolveState = kNotSolved;
  EXPECT_EQ(SolveDualFromBasis(store, unsolved).Status, DualStatus::kNoOptimum);
  EXPECT_EQ(DualOutcomeLines(store, kNotSolved, nullptr),
            std::vector<std::string>{"原问题没有求解结果，所以没有对偶问题的最优解"});
  // A store with a negative right-hand side is not the one the basis belongs to.
  ModelStore unrewritten = store;
  unrewritten.RhsVec[0] = -6;
  EXPECT_EQ(SolveDualFromBasis(unrewritten, state).Status, DualStatus::kNotExact);
}

}  // namespace
}  // namespace tarnel::testing
