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
      if (sm.Coef[j][i] != 0.0) t.Coef[j][i] = ExactFromDouble(sm.Coef[j][i]);
    }
  }
  t.Rhs.resize(m);
  for (size_t i = 0; i < m; ++i) t.Rhs[i] = ExactFromDouble(sm.Rhs[i]);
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

void PriceExact(const RationalTableau& t, int32_t columns_used, std::vector<mpq_class>& sigma) {
  sigma.resize(static_cast<size_t>(t.ColCount));
  mpq_class sum;
  for (int32_t j = 0; j < columns_used; ++j) {
    const std::vector<mpq_class>& c = t.Coef[j];
    sum = 0;
    for (int32_t i = 0; i < t.RowCount; ++i) {
      if (sgn(c[i]) != 0 && sgn(t.BasisCost[i]) != 0) sum += t.BasisCost[i] * c[i];
    }
    sigma[j] = t.Cost[j] - sum;
  }
}

mpq_class BasisObjectiveExact(const RationalTableau& t) {
  mpq_class sum = 0;
  for (int32_t i = 0; i < t.RowCount; ++i) {
    if (sgn(t.Rhs[i]) != 0) sum += t.Rhs[i] * t.Cost[t.BasisCol[i]];
  }
  return sum;
}

void PivotExact(RationalTableau& t, int32_t pos, int32_t k, int32_t columns_used) {
  const int32_t m = t.RowCount;
  // The entering column before the pivot: f[h] is row h's multiplier.
  const std::vector<mpq_class> f = t.Coef[pos];
  const mpq_class p = f[k];
  // Rows with a zero multiplier do not change; skipping them is exact.
  std::vector<int32_t> rows;
  for (int32_t h = 0; h < m; ++h) {
    if (h != k && sgn(f[h]) != 0) rows.push_back(h);
  }
  mpq_class product;
  for (int32_t j = 0; j < columns_used; ++j) {
    std::vector<mpq_class>& c = t.Coef[j];
    if (sgn(c[k]) == 0) continue;  // row k's entry is 0: nothing in the column moves
    c[k] /= p;
    for (int32_t h : rows) {
      product = f[h] * c[k];
      c[h] -= product;
    }
  }
  t.Rhs[k] /= p;
  if (sgn(t.Rhs[k]) != 0) {
    for (int32_t h : rows) {
      product = f[h] * t.Rhs[k];
      t.Rhs[h] -= product;
    }
  }

  t.IsBasic[pos] = 1;
  t.IsBasic[t.BasisCol[k]] = 0;
  t.BasisCol[k] = pos;
  t.BasisCost[k] = t.Cost[pos];
}

}  // namespace tarnel
