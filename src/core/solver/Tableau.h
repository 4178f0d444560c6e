// A tableau of the standard form (StandardForm.h) over a number type, with
// its basis arrays: the exact solve, the step view's fractions and
// explanations hold it in GMP rationals (RationalTableau), the dual simplex
// works on it in either type. The solver's own solve keeps the same layout
// spread over SolverState (StdModel and the basis arrays).
//
// Invariant kept by PivotTableau: every row has exactly one basic column,
// whose entries are 1 in its own row and 0 elsewhere (over the columns in
// use), and Rhs[r] is the value of the variable basic in row r.
//
#pragma once

#include <cstdint>
#include <vector>

#include "core/solver/Arithmetic.h"
#include "core/solver/SolverState.h"

namespace tarnel {

template <class T>
struct Tableau {
  int32_t ColCount = 0;
  int32_t RowCount = 0;
  std::vector<T> Cost;               // objective row of the maximisation form
  std::vector<T> Rhs;                // Rhs[r]: value of the variable basic in row r
  std::vector<std::vector<T>> Coef;  // Coef[j][i]: entry of column j in row i
  std::vector<uint8_t> IsBasic;      // per column
  std::vector<int32_t> BasisCol;     // per row
  std::vector<T> BasisCost;          // per row: Cost[BasisCol[r]]
};

using FloatTableau = Tableau<double>;

// The solver's tableau as it stands (standard form, costs and basis arrays).
[[nodiscard]] FloatTableau FloatTableauOf(const SolverState& state);

// The arithmetic of the tableau for each number type, defined once:
//  - Pivot: on column pos, row k of the first columns_used columns and the
//    right-hand side: row k divided by the element, every other row reduced
//    by its multiplier (the entering column's entry, taken before the
//    pivot). Columns from columns_used on are not touched.
//  - Price: Sigma[j] = Cost[j] - sum_i BasisCost[i]*Coef[j][i] for
//    j < columns_used (PriceColumn: one column);
//  - MulSub: x - f*y.
// Binary64 (below, Simplex.cpp) rounds each division, multiply-subtract and
// each step of the sum once, the sum formed from 0 in row order; rationals
// (core/exact/RationalTableau.h) are exact.
template <class T>
struct TableauArithmetic;

template <>
struct TableauArithmetic<double> {
  static void Pivot(std::vector<std::vector<double>>& coef, std::vector<double>& rhs, int32_t rows,
                    int32_t pos, int32_t k, int32_t columns_used);
  static void Price(const std::vector<std::vector<double>>& coef, const std::vector<double>& cost,
                    const std::vector<double>& basis_cost, int32_t rows, int32_t columns_used,
                    std::vector<double>& sigma);
  [[nodiscard]] static double PriceColumn(const std::vector<double>& column, double cost,
                                          const std::vector<double>& basis_cost, int32_t rows);
  [[nodiscard]] static double MulSub(double x, double f, double y) {
    return arith::MulSub(x, f, y);
  }
};

// The pivot, then the basis arrays follow: pos becomes basic in row k.
template <class T>
void PivotTableau(Tableau<T>& t, int32_t pos, int32_t k, int32_t columns_used) {
  TableauArithmetic<T>::Pivot(t.Coef, t.Rhs, t.RowCount, pos, k, columns_used);
  t.IsBasic[pos] = 1;
  t.IsBasic[t.BasisCol[k]] = 0;
  t.BasisCol[k] = pos;
  t.BasisCost[k] = t.Cost[pos];
}

// Sigma of column j alone (the same sum as PriceTableau's).
template <class T>
[[nodiscard]] T PriceColumn(const Tableau<T>& t, int32_t j) {
  return TableauArithmetic<T>::PriceColumn(t.Coef[j], t.Cost[j], t.BasisCost, t.RowCount);
}

// Sigma of the first columns_used columns; sigma is sized to ColCount.
template <class T>
void PriceTableau(const Tableau<T>& t, int32_t columns_used, std::vector<T>& sigma) {
  sigma.resize(static_cast<size_t>(t.ColCount));
  TableauArithmetic<T>::Price(t.Coef, t.Cost, t.BasisCost, t.RowCount, columns_used, sigma);
}

}  // namespace tarnel
