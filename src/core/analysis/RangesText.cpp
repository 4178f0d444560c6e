/*
 * Turns a finished sensitivity report into text, either as padded lines for reading or as CSV for
 * other programs. The readable path builds a RangesTable per half of the report, formats figures
 * with the caller's NumberFormat and then pads the cells to common widths. The CSV path skips
 * those tables and writes straight from the report through CsvNumber, so display settings cannot
 * change it. Nothing is kept between calls.
 */
#include "core/analysis/RangesText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "core/text/TextWidth.h"

namespace tarnel {
namespace {

constexpr std::string_view kColumnGap = "  ";

// Indexes count from 0 and labels from 1, so "X" with index 0 gives "X1".
std::string Label(std::string_view prefix, size_t index) {
  return std::string(prefix) + std::to_string(index + 1);
}

// Cells go out unquoted, so none may hold a comma, a quote or a line break.
void AppendCsvLine(std::string& out, const std::vector<std::string>& cells) {
  for (size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) out += ',';
    out += cells[k];
  }
  out += '\n';
}

// Widths are sized by the header, so a row must not have more cells than it. Header and rows are
// all measured before the first line is laid out.
void AppendAligned(std::vector<std::string>& lines, const RangesTable& table) {
  std::vector<int32_t> widths(table.Header.size(), 0);
  const auto measure = [&](const std::vector<std::string>& cells) {
    for (size_t k = 0; k < cells.size(); ++k) widths[k] = std::max(widths[k], TextWidth(cells[k]));
  };
  measure(table.Header);
  for (const auto& row : table.Rows) measure(row);
  const auto line = [&](const std::vector<std::string>& cells) {
    std::string text;
    for (size_t k = 0; k < cells.size(); ++k) {
      // The difference cannot be negative, since widths[k] is the maximum over these same cells.
      // In a column 6 cells wide, "1.5" gets 3 blanks in front.
      const std::string pad(static_cast<size_t>(widths[k] - TextWidth(cells[k])), ' ');
      if (k > 0) text += kColumnGap;
      // Labels stand left; figures stand right, so their units line up.
      text += k == 0 ? cells[k] + pad : pad + cells[k];
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  lines.push_back(line(table.Header));
  for (const auto& row : table.Rows) lines.push_back(line(row));
}

}  // namespace

std::string NumberCell(double value, const NumberFormat& format) {
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  return NumberToText(value, format);
}

std::string CsvNumber(double value) {
  // Negative zero also compares equal to 0.0 and would otherwise come out as "-0".
  if (value == 0.0) return "0";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating null, so the end pointer sets the length; the shortest form of
  // a double fits well within 64 characters.
  return std::string(buffer, result.ptr);
}

// Cells are matched to headers by position alone, so a column added or moved here must change in
// both lists.
RangesTable VariableTable(const SensitivityReport& report, const NumberFormat& format) {
  RangesTable table;
  table.Header = {"变量", "最优值", "检验数", "目标系数", "允许增加量", "允许减少量"};
  for (size_t j = 0; j < report.Variables.size(); ++j) {
    const VariableRange& v = report.Variables[j];
    table.Rows.push_back({Label("X", j), NumberCell(v.Value, format),
                          NumberCell(v.ReducedCost, format), NumberCell(v.Cost, format),
                          NumberCell(v.AllowableIncrease, format),
                          NumberCell(v.AllowableDecrease, format)});
  }
  return table;
}

RangesTable ConstraintTable(const SensitivityReport& report, const NumberFormat& format) {
  RangesTable table;
  table.Header = {"约束",        "左端值",   "关系",       "右端值",
                  "松弛/剩余量", "影子价格", "允许增加量", "允许减少量"};
  for (size_t i = 0; i < report.Constraints.size(); ++i) {
    const ConstraintRange& c = report.Constraints[i];
    table.Rows.push_back(
        {Label("", i), NumberCell(c.Activity, format), std::string(RelationText(c.Relation)),
         NumberCell(c.Rhs, format), NumberCell(c.Slack, format), NumberCell(c.ShadowPrice, format),
         NumberCell(c.AllowableIncrease, format), NumberCell(c.AllowableDecrease, format)});
  }
  return table;
}

std::string RangesCsv(const SensitivityReport& report) {
  std::string out;
  AppendCsvLine(out, {"variable", "value", "reduced_cost", "objective_coefficient",
                      "allowable_increase", "allowable_decrease"});
  for (size_t j = 0; j < report.Variables.size(); ++j) {
    const VariableRange& v = report.Variables[j];
    AppendCsvLine(out,
                  {Label("X", j), CsvNumber(v.Value), CsvNumber(v.ReducedCost), CsvNumber(v.Cost),
                   CsvNumber(v.AllowableIncrease), CsvNumber(v.AllowableDecrease)});
  }
  // The two tables differ in shape, 6 columns against 8, so a reader has to start afresh after
  // this empty line.
  out += '\n';
  AppendCsvLine(out, {"constraint", "activity", "relation", "rhs", "slack", "shadow_price",
                      "allowable_increase", "allowable_decrease"});
  for (size_t i = 0; i < report.Constraints.size(); ++i) {
    const ConstraintRange& c = report.Constraints[i];
    AppendCsvLine(out, {Label("", i), CsvNumber(c.Activity), std::string(RelationText(c.Relation)),
                        CsvNumber(c.Rhs), CsvNumber(c.Slack), CsvNumber(c.ShadowPrice),
                        CsvNumber(c.AllowableIncrease), CsvNumber(c.AllowableDecrease)});
  }
  return out;
}

// Each table is aligned on its own, so a long figure in one does not widen the columns of the
// other.
std::vector<std::string> RangesLines(const SensitivityReport& report, const NumberFormat& format) {
  std::vector<std::string> lines;
  AppendAligned(lines, VariableTable(report, format));
  lines.emplace_back();
  AppendAligned(lines, ConstraintTable(report, format));
  return lines;
}

// Every other code, even one for an optimum, falls to the default text, so call this only when
// there is no analysis to show.
std::string NoAnalysisText(OutcomeCode solve_state) {
  switch (solve_state) {
    case kUnbounded:
      return "此优化问题的最优解为无界解";
    case kInfeasible:
      return "此优化问题无可行解";
    default:
      return "此优化问题未求得最优解";
  }
}

}  // namespace tarnel
