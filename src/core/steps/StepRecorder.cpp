/*
 * Turns the engine's solve events into tableau snapshots in a StepRecord that the caller owns.
 * Phase events change only the recorder's own state, the initial data and the pivot list; pivot,
 * drive-out, optimal and unbounded events also ask for a copy of the current tableau. The phase
 * and start flag set by one event label the snapshots that follow, so events must arrive in solve
 * order.
 */
#include "core/steps/StepRecorder.h"

#include <cfenv>

#include "core/solver/Arithmetic.h"

namespace tarnel {

void StepRecorder::Observe(const SolverState& state, const SolveEvent& event) {
  // The engine tests the floating-point flags after its passes: whatever the
  // recording raises (the objective sum can overflow) must not reach it.
  std::fexcept_t flags;
  std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
  Record(state, event);
  std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

void StepRecorder::Record(const SolverState& state, const SolveEvent& event) {
  switch (event.Kind) {
    case SolveEventKind::kPhaseStart:
      // Only the first start is copied: a later one would overwrite the initial basis with one
      // that pivots have already changed.
      if (!seen_start_) {
        // The first Iterate: the single phase, or phase 1 of two.
        seen_start_ = true;
        phase_ = state.NeedPhase1 ? 1 : 0;
        record_.Initial.StdModel = state.StdModel;
        record_.Initial.IsBasic = state.IsBasic;
        record_.Initial.BasisCol = state.BasisCol;
        record_.Initial.BasisCost = state.BasisCost;
        record_.Initial.ArtCount = state.ArtCount;
        record_.Initial.NeedPhase1 = state.NeedPhase1;
      }
      phase_start_ = true;
      return;
    case SolveEventKind::kPhaseTwo:
      phase_ = 2;
      record_.Phase2Cost = state.StdModel.Cost;
      // The mark exchanges nothing, so column and row are -1; it keeps the place in the pivot list
      // where the cost row changed.
      record_.Pivots.push_back({PivotMarkKind::kPhaseTwo, -1, -1});
      return;
    case SolveEventKind::kPivot:
      record_.Pivots.push_back({PivotMarkKind::kPivot, event.Column, event.Row});
      AddStep(state, event, StepKind::kPivot);
      return;
    case SolveEventKind::kDriveOut:
      record_.Pivots.push_back({PivotMarkKind::kDrive, event.Column, event.Row});
      AddStep(state, event, StepKind::kDriveOut);
      return;
    case SolveEventKind::kOptimal:
      AddStep(state, event, StepKind::kOptimal);
      return;
    case SolveEventKind::kUnbounded:
      AddStep(state, event, StepKind::kUnbounded);
      return;
  }
}

void StepRecorder::AddStep(const SolverState& state, const SolveEvent& event, StepKind kind) {
  // A drive-out leaves the flag pending, so the next step of another kind still counts as the
  // start of its phase.
  const bool start = phase_start_ && kind != StepKind::kDriveOut;
  if (kind != StepKind::kDriveOut) phase_start_ = false;
  if (record_.Steps.size() >= kMaxRecordedSteps) {
    // Pivots keeps growing past this limit, because Record pushes the mark before calling here;
    // only the tableaux stop.
    record_.StepsCut = true;
    return;
  }
  const TStandardModel& sm = state.StdModel;
  const int32_t a = event.ColumnsUsed;
  const int32_t m = sm.RowCount;
  TableauStep step;
  step.Kind = kind;
  step.Phase = phase_;
  step.PhaseStart = start;
  step.Bland = event.Bland;
  step.ColumnsUsed = a;
  step.Cost.assign(sm.Cost.begin(), sm.Cost.begin() + a);
  step.BasisCol.assign(state.BasisCol.begin(), state.BasisCol.begin() + m);
  step.BasisCost.assign(state.BasisCost.begin(), state.BasisCost.begin() + m);
  step.Rhs.assign(sm.Rhs.begin(), sm.Rhs.begin() + m);
  step.Coef.assign(sm.Coef.begin(), sm.Coef.begin() + a);
  // Sigma and Theta stay empty where the step kind does not use them, and BuildStepTable tests for
  // that before it reads them.
  if (kind != StepKind::kDriveOut) step.Sigma.assign(state.Sigma.begin(), state.Sigma.begin() + a);
  if (kind == StepKind::kPivot) step.Theta.assign(state.Theta.begin(), state.Theta.begin() + m);
  step.Entering = event.Column;
  step.Leaving = event.Row;
  // The same sum the engine forms for ObjValue, so the last tableau of a
  // phase shows exactly the engine's value.
  double objective = 0.0;
  for (int32_t i = 0; i < m; ++i) {
    objective = arith::MulAdd(objective, sm.Rhs[i], sm.Cost[state.BasisCol[i]]);
  }
  step.Objective = objective;
  record_.Steps.push_back(std::move(step));
}

}  // namespace tarnel
