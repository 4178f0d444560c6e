// The report: the model written one constraint per line with each
// variable's terms aligned in columns, then one line with the outcome.
// Rendered as a list of UTF-8 lines; the caller puts them into its text box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/ModelStore.h"
#include "core/model/SolveOutcome.h"
#include "core/text/NumberText.h"

namespace tarnel {

// The report's own state (a field of the main window): whether TermText pads
// terms to their column width. ShowModel leaves it true.
struct ReportState {
  bool PadTerms = false;
  char Letter = 'X';  // the variables' letter in every term ("Y" for a dual)
};

// Text of one term: First is true while no non-zero term has been written in
// the line, j the 0-based variable index, x the coefficient.
[[nodiscard]] std::string TermText(const ReportState& report, const ModelStore& store, bool First,
                                   int32_t j, double x, const NumberFormat& format = {});

// Computes store.ColWidth and returns the objective line, one line per
// constraint and the sign-condition line.
std::vector<std::string> ShowModel(ReportState& report, ModelStore& store,
                                   const SolveOutcome& outcome, const NumberFormat& format = {});

// ShowModel followed by the result line (none for kNotSolved or a byte
// no outcome has). A model with an integer or binary variable gets, after
// the sign-condition line, the line of the kinds and then the line of its
// integer outcome (IntegerReport.h); a linear program's lines are unchanged.
std::vector<std::string> ShowReport(ReportState& report, ModelStore& store,
                                    const SolveOutcome& outcome, const NumberFormat& format = {});

// "(v1，v2，...)": the first count values (0 where values is shorter).
[[nodiscard]] std::string PointText(const std::vector<double>& values, int32_t count,
                                    const NumberFormat& format = {});

// "MaxZ=v", or "MinZ=" and the negated value for a minimisation; the value
// belongs to the maximised form.
[[nodiscard]] std::string ObjectiveText(bool is_min, double max_form_value,
                                        const NumberFormat& format = {});

}  // namespace tarnel
