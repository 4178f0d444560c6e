// The step sequence as text: the plain tables of `tarnel-cli steps`, the
// tab-separated copy of one step, and the HTML and LaTeX exports of the
// whole sequence. All UTF-8.
#pragma once

#include <string>

#include "core/steps/ExactReplay.h"
#include "core/steps/StepRecord.h"
#include "core/steps/StepTable.h"
#include "core/text/NumberText.h"

namespace tarnel {

// The pivot sequence, one line each: "pivot (COL,ROW)" for a pivot of the
// simplex iteration, "drive (COL,ROW)" for a pivot that drives an artificial
// column out after phase 1, "phase 2" where phase 2 begins, and last
// "PivotCount N" (the solver's count). 0-based engine columns and rows.
[[nodiscard]] std::string PivotListText(const StepRecord& record);

// Every step as a block of aligned plain-text columns: title, notes, table
// (the pivot element in brackets, drifted numbers followed by "*").
[[nodiscard]] std::string PlainStepsText(const StepRecord& record, const ExactReplay* replay,
                                         NumberMode mode, const NumberFormat& format = {});

// One step: the title line, then the table's rows with cells separated by tabs.
[[nodiscard]] std::string TabSeparatedText(const StepTable& table);

// A whole HTML document with one table per step.
[[nodiscard]] std::string HtmlStepsText(const StepRecord& record, const ExactReplay* replay,
                                        NumberMode mode, const NumberFormat& format = {});

// A whole LaTeX document (ctexart, amsmath) with one tabular per step.
[[nodiscard]] std::string LatexStepsText(const StepRecord& record, const ExactReplay* replay,
                                         NumberMode mode, const NumberFormat& format = {});

}  // namespace tarnel
