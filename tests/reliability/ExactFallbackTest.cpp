// Textbook models that the floating-point rules refuse get the exact answer:
// the same class as GLPK's exact simplex, and for an optimum a solution that
// satisfies every row and sign exactly in rationals, with c.x equal to the
// objective, and the objective GLPK found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ExactCheck.h"
#include "Referee.h"
#include "TextbookLp.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactSolve.h"
#include "core/solver/Solve.h"

namespace tarnel::testing {
namespace {

constexpr int kRefusedModels = 300;

TEST(ExactFallbackTest, RefusedTextbookModelsGetTheExactAnswer) {
  int refused = 0;
  int exact_answers = 0;
  for (uint64_t seed = 0; refused < kRefusedModels; ++seed) {
    const ModelStore model = TextbookLp(seed);
    ModelStore floating = model;
    SolverState floating_state;
    const SolveMessage before = Solve(floating, floating_state);
    if (before != SolveMessage::kUnreliable && before != SolveMessage::kTooManyIterations) continue;
    ++refused;

    ModelStore store = model;
    SolverState state;
    const SolveMessage after = SolveWithExactFallback(store, state);
    ASSERT_EQ(after, SolveMessage::kExactAnswer) << "seed " << seed;
    ++exact_answers;
    const GlpkAnswer glpk = SolveWithGlpk(model);
    ASSERT_TRUE(glpk.Exact) << "seed " << seed;
    const OutcomeClass ours = state.SolveState == kUnbounded    ? OutcomeClass::kUnbounded
                              : state.SolveState == kInfeasible ? OutcomeClass::kInfeasible
                                                                : OutcomeClass::kOptimum;
    ASSERT_EQ(ours, glpk.Class) << "seed " << seed << "\n" << DescribeModel(model);
    if (ours != OutcomeClass::kOptimum) {
      EXPECT_TRUE(std::all_of(store.Solution.begin(), store.Solution.end(),
                              [](double v) { return v == 0.0; }))
          << "seed " << seed;
      continue;
    }
    const double objective = state.IsMin ? -state.ObjValue : state.ObjValue;
    EXPECT_NEAR(objective, glpk.Objective, 1e-9 * std::max(1.0, std::fabs(glpk.Objective)))
        << "seed " << seed;
    const ExactResult exact = ExactSolve(store);
    ASSERT_EQ(exact.Status, ExactStatus::kFinished);
    EXPECT_EQ(ExactOptimumFault(store, exact), "") << "seed " << seed;
    EXPECT_EQ(NearestDouble(exact.ObjValue), state.ObjValue) << "seed " << seed;
    for (int32_t j = 0; j < store.VarCount; ++j) {
      EXPECT_EQ(NearestDouble(exact.Solution[j]), store.Solution[j]) << "seed " << seed;
    }
  }
  EXPECT_EQ(exact_answers, kRefusedModels);
}

}  // namespace
}  // namespace tarnel::testing
