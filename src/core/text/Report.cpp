// The report: the model as aligned text lines and the outcome sentence.
//
// Widths are counted as the double-byte code page counts them (TextWidth), so
// that columns line up in the report box's fixed-pitch Chinese font.
#include "core/text/Report.h"

#include <algorithm>
#include <optional>

#include "core/text/IntegerReport.h"
#include "core/text/TextWidth.h"

namespace tarnel {
namespace {

constexpr std::string_view kIndent = "          ";  // ten spaces
constexpr std::string_view kListSeparator = "，";

std::string Spaces(int32_t count) {
  return std::string(static_cast<size_t>(std::max(count, 0)), ' ');
}

// Width of the sign-and-coefficient part of X(j+1)'s terms: the longest
// non-zero coefficient text (the earliest row on ties), one more when that
// coefficient is positive, for the "+" it gets when it is not the first term.
int32_t ColumnWidth(const std::vector<double>& column, int32_t rows, const NumberFormat& format) {
  if (rows <= 0) return 0;
  int32_t width = column[0] == 0 ? 0 : TextWidth(NumberToText(column[0], format));
  size_t chosen = 0;
  for (size_t i = 1; i < static_cast<size_t>(rows); ++i) {
    if (column[i] == 0) continue;
    const int32_t length = TextWidth(NumberToText(column[i], format));
    if (length > width) {
      width = length;
      chosen = i;
    }
  }
  if (column[chosen] > 0) ++width;
  return width;
}

void DropTrailingSeparator(std::string& list) {
  if (list.ends_with(kListSeparator)) list.resize(list.size() - kListSeparator.size());
}

std::string VariableList(const ModelStore& store, bool non_negative) {
  std::string list;
  for (int32_t j = 0; j < store.VarCount; ++j) {
    if ((store.VarSign[static_cast<size_t>(j)] == kSignNonNeg) != non_negative) continue;
    list += 'X';
    list += IntegerText(j + 1);
    list += kListSeparator;
  }
  DropTrailingSeparator(list);
  return list;
}

std::string SignConditionText(const ModelStore& store, const SolveOutcome& outcome) {
  std::string text;
  if (outcome.AnyNonNeg) {
    text += VariableList(store, true);
    text += ">=0";
  }
  if (outcome.AnyFree) {
    if (outcome.AnyNonNeg) text += kListSeparator;
    text += VariableList(store, false);
    text += "为无约束";
  }
  return text;
}

std::string SolutionPart(const ModelStore& store, const SolveOutcome& outcome,
                         const NumberFormat& format) {
  return "Opt(X)=" + PointText(store.Solution, store.VarCount, format) + "，" +
         ObjectiveText(outcome.IsMin, outcome.ObjValue, format);
}

}  // namespace

std::string PointText(const std::vector<double>& values, int32_t count,
                      const NumberFormat& format) {
  std::string list;
  for (int32_t j = 0; j < count; ++j) {
    const auto at = static_cast<size_t>(j);
    list += NumberToText(at < values.size() ? values[at] : 0.0, format);
    list += kListSeparator;
  }
  DropTrailingSeparator(list);
  return "(" + list + ")";
}

std::string ObjectiveText(bool is_min, double max_form_value, const NumberFormat& format) {
  // The value belongs to the maximised form; a minimum is its negation.
  if (is_min) return "MinZ=" + NumberToText(-max_form_value, format);
  return "MaxZ=" + NumberToText(max_form_value, format);
}

std::string TermText(const ReportState& report, const ModelStore& store, bool First, int32_t j,
                     double x, const NumberFormat& format) {
  const int32_t w = store.ColWidth[static_cast<size_t>(j)];
  const std::string d = IntegerText(j + 1);
  if (x == 0) {
    if (!report.PadTerms || w == 0) return {};
    // As wide as a term whose sign and coefficient fill the column.
    return Spaces(w + TextWidth(d) + 1);
  }
  // A coefficient of 1 or -1 is written as its sign alone; the 1 as the
  // first term keeps one space so that the line does not start with "X".
  std::string s;
  if (x == 1) {
    s.assign(1, First ? ' ' : '+');
  } else if (x == -1) {
    s.assign(1, '-');
  } else {
    s = NumberToText(x, format);
    if (x > 0 && !First) s.insert(s.begin(), '+');
  }
  const int32_t length = TextWidth(s);
  if (report.PadTerms && length < w) s.insert(0, Spaces(w - length));
  return s + report.Letter + d;
}

std::vector<std::string> ShowModel(ReportState& report, ModelStore& store,
                                   const SolveOutcome& outcome, const NumberFormat& format) {
  const int32_t n = std::max(store.VarCount, 0);
  const int32_t m = std::max(store.ConsCount, 0);

  store.ColWidth.resize(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    store.ColWidth[static_cast<size_t>(j)] =
        ColumnWidth(store.CoefMatrix[static_cast<size_t>(j)], m, format);
  }

  report.PadTerms = false;
  std::string objective = outcome.IsMin ? "MinZ=" : "MaxZ=";
  bool first = true;
  for (int32_t j = 0; j < n; ++j) {
    const double cost = store.CostVec[static_cast<size_t>(j)];
    objective += TermText(report, store, first, j, cost, format);
    if (cost != 0) first = false;
  }

  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(m) + 3);
  lines.push_back("数学模型：" + objective);

  report.PadTerms = true;
  for (int32_t i = 0; i < m; ++i) {
    const auto row = static_cast<size_t>(i);
    std::string line(kIndent);
    first = true;
    for (int32_t j = 0; j < n; ++j) {
      const double coefficient = store.CoefMatrix[static_cast<size_t>(j)][row];
      line += TermText(report, store, first, j, coefficient, format);
      if (coefficient != 0) first = false;
    }
    line += store.ConsType[row];
    line += NumberToText(store.RhsVec[row], format);
    lines.push_back(std::move(line));
  }

  // Which lists appear is the solver's word (AnyNonNeg, AnyFree, also restored
  // from a model file); which variables they hold is VarSign's.
  lines.push_back(std::string(kIndent) + SignConditionText(store, outcome));
  return lines;
}

std::vector<std::string> ShowReport(ReportState& report, ModelStore& store,
                                    const SolveOutcome& outcome, const NumberFormat& format) {
  std::vector<std::string> lines = ShowModel(report, store, outcome, format);
  if (HasIntegerVariables(store)) {
    // The kinds, then the integer outcome (the LP outcome fields say "not
    // solved" for such a model).
    lines.push_back(std::string(kIndent) + KindsText(store));
    if (std::optional<std::string> result = IntegerResultLine(store, outcome, format)) {
      lines.push_back(std::move(*result));
    }
    return lines;
  }
  switch (outcome.SolveState) {
    case kUniqueOptimum:
      lines.push_back("此优化问题有唯一最优解：" + SolutionPart(store, outcome, format));
      break;
    case kManyOptima:
      lines.push_back("此优化问题有无穷多最优解，一个最优解为：" +
                      SolutionPart(store, outcome, format));
      break;
    case kUnbounded:
      lines.emplace_back("此优化问题的最优解为无界解");
      break;
    case kInfeasible:
      lines.emplace_back("此优化问题无可行解");
      break;
    default:
      break;  // not solved, or an unknown code from a file: no result line
  }
  return lines;
}

}  // namespace tarnel
