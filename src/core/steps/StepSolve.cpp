/*
 * Solves private copies of a model with a recorder attached and returns the tableaux together with
 * the outcome. For the program's answer, the floating-point recording comes first and serves as
 * the fallback: a second, exact recording replaces it only after the exact solve has finished, its
 * rounded optimum holds and its result could be applied.
 */
#include "core/steps/StepSolve.h"

#include <algorithm>

#include "core/exact/ExactFallback.h"
#include "core/exact/ExactSolve.h"
#include "core/exact/RoundedAnswer.h"
#include "core/solver/StandardForm.h"
#include "core/steps/StepRecorder.h"

namespace tarnel {

const char* TooLargeText() { return "该模型太大，单纯形表最多显示 60 列、40 行"; }

TableauSize TableauSizeOf(const ModelStore& model) {
  const ColumnLayout layout = ColumnLayoutOf(model);
  return {layout.ColCount, layout.RowCount};
}

bool FitsStepView(const TableauSize& size) {
  return size.Columns <= kMaxStepColumns && size.Rows <= kMaxStepRows;
}

namespace {

void FillCounts(const ModelStore& store, const SolverState& state, StepRecord& record) {
  record.ColCount = state.StdModel.ColCount;
  record.RowCount = state.StdModel.RowCount;
  record.VarCount = store.VarCount;
  record.ArtCount = state.ArtCount;
  record.Relaxation = HasIntegerVariables(store);
  for (int32_t j = 0; j < store.VarCount; ++j) {
    // Indices are 0-based and ascending: with X1 and X3 free, CopyOf becomes {0, 2}.
    if (IsFree(store, j)) record.CopyOf.push_back(j);
  }
}

// The floating-point solve of a copy with the recorder; store and state as
// the solve left them.
StepRecord RecordFloating(ModelStore& store, SolverState& state, SolveEngine engine) {
  std::fill(store.Solution.begin(), store.Solution.end(), 0.0);
  StepRecord record;
  StepRecorder recorder(record);
  record.Message = Solve(store, state, {.Engine = engine, .Observer = &recorder});
  record.Outcome = OutcomeOf(state);
  record.PivotCount = state.PivotCount;
  FillCounts(store, state, record);
  return record;
}

}  // namespace

StepRecord RecordSteps(const ModelStore& model, SolveEngine engine) {
  ModelStore store = model;
  SolverState state;
  return RecordFloating(store, state, engine);
}

StepRecord RecordAnswerSteps(const ModelStore& model) {
  ModelStore store = model;
  SolverState state;
  StepRecord record = RecordFloating(store, state, SolveEngine::kFast);
  if (!ExactPathTakesOver(store, state, record.Message)) return record;

  // The store is as the solve left it (rows rewritten), which is what the
  // exact solve starts from.
  StepRecord exact;
  // The exact solve gets its own record, so giving up halfway leaves the floating-point steps
  // intact.
  StepRecorder recorder(exact);
  ExactOptions options;
  options.Observer = &recorder;
  const ExactResult result = ExactSolve(store, options);
  if (result.Status != ExactStatus::kFinished) return record;
  // The result goes into another copy and a fresh state, so that OutcomeOf below reads the exact
  // answer and not the floating-point one. The check runs first; a failure there skips the apply.
  ModelStore answered = store;
  SolverState answered_state;
  if (!RoundedOptimumHolds(answered, result) ||
      !ApplyExactResult(result, answered, answered_state)) {
    return record;
  }
  exact.Message = SolveMessage::kExactAnswer;
  exact.Outcome = OutcomeOf(answered_state);
  exact.PivotCount = result.PivotCount;
  exact.ExactPath = true;
  // This record started empty, so its counts are filled here from the floating-point solve's
  // state.
  FillCounts(store, state, exact);
  return exact;
}

}  // namespace tarnel
