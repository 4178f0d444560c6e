/*
 * Words a cut run for display, in exact numbers, without changing the run. Both forms of a cut are
 * built term by term through one helper, which decides signs, brackets and omitted ones; the
 * tableau form takes its names from the run's columns, the model form from the variable's index.
 * Title and pivot texts need the tableau as it stood before the step they describe, while point
 * texts let PointOfTableau work out the point and objective.
 */
#include "core/cuts/CutText.h"

#include "core/steps/StepSolve.h"

namespace tarnel {
namespace {

// "+ (3/4)S1", "- X2", the first term without "+ ". (Appending piece by
// piece keeps GCC 12's -Wrestrict false alarm away.)
void AppendTerm(std::string& text, const mpq_class& coef, const std::string& name) {
  // An empty text marks the first term, so callers start from an empty string; they also skip zero
  // coefficients, which would print as "0X1". Adding 3/4 of S1 and then -1 of X2 gives "(3/4)S1 -
  // X2".
  const bool negative = sgn(coef) < 0;
  const mpq_class size = abs(coef);
  if (text.empty()) {
    if (negative) text.push_back('-');
  } else {
    text.append(negative ? " - " : " + ");
  }
  if (size != 1) {
    if (size.get_den() == 1) {
      text.append(size.get_num().get_str());
    } else {
      text.push_back('(');
      text.append(size.get_str());
      text.push_back(')');
    }
  }
  text.append(name);
}

std::string VariableName(size_t j) {
  std::string name(1, 'X');
  name.append(std::to_string(j + 1));
  return name;
}

std::string ObjectiveName(const CutRun& run) { return run.IsMin ? "MinZ" : "MaxZ"; }

std::string PointText(const CutRun& run, const std::vector<mpq_class>& point,
                      const mpq_class& value) {
  std::string text = "X=(";
  for (size_t j = 0; j < point.size(); ++j) {
    if (j > 0) text += ", ";
    text += FractionText(point[j]);
  }
  return text + ")，" + ObjectiveName(run) + "=" + FractionText(value);
}

}  // namespace

std::string FractionText(const mpq_class& value) { return value.get_str(); }

std::string CutTitle(const CutRun& run, int32_t index) {
  const GomoryCut& cut = run.Cuts[static_cast<size_t>(index)];
  // The source row's value is read before the cut went in: from the relaxation for the first cut,
  // otherwise from the last tableau of the cut before it. The cut's own tableaux already hold the
  // new row and perhaps pivots. A value of 15/4 goes with cut.Rhs = 3/4.
  const RationalTableau& before =
      index == 0 ? run.Relaxation : run.Cuts[static_cast<size_t>(index - 1)].Tableaux.back();
  const mpq_class& value = before.Rhs[static_cast<size_t>(cut.SourceRow)];
  return "割平面 " + std::to_string(index + 1) + "：来自第 " + std::to_string(cut.SourceRow + 1) +
         " 行（" + run.ColumnNames[static_cast<size_t>(cut.SourceColumn)] + "=" +
         FractionText(value) + "，小数部分 " + FractionText(cut.Rhs) + "）";
}

std::string CutTableauText(const CutRun& run, const GomoryCut& cut) {
  std::string text;
  // Coef stops before the cut's own slack, while ColumnNames also holds the slacks of this and
  // later cuts, so the loop runs over Coef.
  for (size_t j = 0; j < cut.Coef.size(); ++j) {
    if (sgn(cut.Coef[j]) != 0) AppendTerm(text, cut.Coef[j], run.ColumnNames[j]);
  }
  // With no term left the text still reads as an inequality, such as "0 >= 3/4".
  if (text.empty()) text.push_back('0');
  text.append(" >= ");
  text.append(FractionText(cut.Rhs));
  return text;
}

std::string CutOriginalText(const GomoryCut& cut) {
  std::string text;
  for (size_t j = 0; j < cut.Original.size(); ++j) {
    if (sgn(cut.Original[j]) != 0) {
      AppendTerm(text, mpq_class(cut.Original[j]), VariableName(j));
    }
  }
  if (text.empty()) text.push_back('0');
  text.append(" <= ");
  text.append(cut.OriginalRhs.get_str());
  return text;
}

std::string CutPivotText(const CutRun& run, const RationalTableau& before, const CutPivot& pivot) {
  // before must be the tableau the pivot started from (Tableaux[k] for Pivots[k]); after the
  // pivot, the row's basic column is the entering one and both names would be the same.
  const std::string& leaving =
      run.ColumnNames[static_cast<size_t>(before.BasisCol[static_cast<size_t>(pivot.Row)])];
  const std::string& entering = run.ColumnNames[static_cast<size_t>(pivot.Column)];
  return "第 " + std::to_string(pivot.Row + 1) + " 行 " + leaving + " 出基，" + entering +
         " 进基（比值 " + FractionText(pivot.Ratio) + (pivot.Bland ? "，Bland 规则" : "") + "）";
}

std::string CutPointText(const CutRun& run, const RationalTableau& t) {
  std::vector<mpq_class> point;
  mpq_class value;
  PointOfTableau(run, t, point, value);
  return PointText(run, point, value);
}

std::string CutEndText(const CutRun& run) {
  switch (run.End) {
    case CutEnd::kIntegral:
      return "得到整数最优解：" + PointText(run, run.Point, run.Value) + "（割平面 " +
             std::to_string(run.Cuts.size()) + " 个）";
    case CutEnd::kNoIntegerPoint:
      return "加入割平面后对偶单纯形法表明无可行解：此优化问题没有整数解";
    case CutEnd::kNotPureInteger:
      return "割平面法只用于纯整数规划：每个变量都须为整数变量或0-1变量";
    case CutEnd::kNotIntegerData:
      return "割平面法要求约束条件的系数和右端项都是整数";
    case CutEnd::kFreeVariable:
      return "割平面法要求每个整数变量都满足\">=0\"";
    case CutEnd::kTooLarge:
      // Two cases end this way. Without cuts or a point, the relaxation itself did not fit;
      // HasPoint tells this from a solved relaxation that has no room for even its first cut.
      if (run.Cuts.empty() && !run.HasPoint) return TooLargeText();
      return "已停止：再加一个割平面，单纯形表将超过 " + std::to_string(kMaxStepColumns) +
             " 列或 " + std::to_string(kMaxStepRows) + " 行";
    case CutEnd::kRelaxationInfeasible:
      return "此优化问题无可行解（线性松弛无可行解）";
    case CutEnd::kRelaxationUnbounded:
      return "线性松弛无界，割平面法不适用";
    case CutEnd::kCutLimit:
      return "已停止：已加入 " + std::to_string(kMaxCuts) + " 个割平面，解仍不是整数";
    case CutEnd::kFractionsTooLong:
      return "已停止：单纯形表中分数的分子或分母已超过 " + std::to_string(kMaxFractionBits) +
             " 位二进制数";
    case CutEnd::kNotSolved:
      return "割平面法停止：线性松弛或对偶单纯形法未能精确求解";
  }
  return {};
}

}  // namespace tarnel
