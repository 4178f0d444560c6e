/*
 * Lays out one recorded step as a grid of text cells with its title and notes, and writes the
 * notes for the whole sequence. BuildStepTable picks the source of the numbers, the recorded
 * doubles or the replay's fractions, and wraps it in a Numbers object that the notes and the cells
 * both read, so they agree. The replay also decides which cells are marked as drifted, whichever
 * source is shown. Recorded steps and replay steps share one index, and the replay may be shorter.
 */
#include "core/steps/StepTable.h"

#include <algorithm>

#include "core/exact/ExactNumber.h"
#include "core/solver/SolverState.h"
#include "core/steps/ColumnNames.h"

namespace tarnel {
namespace {

// One step's numbers, as decimals or as the replay's fractions.
class Numbers {
 public:
  // All three arguments are kept by reference or pointer, so they must outlive this object. A null
  // exact selects the decimals.
  Numbers(const TableauStep& step, const ExactStep* exact, const NumberFormat& format)
      : step_(step), exact_(exact), format_(format) {}

  [[nodiscard]] bool Exact() const { return exact_ != nullptr; }
  [[nodiscard]] std::string Cost(int32_t j) const {
    return exact_ ? RationalText(exact_->Cost[j]) : NumberToText(step_.Cost[j], format_);
  }
  [[nodiscard]] std::string BasisCost(int32_t i) const {
    return exact_ ? RationalText(exact_->BasisCost[i]) : NumberToText(step_.BasisCost[i], format_);
  }
  [[nodiscard]] std::string Rhs(int32_t i) const {
    return exact_ ? RationalText(exact_->Rhs[i]) : NumberToText(step_.Rhs[i], format_);
  }
  [[nodiscard]] std::string Coef(int32_t j, int32_t i) const {
    return exact_ ? RationalText(exact_->Coef[j][i]) : NumberToText(step_.Coef[j][i], format_);
  }
  [[nodiscard]] std::string Sigma(int32_t j) const {
    return exact_ ? RationalText(exact_->Sigma[j]) : NumberToText(step_.Sigma[j], format_);
  }
  [[nodiscard]] bool HasTheta(int32_t i) const {
    // In the decimals -1.0 itself means that the row has no ratio, and the comparison is exact;
    // the fractions carry a separate flag instead.
    return exact_ ? exact_->HasTheta[i] != 0 : step_.Theta[i] != -1.0;
  }
  [[nodiscard]] std::string Theta(int32_t i) const {
    return exact_ ? RationalText(exact_->Theta[i]) : NumberToText(step_.Theta[i], format_);
  }
  [[nodiscard]] bool HasDualRatio(int32_t j) const {
    return exact_ ? exact_->HasDualRatio[j] != 0 : step_.DualRatio[j] != -1.0;
  }
  [[nodiscard]] std::string DualRatio(int32_t j) const {
    return exact_ ? RationalText(exact_->DualRatio[j]) : NumberToText(step_.DualRatio[j], format_);
  }
  [[nodiscard]] std::string Objective() const {
    return exact_ ? RationalText(exact_->Objective) : NumberToText(step_.Objective, format_);
  }
  [[nodiscard]] std::string Pivot() const {
    // Coef is indexed by column first, then row. Valid only for steps that have both an entering
    // column and a leaving row.
    return exact_ ? RationalText(exact_->Coef[step_.Entering][step_.Leaving])
                  : NumberToText(step_.Coef[step_.Entering][step_.Leaving], format_);
  }

 private:
  const TableauStep& step_;
  const ExactStep* exact_;
  const NumberFormat& format_;
};

StepCell Cell(CellKind kind, std::string text = {}) {
  StepCell cell;
  cell.Kind = kind;
  cell.Text = std::move(text);
  return cell;
}

// Phase 0, a solve with a single phase, gives an empty name, which StepTitle leaves out together
// with the space after it.
std::string PhaseName(int32_t phase) {
  return phase == 1 ? "第一阶段" : phase == 2 ? "第二阶段" : "";
}

// When the recording was cut, the last tableau kept is not the last of the solve, so no step
// counts as last. With 5 steps and no cut, only index 4 does.
bool IsLastStep(const StepRecord& record, int32_t index) {
  return index + 1 == static_cast<int32_t>(record.Steps.size()) && !record.StepsCut;
}

// Puts the phase's opening line first, then what the step does, then the objective. The texts
// index the step by Entering and Leaving only in the kinds that set them.
std::vector<std::string> StepNotes(const StepRecord& record, int32_t index, const Numbers& num) {
  const TableauStep& step = record.Steps[index];
  std::vector<std::string> notes;
  if (step.PhaseStart && record.Dual) {
    notes.push_back(step.Kind == StepKind::kOptimal
                        ? "初始表：所有检验数 σ ≤ 0 且 b ≥ 0"
                        : "初始表：所有检验数 σ ≤ 0，b 列有负数，用对偶单纯形法");
  } else if (step.PhaseStart) {
    if (step.Phase == 1) {
      notes.push_back("初始单纯形表：第一阶段以人工变量之和最小为目标（人工变量的价值系数为 -1）");
    } else if (step.Phase == 2) {
      notes.push_back("第二阶段初始表：人工变量列已去掉，换用原问题的价值系数 c_j");
    } else {
      notes.push_back("初始单纯形表");
    }
  }
  const std::string objective = (step.Phase == 1 ? "辅助问题目标值 w = " : "目标函数值 z = ");
  switch (step.Kind) {
    case StepKind::kPivot:
      // BasisCol at the leaving row names the outgoing variable, which relies on the step holding
      // the basis from before the exchange. Rows are numbered from 1 in the text, so Leaving 0
      // prints as row 1.
      notes.push_back("进基变量 " + ColumnName(record, step.Entering) + "，出基变量 " +
                      ColumnName(record, step.BasisCol[step.Leaving]) + "，主元 " + num.Pivot() +
                      "（第 " + std::to_string(step.Leaving + 1) + " 行，" +
                      ColumnName(record, step.Entering) + " 列）" +
                      (step.Bland ? "；多次退化迭代后按最小下标规则选择" : ""));
      break;
    case StepKind::kDriveOut:
      notes.push_back("人工变量 " + ColumnName(record, step.BasisCol[step.Leaving]) +
                      " 仍在基中且取值为 0：以 " + ColumnName(record, step.Entering) +
                      " 进基替换它，主元 " + num.Pivot() + "（第 " +
                      std::to_string(step.Leaving + 1) + " 行；不计入迭代次数）");
      break;
    case StepKind::kDualPivot:
      // Here the row is chosen first and the column second, the reverse of the primal pivot above,
      // and the note follows that order. Under Bland's rule the smallest-b reason is left out,
      // since the row was then picked by index.
      notes.push_back("出基变量 " + ColumnName(record, step.BasisCol[step.Leaving]) + "（第 " +
                      std::to_string(step.Leaving + 1) + " 行，b = " + num.Rhs(step.Leaving) +
                      (step.Bland ? "；多次退化迭代后按最小下标规则选择" : "，b 最小") +
                      "），进基变量 " + ColumnName(record, step.Entering) +
                      "（比值 |σ_j / a_rj| 最小：" + num.DualRatio(step.Entering) + "），主元 " +
                      num.Pivot());
      break;
    case StepKind::kDualInfeasible:
      notes.push_back("第 " + std::to_string(step.Leaving + 1) +
                      " 行 b = " + num.Rhs(step.Leaving) + " < 0，而该行没有负元素：无可行解");
      break;
    case StepKind::kOptimal:
      if (record.Dual) {
        notes.push_back("所有 b ≥ 0 且检验数 σ ≤ 0，已得最优解");
      } else if (step.Phase == 1 && IsLastStep(record, index)) {
        notes.push_back("第一阶段结束：所有检验数 σ ≤ 0，辅助问题最优值不为 0，原问题无可行解");
      } else if (step.Phase == 1) {
        notes.push_back(
            "第一阶段结束：所有检验数 σ ≤ 0，辅助问题最优值为 0，得到原问题的初始可行基");
      } else if (record.Outcome.SolveState == kManyOptima && IsLastStep(record, index)) {
        // The outcome belongs to the whole solve, so it may describe only the final tableau.
        notes.push_back("所有检验数 σ ≤ 0，已得最优解；有非基变量的检验数为 0，最优解不唯一");
      } else {
        notes.push_back("所有检验数 σ ≤ 0，已得最优解");
      }
      break;
    case StepKind::kUnbounded:
      notes.push_back(ColumnName(record, step.Entering) +
                      " 的检验数为正，而该列没有正元素：目标函数无界");
      break;
  }
  // The objective closes the step's own notes; BuildStepTable appends any drift or cut notes after
  // it.
  notes.push_back(objective + num.Objective());
  return notes;
}

// Callers pass -1 for the index a part does not have: the column for b and θ, the row for σ. The
// replay's entries have to use the same convention to match. Without a replay step nothing is
// marked.
bool HasDrift(const ExactStep* exact, DriftPart part, int32_t column, int32_t row) {
  if (!exact) return false;
  return std::any_of(exact->Drift.begin(), exact->Drift.end(), [&](const DriftCell& d) {
    return d.Part == part && d.Column == column && d.Row == row;
  });
}

}  // namespace

// The total counts the recorded tableaux, so after a cut it is the number kept and not the number
// the solve went through. The index must be within Steps.
std::string StepTitle(const StepRecord& record, int32_t index) {
  const TableauStep& step = record.Steps[index];
  std::string title = PhaseName(step.Phase);
  if (!title.empty()) title += " ";
  title += "第 " + std::to_string(index + 1) + " 步（共 " + std::to_string(record.Steps.size()) +
           " 步）";
  if (record.ExactPath) title += "（精确算术求解）";
  return title;
}

StepTable BuildStepTable(const StepRecord& record, const ExactReplay* replay, int32_t index,
                         NumberMode mode, const NumberFormat& format) {
  const TableauStep& step = record.Steps[index];
  const ExactStep* exact = nullptr;
  // The bound check keeps a replay that stopped early from being read past its end; such steps
  // fall back to decimals.
  if (mode == NumberMode::kFraction && replay &&
      index < static_cast<int32_t>(replay->Steps.size())) {
    exact = &replay->Steps[index];
  }
  // Drift is marked from the replay whatever the numbers shown.
  const ExactStep* drift = replay && index < static_cast<int32_t>(replay->Steps.size())
                               ? &replay->Steps[index]
                               : nullptr;
  const Numbers num(step, exact, format);
  // Maps display position to column index: order[d] is the column shown in cell d + 3. Model data
  // is read by order[d], cells are written by d + 3.
  const std::vector<int32_t> order = DisplayOrder(record, step.ColumnsUsed);
  const int32_t m = record.RowCount;
  const bool pivots = step.Kind == StepKind::kPivot || step.Kind == StepKind::kDriveOut ||
                      step.Kind == StepKind::kDualPivot;
  // An infeasible dual step has a row to highlight but no pivot element, so it is kept apart from
  // pivots.
  const bool leaving_row = pivots || step.Kind == StepKind::kDualInfeasible;

  StepTable table;
  table.Title = StepTitle(record, index);
  table.Fractions = exact != nullptr;
  table.Notes = StepNotes(record, index, num);
  if (drift && !drift->Drift.empty()) {
    table.Notes.push_back("有 " + std::to_string(drift->Drift.size()) +
                          " 个数与精确值相差超过舍入误差（已标出）");
  }
  if (mode == NumberMode::kFraction && !exact) table.Notes.push_back(ReplayCutText(*replay));

  // Three cells stand before the columns and one for θ after them: with 5 columns the width is 9,
  // the columns take cells 3 to 7 and θ takes cell 8.
  const auto width = static_cast<size_t>(order.size() + 4);
  std::vector<StepCell> costs(width);
  costs[2] = Cell(CellKind::kCjLabel, "c_j");
  std::vector<StepCell> header(width);
  header[0] = Cell(CellKind::kCbLabel, "C_B");
  header[1] = Cell(CellKind::kXbLabel, "X_B");
  header[2] = Cell(CellKind::kBLabel, "b");
  header[width - 1] = Cell(CellKind::kThetaLabel, "θ");
  for (size_t d = 0; d < order.size(); ++d) {
    costs[d + 3] = Cell(CellKind::kNumber, num.Cost(order[d]));
    header[d + 3] = Cell(CellKind::kName, ColumnName(record, order[d]));
    header[d + 3].Entering = costs[d + 3].Entering = order[d] == step.Entering;
  }
  table.Cells.push_back(std::move(costs));
  table.Cells.push_back(std::move(header));

  for (int32_t i = 0; i < m; ++i) {
    std::vector<StepCell> row(width);
    row[0] = Cell(CellKind::kNumber, num.BasisCost(i));
    row[1] = Cell(CellKind::kName, ColumnName(record, step.BasisCol[i]));
    row[2] = Cell(CellKind::kNumber, num.Rhs(i));
    row[2].Drift = HasDrift(drift, DriftPart::kRhs, -1, i);
    for (size_t d = 0; d < order.size(); ++d) {
      StepCell& cell = row[d + 3];
      // Assigning a new cell resets its flags, so the marks must be set after this line.
      cell = Cell(CellKind::kNumber, num.Coef(order[d], i));
      cell.Entering = order[d] == step.Entering;
      cell.Pivot = pivots && cell.Entering && i == step.Leaving;
      cell.Drift = HasDrift(drift, DriftPart::kCoef, order[d], i);
    }
    // The recorded step decides whether there are ratios, for fractions too. Without them the last
    // cell stays empty under its θ heading.
    if (!step.Theta.empty()) {
      row[width - 1] =
          num.HasTheta(i) ? Cell(CellKind::kNumber, num.Theta(i)) : Cell(CellKind::kNoRatio, "—");
      row[width - 1].Drift = HasDrift(drift, DriftPart::kTheta, -1, i);
    }
    // Done once the whole row is built, because the assignments above would wipe the flag.
    if (leaving_row && i == step.Leaving) {
      for (StepCell& cell : row) cell.Leaving = true;
    }
    table.Cells.push_back(std::move(row));
  }

  std::vector<StepCell> sigma(width);
  sigma[0] = Cell(CellKind::kSigmaLabel, "检验数 σ");
  // A step without reduced costs, such as a drive-out, still gets the labelled row, so σ is at row
  // m + 2 in every table. With 3 constraints that is row 5, and a dual ratio row would be row 6.
  if (!step.Sigma.empty()) {
    for (size_t d = 0; d < order.size(); ++d) {
      sigma[d + 3] = Cell(CellKind::kNumber, num.Sigma(order[d]));
      sigma[d + 3].Entering = order[d] == step.Entering;
      sigma[d + 3].Drift = HasDrift(drift, DriftPart::kSigma, order[d], -1);
    }
  }
  table.Cells.push_back(std::move(sigma));
  if (!step.DualRatio.empty()) {
    // The dual simplex's ratio row, under σ: |σ_j / a_rj| of the leaving row.
    std::vector<StepCell> ratios(width);
    ratios[0] = Cell(CellKind::kDualRatioLabel, "比值 |σ_j / a_rj|");
    for (size_t d = 0; d < order.size(); ++d) {
      const int32_t j = order[d];
      ratios[d + 3] = num.HasDualRatio(j) ? Cell(CellKind::kNumber, num.DualRatio(j))
                                          : Cell(CellKind::kNoRatio, "—");
      ratios[d + 3].Entering = j == step.Entering;
    }
    table.Cells.push_back(std::move(ratios));
  }
  return table;
}

// Starts from a copy of the record's preface and adds one line for each condition that holds,
// ending with the solver's message if it has a text.
std::vector<std::string> SequenceNotes(const StepRecord& record, const ExactReplay* replay,
                                       NumberMode mode) {
  std::vector<std::string> notes = record.Preface;
  if (record.Relaxation) {
    notes.push_back("整数模型：以下是其线性规划松弛（各变量取连续值）的求解步骤");
  }
  if (record.Dual) {
    notes.push_back(
        "对偶单纯形法：先选 b 最小（为负）的行出基，再在该行的负元素中选比值 |σ_j / a_rj| "
        "最小的列进基");
  }
  // For example, minimising 3X1 shows c_1 as -3, and the z printed in the step notes has the
  // opposite sign of the original objective.
  if (record.Outcome.IsMin) {
    notes.push_back("最小化问题按 max z = -(原目标函数) 计算：c_j 为原价值系数的相反数");
  }
  // With no tableau recorded there are no A columns on display to explain.
  if (record.ArtCount > 0 && !record.Steps.empty()) {
    notes.push_back("两阶段法：A1、A2…为人工变量，按约束的顺序编号");
  }
  if (!record.CopyOf.empty()) {
    notes.push_back(
        "Xj' 为自由变量 Xj 的负部所对应的列（系数与 Xj 列相反）：Xj 的取值 = Xj 列的值 - Xj' "
        "列的值");
  }
  if (record.StepsCut) {
    notes.push_back("步骤过多，只记录了前 " + std::to_string(record.Steps.size()) + " 个单纯形表");
  }
  // A replay that ended only because the recording was cut is left out: the StepsCut note above
  // already says so.
  if (mode == NumberMode::kFraction && replay && replay->Cut != ReplayCut::kNone &&
      replay->Cut != ReplayCut::kStepsCut) {
    notes.push_back(ReplayCutText(*replay));
  }
  const std::string_view message = SolveMessageText(record.Message);
  if (!message.empty()) notes.emplace_back(message);
  return notes;
}

}  // namespace tarnel
