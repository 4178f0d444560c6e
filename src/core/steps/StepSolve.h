// Solving a copy of a model with the step recorder attached: what the step
// window and `tarnel-cli steps` show. The model itself is not touched (Solve
// rewrites rows with a negative right-hand side only in the copy).
#pragma once

#include <cstdint>

#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/steps/StepRecord.h"

namespace tarnel {

// The step view shows tableaus of at most this many columns and rows.
inline constexpr int32_t kMaxStepColumns = 60;
inline constexpr int32_t kMaxStepRows = 40;

// "该模型太大，单纯形表最多显示 60 列、40 行"
[[nodiscard]] const char* TooLargeText();

struct TableauSize {
  int32_t Columns = 0;
  int32_t Rows = 0;
};

// The size of the tableau the solver would build for the model.
[[nodiscard]] TableauSize TableauSizeOf(const ModelStore& model);

[[nodiscard]] bool FitsStepView(const TableauSize& size);

// Solves a copy of model (Solution set to zeros first, as a Compute does)
// with the recorder; the record also carries the solve's outcome, message
// and PivotCount. Any model size is accepted: the caller checks the limit.
[[nodiscard]] StepRecord RecordSteps(const ModelStore& model,
                                     SolveEngine engine = SolveEngine::kFast);

// The steps of the answer the program gives. Where the program's solve hands
// the model to the exact path (ExactFallback.h) and the exact rules answer,
// their pivots, recorded in decimals rounded from the exact tableaux, with
// ExactPath set and the exact path's outcome and message (kExactAnswer);
// everywhere else (the exact LP solver answering beyond the rules has no
// tableaux) the floating-point steps of RecordSteps.
[[nodiscard]] StepRecord RecordAnswerSteps(const ModelStore& model);

}  // namespace tarnel
