// The solve the program runs: the floating-point rules first, and the same
// rules in exact rational arithmetic where rounding made them give up.
//
// The exact solve takes over when the floating-point solve ends "not solved"
// for a numeric reason (the rounding guards, the pivot cap, an overflow in
// its arithmetic) or ends in an optimum while some non-basic column has a
// reduced cost of rounding size (0 < |Sigma| <= 1e-9 * max(1, largest |Cost|),
// copy columns skipped as in the test for many optima): such a residue
// stands where exact arithmetic has 0 and decides "unique" against "many".
// Every other solve keeps its floating-point result to the bit.
//
// The floating-point solve stops at its first pivot that the rounding guard
// marks (SolveStop::kAtFirstDoubt): from there it could only be refused. If
// the exact solve then gives no answer, the floating-point solve runs again
// to the end of its rules, so a refusal keeps the message and state it has
// without the early stop (the pivot cap's or an overflow's where they end it).
#pragma once

#include <optional>
#include <vector>

#include "core/exact/ExactHelper.h"
#include "core/exact/ExactSolve.h"
#include "core/model/ModelStore.h"
#include "core/solver/Numerics.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"

namespace tarnel {

// Relative size below which a reduced cost at an optimum is rounding residue
// (numerics::kResidueRelative, scaled by max(1, largest |Cost|)).
inline constexpr double kResidueReducedCost = numerics::kResidueRelative;

// Which exact path answered, and how each tier ended (for the referee and
// the benchmarks).
struct ExactFallbackTrace {
  int Tier = 0;  // 0: the floating-point result stands; 1: the exact rules; 2: the exact LP solver
  bool Tier1Ran = false;
  ExactStatus Tier1 = ExactStatus::kFinished;
  bool Tier2Ran = false;
  HelperStatus Tier2 = HelperStatus::kMissing;
  double Tier1Milliseconds = 0.0;
  double Tier2Milliseconds = 0.0;
  // The exact answer before rounding (Tier 1 or 2): the maximisation form's
  // objective and, for an optimum, the values of the variables.
  mpq_class ObjValue;
  std::vector<mpq_class> Solution;
};

// True when the exact path takes over from a floating-point solve that
// left state and message (the refusals and the residue above).
[[nodiscard]] bool ExactPathTakesOver(const ModelStore& store, const SolverState& state,
                                      SolveMessage message);

// Solve, then the exact solve where the floating-point result cannot be
// trusted. When the exact solve finishes within its budget, its outcome
// (SolveState, ObjValue, Solution, final basis) replaces the floating-point
// one and the result is kExactAnswer. When it runs out of budget (time,
// tableau size, pivot cap), the exact LP solver (ExactHelper.h) gets the
// model (and the floating-point basis to start from, when helper asks for
// it); its answer counts the same way. When neither answers (cancelled, the
// helper missing, failed or out of time, values beyond the double range),
// the floating-point outcome and message stand (after a cancel the result
// is kCancelled: the caller restores what it saved), except that a refusal
// left standing because the helper ran out of its time limit says so
// (kExactTimedOut, not the rounding message). An exact optimum whose
// nearest doubles are not an optimal, feasible point (RoundedAnswer.h) ends
// "not solved" (state 4, objective 0, solution zeros) with
// kNotRepresentable. progress->Exact is set while either exact path runs.
struct FallbackOptions {
  SolveEngine Engine = SolveEngine::kFast;  // of the floating-point solve
  ExactOptions Exact{};                     // the exact rules' budget
  ExactHelperOptions Helper{};              // the exact LP solver beyond them
  ExactFallbackTrace* Trace = nullptr;      // filled when given
};

SolveMessage SolveWithExactFallback(ModelStore& store, SolverState& state,
                                    SolveProgress* progress = nullptr,
                                    const FallbackOptions& options = {});

// The exact path alone, on a store as a solve left it (rows rewritten): the
// exact rules, then the exact LP solver where they run out of budget.
// kExactAnswer when an exact answer replaced the outcome in state and store;
// kNotRepresentable when the exact optimum does not round to an optimal
// point (the outcome is then "not solved"); nothing, changing neither, when
// no answer came (cancelled, out of budget, the helper missing or failed).
[[nodiscard]] std::optional<SolveMessage> SolveExactly(ModelStore& store, SolverState& state,
                                                       SolveProgress* progress = nullptr,
                                                       const ExactOptions& options = {},
                                                       const ExactHelperOptions& helper = {},
                                                       ExactFallbackTrace* trace = nullptr);

// Whether the exact LP solver takes over after the exact rules ended so.
[[nodiscard]] bool HelperTakesOver(ExactStatus tier1, const ModelStore& store);

// True when state holds an optimum with a reduced cost at rounding level in
// a non-basic column (copy columns of basic variables skipped).
[[nodiscard]] bool HasResidueReducedCost(const ModelStore& store, const SolverState& state);

}  // namespace tarnel
