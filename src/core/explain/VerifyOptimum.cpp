/*
 * Checks a solver's answer against the exact optimal face and, when it is contradicted, tries to
 * replace it. VerifyOptimum tests the basis first, then the values, the objective and the claim of
 * uniqueness, and the first mismatch supplies the reason. CheckAnswer re-solves only after kWrong;
 * an answer that is merely unverified is returned untouched.
 */
#include "core/explain/VerifyOptimum.h"

#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>

#include "core/exact/ExactFallback.h"
#include "core/exact/ExactNumber.h"
#include "core/solver/Numerics.h"
#include "core/text/NumberText.h"

namespace tarnel {
namespace {

std::string BasisReason(BasisStatus status) {
  switch (status) {
    case BasisStatus::kNotOptimal:
      return "the final basis is not optimal in exact arithmetic (a reduced cost is positive)";
    case BasisStatus::kInfeasible:
      return "the final basis is not feasible in exact arithmetic (a basic value is negative)";
    case BasisStatus::kSingular:
      return "the final basis is singular in exact arithmetic";
    case BasisStatus::kNoOptimum:
      return "no optimum to verify";
    case BasisStatus::kTooBig:
      return "not verified: the model is beyond the exact budget";
    case BasisStatus::kOutOfTime:
      return "not verified: the exact check ran out of time";
    case BasisStatus::kCancelled:
      return "not verified: cancelled";
    case BasisStatus::kNotFinite:
      return "not verified: the model holds an infinity or a NaN";
    case BasisStatus::kOptimal:
      break;
  }
  return {};
}

// These outcomes contradict the answer and lead to a second solve. The remaining failures, such as
// a spent budget or a cancellation, say nothing about whether it is right.
bool Wrong(BasisStatus status) {
  return status == BasisStatus::kNotOptimal || status == BasisStatus::kInfeasible ||
         status == BasisStatus::kSingular;
}

// The double shown is the exact value up to rounding: within the relative
// residue the solver's own guards allow (the last of the 15 digits shown may
// differ).
bool MatchesExactly(double shown, const mpq_class& exact) {
  // Must come first: an infinity or a NaN has no rational value to convert to.
  if (!std::isfinite(shown)) return false;
  // The floor of 1 makes the tolerance absolute for small values: at a relative 1e-9, an exact 1/3
  // allows 1e-9 and an exact 2000 allows 2e-6. The comparison itself is done in rationals and adds
  // no rounding.
  const mpq_class size = abs(exact) > 1 ? mpq_class(abs(exact)) : mpq_class(1);
  return abs(mpq_class(shown) - exact) <= mpq_class(numerics::kResidueRelative) * size;
}

}  // namespace

VerifyResult VerifyOptimum(const ModelStore& store, const SolverState& state,
                           const ExactBudget& budget, StopToken cancel) {
  VerifyResult result;
  const FaceVerdict face = DecideOptimalFace(store, state, budget, cancel);
  if (face.Basis != BasisStatus::kOptimal) {
    result.Status = Wrong(face.Basis) ? VerifyStatus::kWrong : VerifyStatus::kUnverified;
    result.Reason = BasisReason(face.Basis);
    return result;
  }
  // Set in advance so that each early return below reports kWrong; only passing every comparison
  // changes it.
  result.Status = VerifyStatus::kWrong;
  for (size_t j = 0; j < face.X.size(); ++j) {
    if (!MatchesExactly(store.Solution[j], face.X[j])) {
      std::ostringstream why;
      why << 'X' << j + 1 << " is " << NumberToText(store.Solution[j]) << ", exactly "
          << RationalText(face.X[j]);
      result.Reason = why.str();
      return result;
    }
  }
  if (!MatchesExactly(state.ObjValue, face.Objective)) {
    std::ostringstream why;
    why << "the objective is " << NumberToText(state.ObjValue) << ", exactly "
        << RationalText(face.Objective) << " (maximisation form)";
    result.Reason = why.str();
    return result;
  }
  const bool many = face.Kind == FaceKind::kMany;
  // Any SolveState other than kManyOptima is taken as a claim that the optimum is unique.
  if (many != (state.SolveState == kManyOptima)) {
    result.Reason = many ? "the optimum is not unique: the optimal face holds a second point"
                         : "the optimum is unique: the optimal face is a single point";
    return result;
  }
  result.Status = VerifyStatus::kVerified;
  return result;
}

CheckedAnswer CheckAnswer(ModelStore& store, SolverState& state, SolveProgress* progress,
                          const ExactBudget& budget) {
  CheckedAnswer answer;
  const StopToken cancel = StopOf(progress);
  answer.Check = VerifyOptimum(store, state, budget, cancel);
  if (answer.Check.Status != VerifyStatus::kWrong) return answer;
  // The exact solve works on copies, so when it gives no exact answer the caller's store and state
  // are still as they were. The budget parameter governs the check alone and is not passed on to
  // this solve.
  ModelStore exact_store = store;
  SolverState exact_state = state;
  // A replacement that does not round to an optimal point is no better.
  if (SolveExactly(exact_store, exact_state, progress) != SolveMessage::kExactAnswer) return answer;
  (void)SettleManyOptima(exact_store, exact_state, cancel);
  // Store and state are replaced together, after SettleManyOptima has had its chance to turn
  // "many" into "unique", so the caller never sees a mix of the two answers.
  store = std::move(exact_store);
  state = std::move(exact_state);
  answer.Replaced = true;
  return answer;
}

}  // namespace tarnel
