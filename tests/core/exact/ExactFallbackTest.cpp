#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LpFixture.h"
#include "RandomLp.h"
#include "TextbookLp.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactNumber.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

bool NumericRefusal(SolveMessage m) {
  return m == SolveMessage::kUnreliable || m == SolveMessage::kTooManyIterations ||
         m == SolveMessage::kNumericOverflow;
}

// Every model the floating-point rules solve without a residue reduced cost
// keeps its result to the bit: store, outcome, basis, pivots and message.
void ExpectUntouched(const ModelStore& model, const char* family, uint64_t seed, int& kept) {
  ModelStore plain = model;
  SolverState plain_state;
  const SolveMessage plain_message = Solve(plain, plain_state);
  ModelStore store = model;
  SolverState state;
  const SolveMessage message = SolveWithExactFallback(store, state);
  if (NumericRefusal(plain_message) ||
      (plain_message == SolveMessage::kNone && HasResidueReducedCost(plain, plain_state))) {
    // Either the exact answer or, when the exact solve could not finish,
    // the refusal exactly as before.
    if (message != SolveMessage::kExactAnswer) {
      EXPECT_EQ(message, plain_message) << family << seed;
      EXPECT_EQ(store, plain) << family << seed;
      EXPECT_EQ(OutcomeOf(state), OutcomeOf(plain_state)) << family << seed;
    }
    return;
  }
  ++kept;
  EXPECT_EQ(message, plain_message) << family << seed;
  EXPECT_EQ(store, plain) << family << seed;
  EXPECT_EQ(OutcomeOf(state), OutcomeOf(plain_state)) << family << seed;
  EXPECT_EQ(state.PivotCount, plain_state.PivotCount) << family << seed;
  EXPECT_EQ(state.BasisCol, plain_state.BasisCol) << family << seed;
}

TEST(ExactFallbackTest, ModelsTheRulesSolveKeepEveryBit) {
  int kept = 0;
  for (uint64_t seed = 0; seed < 400; ++seed) {
    ExpectUntouched(testing::RandomLp(seed, 12), "random ", seed, kept);
    ExpectUntouched(testing::RandomScaledLp(seed, 8), "scaled ", seed, kept);
  }
  for (uint64_t seed = 0; seed < 10; ++seed) {
    ExpectUntouched(testing::FeasibleDenseLp(seed, 40, 30), "dense ", seed, kept);
  }
  EXPECT_GT(kept, 400);
}

TEST(ExactFallbackTest, ValuesBeyondTheDoubleRangeAreNotApplied) {
  ModelStore store = testing::MakeStore(testing::Lp{0, {1, 1}, {}, {{1, 1}}, {"<="}, {4}});
  ModelStore solved = store;
  SolverState state;
  ASSERT_EQ(Solve(solved, state), SolveMessage::kNone);
  ExactResult result = ExactSolve(solved);
  ASSERT_EQ(result.Status, ExactStatus::kFinished);
  const SolverState before = state;
  const ModelStore store_before = solved;
  mpq_class huge;
  mpz_ui_pow_ui(huge.get_num_mpz_t(), 10, 400);
  ExactResult too_big = result;
  too_big.ObjValue = huge;
  EXPECT_FALSE(ApplyExactResult(too_big, solved, state));
  too_big = result;
  too_big.Solution[0] = -huge;
  EXPECT_FALSE(ApplyExactResult(too_big, solved, state));
  EXPECT_EQ(OutcomeOf(state), OutcomeOf(before));
  EXPECT_EQ(solved, store_before);
  EXPECT_TRUE(ApplyExactResult(result, solved, state));
}

// A textbook model whose optimum is a whole edge (x1 ranges over
// [-154/27, -19/7] among the optima): the floating-point rules end with a
// reduced cost of rounding size where the exact one is 0 and call the optimum
// unique. The residue sends it to the exact solve, which says "many".
TEST(ExactFallbackTest, ResidueReducedCostGetsTheExactVerdict) {
  const ModelStore model = testing::TextbookLp(13);
  ModelStore plain = model;
  SolverState plain_state;
  ASSERT_EQ(Solve(plain, plain_state), SolveMessage::kNone);
  ASSERT_EQ(plain_state.SolveState, kUniqueOptimum);
  EXPECT_TRUE(HasResidueReducedCost(plain, plain_state));
  ModelStore store = model;
  SolverState state;
  EXPECT_EQ(SolveWithExactFallback(store, state), SolveMessage::kExactAnswer);
  EXPECT_EQ(state.SolveState, kManyOptima);
}

// Data typed as 15-digit thirds: the floating-point rules refuse both, on a
// pivot or a phase-1 optimum that is only rounding residue.
TEST(ExactFallbackTest, TypedThirdsGetTheExactAnswer) {
  // Max 2 x1 + 0.333333333333333 x2 + x3;
  //   0.333333333333333 x1 + x3 = 4;  0.333333333333333 x1 + 3 x2 + 3 x3 <= 4.
  // Exactly: x1 = 4 / 0.333333333333333, x2 = x3 = 0, a unique optimum.
  const double third = 0.333333333333333;
  ModelStore store = testing::MakeStore(
      testing::Lp{0, {2, third, 1}, {}, {{third, 0, 1}, {third, 3, 3}}, {"=", "<="}, {4, 4}});
  SolverState state;
  ModelStore plain = store;
  SolverState plain_state;
  ASSERT_EQ(Solve(plain, plain_state), SolveMessage::kUnreliable);
  ASSERT_EQ(SolveWithExactFallback(store, state), SolveMessage::kExactAnswer);
  const mpq_class x1 = mpq_class(4) / mpq_class(333333333333333, 1000000000000000);
  EXPECT_EQ(state.SolveState, kUniqueOptimum);
  EXPECT_EQ(state.ObjValue, NearestDouble(2 * x1));
  EXPECT_EQ(store.Solution, (std::vector<double>{NearestDouble(x1), 0.0, 0.0}));

  // Max 3 x1 + 3 x2;  x2 <= 2;  x1 + 0.666666666666667 x2 <= 1;
  //   1.33333333333333 x1 + 1.33333333333333 x2 = 2.
  // x1 + x2 = 1.5000000000000037... cannot meet the second row: infeasible
  // by 6e-15, which the floating-point phase 1 cannot tell from residue.
  ModelStore hair = testing::MakeStore(
      testing::Lp{0,
                  {3, 3},
                  {},
                  {{0, 1}, {1, 0.666666666666667}, {1.33333333333333, 1.33333333333333}},
                  {"<=", "<=", "="},
                  {2, 1, 2}});
  SolverState hair_state;
  ASSERT_EQ(SolveWithExactFallback(hair, hair_state), SolveMessage::kExactAnswer);
  EXPECT_EQ(hair_state.SolveState, kInfeasible);
  EXPECT_LT(hair_state.ObjValue, 0.0);
  EXPECT_EQ(hair.Solution, (std::vector<double>{0.0, 0.0}));
}

// The pivot cap and a cancel during the exact solve leave the refusal.
TEST(ExactFallbackTest, CancelDuringTheExactSolveLeavesTheRefusal) {
  uint64_t seed = 0;
  ModelStore model;
  for (;; ++seed) {
    model = testing::TextbookLp(seed);
    ModelStore copy = model;
    SolverState s;
    if (Solve(copy, s) == SolveMessage::kUnreliable) break;
  }
  ModelStore store = model;
  SolverState state;
  ExactOptions no_time;
  no_time.TimeBudget = std::chrono::milliseconds(0);
  ExactHelperOptions no_helper;
  no_helper.Enabled = false;
  EXPECT_EQ(SolveWithExactFallback(store, state, nullptr, {.Exact = no_time, .Helper = no_helper}),
            SolveMessage::kUnreliable)
      << "seed " << seed;
  EXPECT_EQ(state.SolveState, kNotSolved);
  EXPECT_TRUE(
      std::all_of(store.Solution.begin(), store.Solution.end(), [](double v) { return v == 0.0; }));
}

}  // namespace
}  // namespace tarnel
