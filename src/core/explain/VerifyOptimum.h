// The exact check of a floating-point optimum, from its final basis: the
// basis is installed in rational arithmetic (OptimalFace.h), its basic
// solution must be feasible and no reduced cost positive, so the point is
// optimal; the values of the answer must be those of the exact point and
// objective up to rounding (a relative 1e-9, as the solver's guards); and "unique" or "many" must
// be what the optimal face says. A failed check means the floating-point answer is wrong: the
// caller solves again on the exact path (ExactFallback.h).
#pragma once

#include <atomic>
#include <string>

#include "core/explain/OptimalFace.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"

namespace tarnel {

enum class VerifyStatus {
  kVerified,    // proved as shown
  kWrong,       // exact arithmetic contradicts the answer (Reason says where)
  kUnverified,  // not checked: beyond the budget, cancelled, no optimum, data not finite
};

struct VerifyResult {
  VerifyStatus Status = VerifyStatus::kUnverified;
  std::string Reason;  // English, for tarnel-cli and the log; empty when verified
};

// The budget of the check: the exact entry budget of the exact path and a
// time limit of its own.
inline constexpr std::chrono::milliseconds kVerifyTimeBudget{10000};

[[nodiscard]] VerifyResult VerifyOptimum(const ModelStore& store, const SolverState& state,
                                         const ExactBudget& budget = {.Time = kVerifyTimeBudget},
                                         StopToken cancel = {});

// What checking an answer came to.
struct CheckedAnswer {
  VerifyResult Check;
  bool Replaced = false;  // the answer was wrong and the exact path's answer replaced it
};

// VerifyOptimum on the answer of a solve (store and state as it left them);
// when the check finds it wrong, the model is solved again on the exact path
// (SolveExactly, then SettleManyOptima) and its answer replaces the outcome,
// the message to show being kExactAnswer. A wrong answer that the exact path
// cannot replace (out of budget, cancelled) stays, with Replaced false.
// progress->CancelRequested stops both.
[[nodiscard]] CheckedAnswer CheckAnswer(ModelStore& store, SolverState& state,
                                        SolveProgress* progress = nullptr,
                                        const ExactBudget& budget = {.Time = kVerifyTimeBudget});

}  // namespace tarnel
