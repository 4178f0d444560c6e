// Textbook models that the floating-point rules refuse get the exact answer:
// the same class as GLPK's exact simplex and as QSopt_ex on the same rational
// data, and for an optimum a solution that satisfies every row and sign
// exactly in rationals, with c.x equal to the objective, and the objective
// GLPK found (and QSopt_ex's, exactly). The same holds when the exact rules
// get no time and the exact LP solver answers instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "ExactCheck.h"
#include "QsoptReferee.h"
#include "Referee.h"
#include "TextbookLp.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactSolve.h"
#include "core/solver/Solve.h"

namespace tarnel::testing {
namespace {

constexpr int kRefusedModels = 300;
constexpr int kSecondTierModels = 30;

OutcomeClass ClassOf(OutcomeCode state) {
  return state == kUnbounded    ? OutcomeClass::kUnbounded
         : state == kInfeasible ? OutcomeClass::kInfeasible
                                : OutcomeClass::kOptimum;
}

// QSopt_ex on the same rational data: the same class, the same objective
// exactly, and the unrounded exact solution holds in rationals.
void ExpectQsoptAgrees(const ModelStore& model, const SolverState& state,
                       const ExactFallbackTrace& trace, uint64_t seed) {
  const std::optional<QsoptAnswer> q = SolveWithQsoptDirectly(model);
  ASSERT_TRUE(q) << "seed " << seed;
  ASSERT_EQ(ClassOf(state.SolveState), q->Class) << "seed " << seed;
  if (q->Class != OutcomeClass::kOptimum) return;
  const mpq_class objective = state.IsMin ? mpq_class(-trace.ObjValue) : trace.ObjValue;
  EXPECT_EQ(objective, q->Objective) << "seed " << seed;
  EXPECT_EQ(RationalOptimumFault(model, trace.Solution, objective), "") << "seed " << seed;
  EXPECT_EQ(NearestDouble(trace.ObjValue), state.ObjValue) << "seed " << seed;
}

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
    ExactFallbackTrace trace;
    const SolveMessage after = SolveWithExactFallback(store, state, nullptr, {.Trace = &trace});
    ASSERT_EQ(after, SolveMessage::kExactAnswer) << "seed " << seed;
    EXPECT_EQ(trace.Tier, 1) << "seed " << seed;
    // QSopt_ex takes a few hundred milliseconds a model: every fifth.
    if (refused % 5 == 0) ExpectQsoptAgrees(model, state, trace, seed);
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

TEST(ExactFallbackTest, RefusedTextbookModelsGetTheExactLpSolversAnswer) {
  ExactOptions no_time;
  no_time.TimeBudget = std::chrono::milliseconds(0);
  ExactHelperOptions helper;
  helper.Path = TARNEL_EXACT_HELPER;
  int answered = 0;
  for (uint64_t seed = 0; answered < kSecondTierModels; ++seed) {
    const ModelStore model = TextbookLp(seed);
    ModelStore floating = model;
    SolverState floating_state;
    const SolveMessage before = Solve(floating, floating_state);
    if (before != SolveMessage::kUnreliable && before != SolveMessage::kTooManyIterations) continue;
    ModelStore store = model;
    SolverState state;
    ExactFallbackTrace trace;
    ASSERT_EQ(SolveWithExactFallback(store, state, nullptr,
                                     {.Exact = no_time, .Helper = helper, .Trace = &trace}),
              SolveMessage::kExactAnswer)
        << "seed " << seed;
    ASSERT_EQ(trace.Tier, 2) << "seed " << seed;
    ++answered;
    ExpectQsoptAgrees(model, state, trace, seed);
    if (ClassOf(state.SolveState) == OutcomeClass::kOptimum) {
      for (int32_t j = 0; j < store.VarCount; ++j) {
        EXPECT_EQ(store.Solution[j], NearestDouble(trace.Solution[j])) << "seed " << seed;
      }
    }
  }
}

}  // namespace
}  // namespace tarnel::testing
