// A consistency check of the solver's basis, for tests and debugging (the
// solver itself never calls it: it costs a pass over the whole tableau).
//
// After every pivot the tableau keeps these invariants: each row has exactly
// one basic column, BasisCol and IsBasic agree, a basic column is the unit
// column of its row (exactly 1.0 there and exactly 0.0 elsewhere, which the
// pivot's arithmetic produces without rounding), and BasisCost holds the
// cost of each row's basic column.
#pragma once

#include <string>

#include "core/solver/SolverState.h"

namespace tarnel {

// The first invariant the state breaks, in words; empty when all hold.
// Columns at or beyond ColumnsUsed (artificial columns after phase 1) are
// checked only for their IsBasic flag.
[[nodiscard]] std::string BasisProblem(const SolverState& state, int32_t ColumnsUsed);

}  // namespace tarnel
