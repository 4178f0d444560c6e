/*
 * Turns the solver's double tableau into exact rationals and supplies the elimination, pricing and
 * objective sums that run on it. ExactTableau converts the numbers once, so later steps add no
 * rounding. Pivot rewrites only coefficients and right-hand side, leaving the basis arrays to its
 * caller. Pricing reads BasisCost, which has to agree with Cost and BasisCol, so RefreshBasisCost
 * must follow a change of the cost row.
 */
#include "core/exact/RationalTableau.h"

#include <cstddef>

#include "core/exact/ExactNumber.h"

namespace tarnel {

RationalTableau ExactTableau(const SolverState& state) {
  const TStandardModel& sm = state.StdModel;
  RationalTableau t;
  t.ColCount = sm.ColCount;
  t.RowCount = sm.RowCount;
  const auto n = static_cast<size_t>(sm.ColCount);
  const auto m = static_cast<size_t>(sm.RowCount);
  t.Cost.resize(n);
  t.Coef.assign(n, std::vector<mpq_class>(m));
  for (size_t j = 0; j < n; ++j) {
    t.Cost[j] = ExactFromDouble(sm.Cost[j]);
    for (size_t i = 0; i < m; ++i) {
      // Skipped entries are already right: a default mpq_class is 0.
      if (sm.Coef[j][i] != 0.0) t.Coef[j][i] = ExactFromDouble(sm.Coef[j][i]);
    }
  }
  t.Rhs.resize(m);
  for (size_t i = 0; i < m; ++i) t.Rhs[i] = ExactFromDouble(sm.Rhs[i]);
  // Only the first n flags are taken, so state.IsBasic must hold at least n entries but may hold
  // more.
  t.IsBasic.assign(state.IsBasic.begin(), state.IsBasic.begin() + static_cast<std::ptrdiff_t>(n));
  t.BasisCol.assign(state.BasisCol.begin(),
                    state.BasisCol.begin() + static_cast<std::ptrdiff_t>(m));
  t.BasisCost.resize(m);
  RefreshBasisCost(t);
  return t;
}

void RefreshBasisCost(RationalTableau& t) {
  t.BasisCost.resize(static_cast<size_t>(t.RowCount));
  for (int32_t r = 0; r < t.RowCount; ++r) t.BasisCost[r] = t.Cost[t.BasisCol[r]];
}

void TableauArithmetic<mpq_class>::Price(const std::vector<std::vector<mpq_class>>& coef,
                                         const std::vector<mpq_class>& cost,
                                         const std::vector<mpq_class>& basis_cost, int32_t rows,
                                         int32_t columns_used, std::vector<mpq_class>& sigma) {
  // sigma must already have columns_used entries; later ones keep their old values.
  for (int32_t j = 0; j < columns_used; ++j) {
    sigma[j] = PriceColumn(coef[j], cost[j], basis_cost, rows);
  }
}

mpq_class TableauArithmetic<mpq_class>::PriceColumn(const std::vector<mpq_class>& c,
                                                    const mpq_class& cost,
                                                    const std::vector<mpq_class>& basis_cost,
                                                    int32_t rows) {
  mpq_class sum = 0;
  for (int32_t i = 0; i < rows; ++i) {
    if (sgn(c[i]) != 0 && sgn(basis_cost[i]) != 0) sum += basis_cost[i] * c[i];
  }
  // With cost 5, basis costs 2 and 0, and entries 1 and 4, the result is 5 - 2 = 3.
  return cost - sum;
}

mpq_class BasisObjectiveExact(const RationalTableau& t) {
  mpq_class sum = 0;
  for (int32_t i = 0; i < t.RowCount; ++i) {
    // Reads Cost through BasisCol, so the result does not depend on BasisCost being fresh.
    if (sgn(t.Rhs[i]) != 0) sum += t.Rhs[i] * t.Cost[t.BasisCol[i]];
  }
  return sum;
}

void TableauArithmetic<mpq_class>::Pivot(std::vector<std::vector<mpq_class>>& coef,
                                         std::vector<mpq_class>& rhs, int32_t row_count,
                                         int32_t pos, int32_t k, int32_t columns_used) {
  const int32_t m = row_count;
  // The entering column before the pivot: f[h] is row h's multiplier.
  const std::vector<mpq_class> f = coef[pos];
  // Both are copies because the loop below overwrites coef[pos] when j reaches pos.
  const mpq_class p = f[k];
  // Rows with a zero multiplier do not change; skipping them is exact.
  std::vector<int32_t> rows;
  for (int32_t h = 0; h < m; ++h) {
    if (h != k && sgn(f[h]) != 0) rows.push_back(h);
  }
  mpq_class product;
  for (int32_t j = 0; j < columns_used; ++j) {
    std::vector<mpq_class>& c = coef[j];
    if (sgn(c[k]) == 0) continue;  // row k's entry is 0: nothing in the column moves
    // Divide first: the other rows subtract multiples of the new c[k]. With p = 2, c[k] = 6, f[h]
    // = 3 and c[h] = 10, c[k] becomes 3 and c[h] becomes 1.
    c[k] /= p;
    for (int32_t h : rows) {
      product = f[h] * c[k];
      c[h] -= product;
    }
  }
  rhs[k] /= p;
  if (sgn(rhs[k]) != 0) {
    for (int32_t h : rows) {
      product = f[h] * rhs[k];
      rhs[h] -= product;
    }
  }
}

}  // namespace tarnel
