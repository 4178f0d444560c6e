// The simplex tableau in exact rational arithmetic: the same layout as the
// solver's dense tableau (column-major, the columns of StandardForm.h), with
// the basis arrays beside it. The exact solve and the step view's fractions
// both work on it, pivot by pivot.
//
// Invariant kept by PivotExact: every row has exactly one basic column, whose
// entries are 1 in its own row and 0 elsewhere (over the columns in use), and
// Rhs[r] is the value of the variable basic in row r.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <vector>

#include "core/solver/SolverState.h"

namespace tarnel {

struct RationalTableau {
  int32_t ColCount = 0;
  int32_t RowCount = 0;
  std::vector<mpq_class> Cost;               // objective row of the maximisation form
  std::vector<mpq_class> Rhs;                // Rhs[r]: value of the variable basic in row r
  std::vector<std::vector<mpq_class>> Coef;  // Coef[j][i]: entry of column j in row i
  std::vector<uint8_t> IsBasic;              // per column
  std::vector<int32_t> BasisCol;             // per row
  std::vector<mpq_class> BasisCost;          // per row: Cost[BasisCol[r]]
};

// The tableau of state as it stands (normally right after BuildStandardForm),
// each double taken as its shortest decimal (ExactFromDouble). Every entry of
// the standard form must be finite.
[[nodiscard]] RationalTableau ExactTableau(const SolverState& state);

// Sigma[j] = Cost[j] - sum_i BasisCost[i]*Coef[j][i] for the first
// columns_used columns; sigma is resized to ColCount (the rest left 0).
void PriceExact(const RationalTableau& t, int32_t columns_used, std::vector<mpq_class>& sigma);

// Objective of the current basis: sum_i Rhs[i]*Cost[BasisCol[i]].
[[nodiscard]] mpq_class BasisObjectiveExact(const RationalTableau& t);

// Pivot on column pos, row k (Coef[pos][k] must not be 0): row k divided by
// the element, every other row reduced, for the first columns_used columns and
// Rhs; then the basis arrays (IsBasic, BasisCol, BasisCost) follow, as the
// solver's Pivot does. Columns from columns_used on are not touched.
void PivotExact(RationalTableau& t, int32_t pos, int32_t k, int32_t columns_used);

// BasisCost from the current Cost row and BasisCol.
void RefreshBasisCost(RationalTableau& t);

}  // namespace tarnel
