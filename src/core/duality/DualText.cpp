/*
 * Writes the dual problem and its optimum as lines of report text. The model's lines are borrowed
 * from ShowModel, after which the first line's heading and the whole last line are replaced by the
 * dual's own. The outcome's lines depend first on the primal's state and then on the status of the
 * exact solution, whose values are printed as fractions without further solving.
 */
#include "core/duality/DualText.h"

#include "core/exact/ExactNumber.h"
#include "core/text/Report.h"

namespace tarnel {
namespace {

constexpr std::string_view kIndent = "          ";  // ten spaces, as in the report
constexpr std::string_view kSeparator = "，";

// The index counts from zero and the printed number from one, so ('Y', 0) gives Y1.
std::string Name(char letter, size_t index) {
  std::string name(1, letter);
  name += IntegerText(static_cast<int32_t>(index) + 1);
  return name;
}

// "Y1，Y2" for the dual variables of one sign; empty when there are none.
std::string SignGroup(const DualProblem& dual, DualSign sign) {
  std::string list;
  for (size_t i = 0; i < dual.Signs.size(); ++i) {
    if (dual.Signs[i] != sign) continue;
    if (!list.empty()) list += kSeparator;
    list += Name('Y', i);
  }
  return list;
}

// Groups the variables by sign, not by index: signs (>=0, <=0, >=0, free) put Y1 and Y3 first,
// then Y2, then Y4. A group without members is left out together with its ending, and the
// separator is added only between groups.
std::string SignLine(const DualProblem& dual) {
  const struct {
    DualSign Sign;
    std::string_view Ending;
  } groups[] = {{DualSign::kNonNegative, ">=0"},
                {DualSign::kNonPositive, "<=0"},
                {DualSign::kFree, "为无约束"}};
  std::string line;
  for (const auto& group : groups) {
    const std::string list = SignGroup(dual, group.Sign);
    if (list.empty()) continue;
    if (!line.empty()) line += kSeparator;
    line += list;
    line += group.Ending;
  }
  return std::string(kIndent) + line;
}

std::string Objective(bool is_min, char letter) {
  std::string text(is_min ? "Min" : "Max");
  text += letter;
  text += '=';
  return text;
}

std::string ValueList(const std::vector<mpq_class>& values) {
  std::string list;
  for (const mpq_class& value : values) {
    if (!list.empty()) list += kSeparator;
    list += RationalText(value);
  }
  return list;
}

// An empty text means there is nothing to explain, as after a cancel; DualOutcomeLines then
// returns no lines at all.
std::string NoSolutionText(DualStatus status) {
  switch (status) {
    case DualStatus::kTooBig:
      return "模型太大，未计算精确的对偶最优解";
    case DualStatus::kNotExact:
      return "无法从最终基得到精确的对偶最优解";
    default:
      return {};
  }
}

}  // namespace

std::vector<std::string> DualModelLines(const DualProblem& dual, const NumberFormat& format) {
  // The written form is needed here, not DualModelStore's: that one negates the columns of
  // non-positive variables, and the printed coefficients would no longer belong to Y.
  ModelStore store = DualAsWritten(dual);
  SolveOutcome outcome;
  outcome.IsMin = dual.IsMin;
  ReportState report;
  report.Letter = 'Y';
  // The report's lines: objective, rows, sign line; the rows are taken as
  // they are, the two others are the dual's own.
  std::vector<std::string> lines = ShowModel(report, store, outcome, format);
  // Only the length of this text is used, so it must match the start of ShowModel's first line
  // exactly; a change of wording there would make the replacement cut in the wrong place. Old and
  // new headings are equally long, which keeps the terms aligned with the rows below.
  const std::string report_start = std::string("数学模型：") + Objective(dual.IsMin, 'Z');
  lines.front().replace(0, report_start.size(), "对偶问题：" + Objective(dual.IsMin, 'W'));
  lines.back() = SignLine(dual);
  return lines;
}

std::vector<std::string> DualOutcomeLines(const ModelStore& primal, OutcomeCode primal_state,
                                          const DualSolution* solution) {
  if (primal_state == kInfeasible) return {"原问题无可行解，所以对偶问题无可行解或为无界解"};
  // By weak duality a single feasible Y would bound the primal objective, so an unbounded primal
  // leaves the dual without any feasible point.
  if (primal_state == kUnbounded) return {"原问题的最优解为无界解，所以对偶问题无可行解"};
  if (primal_state != kUniqueOptimum && primal_state != kManyOptima) {
    return {"原问题没有求解结果，所以没有对偶问题的最优解"};
  }
  if (solution == nullptr || solution->Status != DualStatus::kDone) {
    const std::string why = solution == nullptr ? std::string() : NoSolutionText(solution->Status);
    if (why.empty()) return {};
    return {why};
  }
  const bool primal_min = PrimalIsMin(primal);
  std::vector<std::string> lines;
  lines.push_back("对偶问题的最优解：Opt(Y)=(" + ValueList(solution->Y) + ")，" +
                  Objective(!primal_min, 'W') + RationalText(solution->DualValue));
  // Both values are exact rationals, so they are compared without a tolerance.
  lines.push_back("原问题的最优值：" + Objective(primal_min, 'Z') +
                  RationalText(solution->PrimalValue) +
                  (solution->PrimalValue == solution->DualValue ? "，与对偶问题的最优值相等"
                                                                : "，与对偶问题的最优值不等"));
  lines.emplace_back("互补松弛条件：");
  for (size_t i = 0; i < solution->Y.size(); ++i) {
    const std::string y = Name('Y', i);
    // At an optimum at least one factor is zero. If x = (3, 1) in the row 2x1 + 3x2 <= 12, the
    // slack is 12 - 9 = 3 and Y must be 0. The product is calculated from the solution, not
    // assumed to be zero.
    const mpq_class product = solution->Y[i] * solution->RowSlack[i];
    lines.push_back(std::string(kIndent) + "约束" + IntegerText(static_cast<int32_t>(i) + 1) +
                    "：" + y + "=" + RationalText(solution->Y[i]) +
                    "，松弛量=" + RationalText(solution->RowSlack[i]) + "，" + y +
                    "×松弛量=" + RationalText(product));
  }
  // The same condition seen from the other side: dual row j belongs to primal variable j, so one
  // index serves both, and a non-zero X needs a dual row without slack.
  for (size_t j = 0; j < solution->X.size(); ++j) {
    const std::string x = Name('X', j);
    const mpq_class product = solution->X[j] * solution->DualSlack[j];
    lines.push_back(std::string(kIndent) + "变量" + x + "：" + x + "=" +
                    RationalText(solution->X[j]) + "，对偶约束" +
                    IntegerText(static_cast<int32_t>(j) + 1) +
                    "的松弛量=" + RationalText(solution->DualSlack[j]) + "，" + x +
                    "×松弛量=" + RationalText(product));
  }
  if (solution->Degenerate) {
    lines.emplace_back("原问题的最优解退化：对偶问题的最优解可能不唯一，以上是最终基给出的一个");
  }
  return lines;
}

std::string RelaxationNote() {
  return "整数模型：以下是其线性规划松弛（各变量取连续值）的对偶问题";
}

std::string DualFileNote(const DualProblem& dual) {
  std::string note;
  for (size_t i = 0; i < dual.Signs.size(); ++i) {
    // This must select the same variables that DualModelStore negates, or the note would misstate
    // the saved file. With only Y2 and Y3 non-positive it lists X2=-Y2 and X3=-Y3.
    if (dual.Signs[i] != DualSign::kNonPositive) continue;
    if (!note.empty()) note += kSeparator;
    note += Name('X', i) + "=-" + Name('Y', i);
  }
  if (note.empty()) return note;
  return "模型文件只能保存>=0和无约束的变量，文件中 " + note + "（其余 Xi=Yi）";
}

}  // namespace tarnel
