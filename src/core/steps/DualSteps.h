// The dual simplex recorded for the step view, in exact rational arithmetic
// with decimals rounded from the exact values: the steps of an LP model
// whose slack start is dual feasible, and the reoptimisation of a tableau
// after rows are appended (a node of the branch and bound).
//
// The pivots are DualSimplex's own (core/solver/DualSimplex.h): a watcher
// records the tableau before each pivot, with its reduced costs and the
// dual ratio row |Sigma_j / a_rj| of the leaving row; the last tableau
// (optimal, or the row that proves the rows infeasible) follows. The
// sequence comes with its exact values (ExactReplay complete, never cut).
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/exact/RationalTableau.h"
#include "core/model/ModelStore.h"
#include "core/solver/DualSimplex.h"
#include "core/steps/ExactReplay.h"
#include "core/steps/StepRecord.h"

namespace tarnel {

struct DualSequence {
  StepRecord Record;  // Dual is set; Steps in order, the last one kOptimal or kDualInfeasible
  ExactReplay Exact;  // Steps[i] exact for Record.Steps[i]
  DualEnd End = DualEnd::kOptimal;
};

// Runs the dual simplex on t (every reduced cost <= 0 over the columns that
// may enter; no artificial columns) and records each tableau. var_count and
// copy_of name the columns as the step view does (ColumnNames.h); is_min
// goes into the outcome, for the notes. t is left as the last tableau.
[[nodiscard]] DualSequence RecordDualSimplex(RationalTableau& t,
                                             const std::vector<uint8_t>& blocked, int32_t var_count,
                                             const std::vector<int32_t>& copy_of, bool is_min);

// Whether the model's slack start is dual feasible and not yet primal
// feasible: no "=" row; after rows with a negative right-hand side are
// rewritten (as a solve does) and each ">=" row is multiplied by -1 so that
// its surplus column is basic, every reduced cost is <= 0 (maximisation
// form: a Min with non-negative costs, no cost on a free variable) and some
// right-hand side is negative.
[[nodiscard]] bool DualStartOffered(const ModelStore& model);

// "该模型的初始表不是对偶可行的（需不含等式约束、所有检验数 σ ≤ 0
// 且右端有负数），不能用对偶单纯形法"
[[nodiscard]] const char* DualStartRefusedText();

// The dual simplex steps of the model from its slack start; nullopt when
// DualStartOffered is false.
[[nodiscard]] std::optional<DualSequence> RecordDualSteps(const ModelStore& model);

}  // namespace tarnel
