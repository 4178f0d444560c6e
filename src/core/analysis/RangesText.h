// The texts of a sensitivity analysis: the two tables as the user reads them
// (Chinese headers, the report's number texts, "∞" for an unlimited range)
// and as CSV for other programs (fixed English headers, numbers as the
// shortest text that reads back to the same double, "inf" / "-inf").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/analysis/Sensitivity.h"
#include "core/text/NumberText.h"

namespace tarnel {

struct RangesTable {
  std::vector<std::string> Header;
  std::vector<std::vector<std::string>> Rows;
};

// 变量, 最优值, 检验数, 目标系数, 允许增加量, 允许减少量; one row per variable "X1"...
[[nodiscard]] RangesTable VariableTable(const SensitivityReport& report,
                                        const NumberFormat& format);

// 约束, 左端值, 关系, 右端值, 松弛/剩余量, 影子价格, 允许增加量, 允许减少量; rows "1"...
[[nodiscard]] RangesTable ConstraintTable(const SensitivityReport& report,
                                          const NumberFormat& format);

// A number as a table cell: NumberToText, "∞" and "-∞" for infinities.
[[nodiscard]] std::string NumberCell(double value, const NumberFormat& format);

// A number in CSV: the shortest decimal that reads back to the same double
// ("0" for both zeros, "inf", "-inf"); independent of the locale.
[[nodiscard]] std::string CsvNumber(double value);

// Both tables as CSV: header, one line per variable, an empty line, header,
// one line per constraint; every line ends in "\n".
[[nodiscard]] std::string RangesCsv(const SensitivityReport& report);

// Both tables as aligned text lines (an empty line between them), for a
// terminal with a monospaced font in which a Chinese character is two cells.
[[nodiscard]] std::vector<std::string> RangesLines(const SensitivityReport& report,
                                                   const NumberFormat& format);

// Why an outcome has no analysis, e.g. "此优化问题无可行解" (SolveState 3).
[[nodiscard]] std::string NoAnalysisText(OutcomeCode solve_state);

// Why a model with integer or binary variables has none: the ranges are
// those of a linear program's optimal basis, which an integer optimum has not.
inline constexpr std::string_view kIntegerNoAnalysisText =
    "整数模型不做灵敏度分析：灵敏度分析只适用于线性规划";

}  // namespace tarnel
