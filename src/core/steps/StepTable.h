// One recorded tableau laid out as a textbook prints it, as a grid of cells
// that the window, the text output and the exports render:
//
//   row 0            c_j label over b, the cost of each column above it
//   row 1            C_B | X_B | b | column names ... | θ
//   rows 2 .. m+1    basis cost, basic column, value, the row, ratio
//   next row         "检验数 σ" | reduced costs
//   last row         (dual simplex steps only) "比值 |σ_j / a_rj|" | the ratios
//                    of the leaving row, "—" where a column may not enter
//
// Columns appear in DisplayOrder; numbers are the report's number texts
// (decimals) or exact fractions from the replay. A step the replay did not
// reach shows decimals even when fractions are asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/steps/ExactReplay.h"
#include "core/steps/StepRecord.h"
#include "core/text/NumberText.h"

namespace tarnel {

enum class NumberMode { kDecimal, kFraction };

enum class CellKind {
  kEmpty,
  kCjLabel,         // "c_j"
  kCbLabel,         // "C_B"
  kXbLabel,         // "X_B"
  kBLabel,          // "b"
  kThetaLabel,      // "θ"
  kSigmaLabel,      // "检验数 σ"
  kName,            // a column name: X1, X3', S2, A1
  kNumber,          // a decimal ("0.5") or a fraction ("-7/3")
  kNoRatio,         // θ of a row without a ratio: "—"
  kDualRatioLabel,  // "比值 |σ_j / a_rj|": the dual simplex's ratio row, under σ
};

struct StepCell {
  CellKind Kind = CellKind::kEmpty;
  std::string Text;       // the plain text of the cell (UTF-8)
  bool Pivot = false;     // the pivot element
  bool Entering = false;  // in the entering column
  bool Leaving = false;   // in the leaving row
  bool Drift = false;     // the engine's double differs from the exact value
};

struct StepTable {
  std::string Title;                         // "第一阶段 第 2 步（共 7 步）"
  std::vector<std::string> Notes;            // what the step does, its objective, drift, cuts
  bool Fractions = false;                    // the numbers are exact fractions
  std::vector<std::vector<StepCell>> Cells;  // [row][column]
};

// replay may be null (decimals only).
[[nodiscard]] StepTable BuildStepTable(const StepRecord& record, const ExactReplay* replay,
                                       int32_t index, NumberMode mode,
                                       const NumberFormat& format = {});

// "第一阶段 第 2 步（共 7 步）", "第 2 步（共 7 步）" for a single phase; steps of
// the exact path end "（精确算术求解）".
[[nodiscard]] std::string StepTitle(const StepRecord& record, int32_t index);

// Lines that describe the whole sequence (outcome, minimisation note, cuts,
// solver messages); nothing model-specific per step.
[[nodiscard]] std::vector<std::string> SequenceNotes(const StepRecord& record,
                                                     const ExactReplay* replay, NumberMode mode);

}  // namespace tarnel
