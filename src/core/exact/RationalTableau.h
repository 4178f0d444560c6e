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
#include "core/solver/Tableau.h"

namespace tarnel {

// The rational side of the tableau arithmetic: exact, and rows or columns
// whose multiplier or entry is 0 are skipped (which changes nothing).
template <>
struct TableauArithmetic<mpq_class> {
  static void Pivot(std::vector<std::vector<mpq_class>>& coef, std::vector<mpq_class>& rhs,
                    int32_t rows, int32_t pos, int32_t k, int32_t columns_used);
  static void Price(const std::vector<std::vector<mpq_class>>& coef,
                    const std::vector<mpq_class>& cost, const std::vector<mpq_class>& basis_cost,
                    int32_t rows, int32_t columns_used, std::vector<mpq_class>& sigma);
  [[nodiscard]] static mpq_class PriceColumn(const std::vector<mpq_class>& column,
                                             const mpq_class& cost,
                                             const std::vector<mpq_class>& basis_cost,
                                             int32_t rows);
  [[nodiscard]] static mpq_class MulSub(const mpq_class& x, const mpq_class& f,
                                        const mpq_class& y) {
    return x - f * y;
  }
};

using RationalTableau = Tableau<mpq_class>;

// The tableau of state as it stands (normally right after BuildStandardForm),
// each double taken as its shortest decimal (ExactFromDouble). Every entry of
// the standard form must be finite.
[[nodiscard]] RationalTableau ExactTableau(const SolverState& state);

// Sigma[j] = Cost[j] - sum_i BasisCost[i]*Coef[j][i] for the first
// columns_used columns; sigma is resized to ColCount (the rest left 0).
inline void PriceExact(const RationalTableau& t, int32_t columns_used,
                       std::vector<mpq_class>& sigma) {
  PriceTableau(t, columns_used, sigma);
}

// Objective of the current basis: sum_i Rhs[i]*Cost[BasisCol[i]].
[[nodiscard]] mpq_class BasisObjectiveExact(const RationalTableau& t);

// Pivot on column pos, row k (Coef[pos][k] must not be 0): row k divided by
// the element, every other row reduced, for the first columns_used columns and
// Rhs; then the basis arrays (IsBasic, BasisCol, BasisCost) follow, as the
// solver's Pivot does. Columns from columns_used on are not touched.
inline void PivotExact(RationalTableau& t, int32_t pos, int32_t k, int32_t columns_used) {
  PivotTableau(t, pos, k, columns_used);
}

// BasisCost from the current Cost row and BasisCol.
void RefreshBasisCost(RationalTableau& t);

}  // namespace tarnel
