// The tableau arithmetic in binary64: the one pivot and the one pricing
// pass of the plain rules (the fast engine, FastPivot.h, gives the same bits).
#include "core/solver/Tableau.h"

namespace tarnel {

void TableauArithmetic<double>::Pivot(std::vector<std::vector<double>>& coef,
                                      std::vector<double>& rhs, int32_t rows, int32_t pos,
                                      int32_t k, int32_t columns_used) {
  // The entering column before the pivot: f[h] is row h's multiplier.
  const std::vector<double> f = coef[pos];
  const double p = f[k];
  for (int32_t j = 0; j < columns_used; ++j) {
    std::vector<double>& c = coef[j];
    const double ck = arith::Div(c[k], p);
    c[k] = ck;
    for (int32_t h = 0; h < rows; ++h) {
      if (h != k) c[h] = arith::MulSub(c[h], f[h], ck);
    }
  }
  const double rk = arith::Div(rhs[k], p);
  rhs[k] = rk;
  for (int32_t h = 0; h < rows; ++h) {
    if (h != k) rhs[h] = arith::MulSub(rhs[h], f[h], rk);
  }
}

void TableauArithmetic<double>::Price(const std::vector<std::vector<double>>& coef,
                                      const std::vector<double>& cost,
                                      const std::vector<double>& basis_cost, int32_t rows,
                                      int32_t columns_used, std::vector<double>& sigma) {
  for (int32_t j = 0; j < columns_used; ++j) {
    sigma[j] = PriceColumn(coef[j], cost[j], basis_cost, rows);
  }
}

double TableauArithmetic<double>::PriceColumn(const std::vector<double>& c, double cost,
                                              const std::vector<double>& basis_cost, int32_t rows) {
  double s = 0.0;
  for (int32_t i = 0; i < rows; ++i) s = arith::MulAdd(s, basis_cost[i], c[i]);
  return arith::Sub(cost, s);
}

FloatTableau FloatTableauOf(const SolverState& state) {
  const TStandardModel& sm = state.StdModel;
  FloatTableau t;
  t.ColCount = sm.ColCount;
  t.RowCount = sm.RowCount;
  t.Cost = sm.Cost;
  t.Rhs = sm.Rhs;
  t.Coef = sm.Coef;
  t.IsBasic = state.IsBasic;
  t.BasisCol = state.BasisCol;
  t.BasisCost = state.BasisCost;
  return t;
}

}  // namespace tarnel
