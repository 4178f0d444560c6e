#include "core/steps/StepSolve.h"

#include <algorithm>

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

StepRecord RecordSteps(const ModelStore& model, SolveEngine engine) {
  ModelStore store = model;
  std::fill(store.Solution.begin(), store.Solution.end(), 0.0);
  SolverState state;
  StepRecord record;
  StepRecorder recorder(record);
  record.Message = Solve(store, state, {.Engine = engine, .Observer = &recorder});
  record.Outcome = OutcomeOf(state);
  record.PivotCount = state.PivotCount;
  record.ColCount = state.StdModel.ColCount;
  record.RowCount = state.StdModel.RowCount;
  record.VarCount = store.VarCount;
  record.ArtCount = state.ArtCount;
  for (int32_t j = 0; j < store.VarCount; ++j) {
    if (IsFree(store, j)) record.CopyOf.push_back(j);
  }
  return record;
}

}  // namespace tarnel
