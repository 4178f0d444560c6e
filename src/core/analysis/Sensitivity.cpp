#include "core/analysis/Sensitivity.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <thread>

#include "core/analysis/BasisFactor.h"
#include "core/solver/Numerics.h"
#include "core/solver/StandardForm.h"

namespace tarnel {
namespace {

constexpr long double kResidue = kAnalysisResidue;
// A tableau entry below this share of the largest entry of its column is
// taken as 0: the solver itself refuses to pivot on such an entry, and a
// residue kept here would turn a zero ratio into a wrong range.
constexpr long double kTableauResidue = numerics::kTinyPivotRatio;

// Multiply-adds below which a second thread costs more than it saves.
constexpr size_t kSharedWork = 1u << 20;

constexpr long double kLongInfinity = std::numeric_limits<long double>::infinity();

// What a tableau column stands for, to the user.
struct ColumnOwner {
  bool IsRow = false;  // a slack, surplus or artificial column of row Index
  int32_t Index = 0;   // variable or row
};

// The owner of every tableau column, following the layout of BuildStandardForm.
// Empty when the solver's sizes do not match that layout.
std::vector<ColumnOwner> ColumnOwners(const ModelStore& store, const SolverState& state) {
  const ColumnLayout layout = ColumnLayoutOf(store);
  if (layout.ColCount != state.StdModel.ColCount || layout.ArtCount != state.ArtCount) return {};
  std::vector<ColumnOwner> owners(static_cast<size_t>(layout.ColCount));
  for (int32_t c = 0; c < layout.ColCount; ++c) {
    const ColumnKind kind = layout.Kind[c];
    owners[c] = {kind != ColumnKind::kDecision && kind != ColumnKind::kCopy, layout.Owner[c]};
  }
  return owners;
}

// The basic and non-basic variables of the final basis, user variables and
// rows alike. Position k of the basis is tableau row k.
struct BasisSplit {
  std::vector<ColumnOwner> Basic;     // by position
  std::vector<ColumnOwner> NonBasic;  // structurals in order, then rows in order
  std::vector<int32_t> VarPosition;   // basis position of each variable, -1 if none
  std::vector<int32_t> RowPosition;   // basis position of each row's column, -1 if none
  std::vector<int32_t> VarColumn;     // column in NonBasic of each non-basic variable
  std::vector<int32_t> RowColumn;     // column in NonBasic of each non-basic row
};

bool SplitBasis(const ModelStore& store, const SolverState& state, BasisSplit& split) {
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  const std::vector<ColumnOwner> owners = ColumnOwners(store, state);
  if (owners.empty() || state.BasisCol.size() != static_cast<size_t>(m)) return false;
  split.VarPosition.assign(static_cast<size_t>(n), -1);
  split.RowPosition.assign(static_cast<size_t>(m), -1);
  split.VarColumn.assign(static_cast<size_t>(n), -1);
  split.RowColumn.assign(static_cast<size_t>(m), -1);
  for (int32_t k = 0; k < m; ++k) {
    const int32_t col = state.BasisCol[k];
    if (col < 0 || col >= static_cast<int32_t>(owners.size())) return false;
    const ColumnOwner owner = owners[static_cast<size_t>(col)];
    int32_t& position =
        owner.IsRow ? split.RowPosition[owner.Index] : split.VarPosition[owner.Index];
    // A variable's own and copy columns, or a row's surplus and artificial
    // columns, are never basic together in a basis.
    if (position >= 0) return false;
    position = k;
    split.Basic.push_back(owner);
  }
  for (int32_t j = 0; j < n; ++j) {
    if (split.VarPosition[j] >= 0) continue;
    split.VarColumn[j] = static_cast<int32_t>(split.NonBasic.size());
    split.NonBasic.push_back({false, j});
  }
  for (int32_t i = 0; i < m; ++i) {
    if (split.RowPosition[i] >= 0) continue;
    split.RowColumn[i] = static_cast<int32_t>(split.NonBasic.size());
    split.NonBasic.push_back({true, i});
  }
  return true;
}

long double Snap(long double value, long double size, long double share) {
  return std::fabs(value) <= share * size ? 0.0L : value;
}

// Bounds of a basic variable as the ratio tests see it: a non-negative
// variable, a free one, or a row's s = rhs - lhs (>= 0 for "<=", <= 0 for
// ">=", fixed at 0 for a basic artificial of an "=" row).
struct Bounds {
  long double Lower = -kLongInfinity;
  long double Upper = kLongInfinity;
};

Bounds BoundsOf(const ModelStore& store, ColumnOwner owner) {
  if (!owner.IsRow) {
    return IsFree(store, owner.Index) ? Bounds{} : Bounds{0.0L, kLongInfinity};
  }
  switch (store.ConsType[owner.Index]) {
    case Relation::kLessEqual:
      return {0.0L, kLongInfinity};
    case Relation::kGreaterEqual:
      return {-kLongInfinity, 0.0L};
    case Relation::kEqual:
      break;
  }
  return {0.0L, 0.0L};
}

// Interval [Lower, Upper] of a change around 0, narrowed by each condition.
struct Interval {
  long double Lower = -kLongInfinity;
  long double Upper = kLongInfinity;

  // value + t * slope must stay within [lo, hi].
  void Keep(long double value, long double slope, long double lo, long double hi) {
    if (slope == 0.0L) return;
    if (slope > 0.0L) {
      if (lo > -kLongInfinity) Lower = std::max(Lower, (lo - value) / slope);
      if (hi < kLongInfinity) Upper = std::min(Upper, (hi - value) / slope);
    } else {
      if (lo > -kLongInfinity) Upper = std::min(Upper, (lo - value) / slope);
      if (hi < kLongInfinity) Lower = std::max(Lower, (hi - value) / slope);
    }
  }

  // Magnitudes; a start slightly outside its bound (rounding) gives 0.
  [[nodiscard]] double Increase() const { return static_cast<double>(std::max(Upper, 0.0L)); }
  [[nodiscard]] double Decrease() const { return static_cast<double>(std::max(-Lower, 0.0L)); }
};

// Reduced-cost condition of a non-basic variable in the maximisation form:
// the reduced cost r must stay <= 0 (it may only rise from 0), >= 0 (a
// surplus, which may only fall), = 0 (a free variable) or is free (an "="
// row, whose slack is fixed).
Bounds ReducedCostBounds(const ModelStore& store, ColumnOwner owner) {
  if (!owner.IsRow) {
    return IsFree(store, owner.Index) ? Bounds{0.0L, 0.0L} : Bounds{-kLongInfinity, 0.0L};
  }
  switch (store.ConsType[owner.Index]) {
    case Relation::kLessEqual:
      return {-kLongInfinity, 0.0L};
    case Relation::kGreaterEqual:
      return {0.0L, kLongInfinity};
    case Relation::kEqual:
      break;
  }
  return {};
}

double Finite(long double value) { return static_cast<double>(value) + 0.0; }

}  // namespace

std::string DegenerateNote() { return "最优解退化：影子价格和变化范围取决于当前最优基"; }

SensitivityReport AnalyseSensitivity(const ModelStore& store, const SolverState& state,
                                     int threads) {
  SensitivityReport report;
  report.IsMin = state.IsMin;
  if (state.SolveState != kUniqueOptimum && state.SolveState != kManyOptima) return report;
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  BasisSplit split;
  if (!SplitBasis(store, state, split)) {
    report.Status = AnalysisStatus::kInvalidBasis;
    return report;
  }
  const auto mm = static_cast<size_t>(m);
  const long double sense = state.IsMin ? -1.0L : 1.0L;  // user objective -> maximisation form

  // With the rows put in the order (non-basic rows Rn, basic rows Rb) and
  // the basic columns in the order (decision variables S, rows Rb), B is
  //   [ F  0 ]   F = the entries of S in the rows Rn (K x K, K = |S| = |Rn|),
  //   [ G  I ]   G = the entries of S in the rows Rb,
  // so only F needs a factorisation: B^-1 v gives x_S = F^-1 v_Rn and, for a
  // basic row, s = v_r - G x_S. K is the number of basic decision
  // variables, often far below m.
  std::vector<int32_t> structural;        // S: basic decision variables, in basis order
  std::vector<int32_t> basic_rows;        // Rb: rows whose own column is basic
  std::vector<int32_t> index_of(mm, -1);  // by position: index in S or in Rb
  for (size_t k = 0; k < mm; ++k) {
    const ColumnOwner owner = split.Basic[k];
    std::vector<int32_t>& list = owner.IsRow ? basic_rows : structural;
    index_of[k] = static_cast<int32_t>(list.size());
    list.push_back(owner.Index);
  }
  std::vector<int32_t> free_rows;  // Rn, in row order
  for (int32_t i = 0; i < m; ++i) {
    if (split.RowPosition[i] < 0) free_rows.push_back(i);
  }
  const auto kk = structural.size();
  const auto rb = basic_rows.size();
  std::vector<std::vector<long double>> f_columns(kk);
  std::vector<long double> basic_cost(kk);
  for (size_t q = 0; q < kk; ++q) {
    const std::vector<double>& a = store.CoefMatrix[structural[q]];
    f_columns[q].resize(kk);
    for (size_t p = 0; p < kk; ++p) f_columns[q][p] = a[free_rows[p]];
    basic_cost[q] = store.CostVec[structural[q]];
  }
  BasisFactor factor;
  if (!factor.Factor(f_columns)) {
    report.Status = AnalysisStatus::kSingular;
    return report;
  }
  f_columns.clear();

  // Tableau entries of the basic decision variables in every non-basic
  // column (F^-1 a_Rn; a unit vector for a row), row-major K x nb.
  const auto nbs = split.NonBasic.size();
  const size_t first_row_column = nbs - kk;  // the non-basic rows come last, in row order
  std::vector<long double> top(kk * nbs, 0.0L);
  for (size_t l = 0; l < nbs; ++l) {
    const ColumnOwner owner = split.NonBasic[l];
    if (owner.IsRow) {
      top[(l - first_row_column) * nbs + l] = 1.0L;
    } else {
      const std::vector<double>& a = store.CoefMatrix[owner.Index];
      for (size_t p = 0; p < kk; ++p) top[p * nbs + l] = a[free_rows[p]];
    }
  }
  factor.SolveMany(top, static_cast<int32_t>(nbs), threads);
  // Entries of the basic rows in the columns of the non-basic rows: -G times
  // the top part (the ranges of right-hand sides need them). Each entry is
  // one long double sum over the basic decision variables.
  std::vector<long double> bottom(rb * kk, 0.0L);
  {
    std::vector<long double> by_column(kk * kk);  // top part of row column p, contiguous
    for (size_t q = 0; q < kk; ++q) {
      for (size_t p = 0; p < kk; ++p) by_column[p * kk + q] = top[q * nbs + first_row_column + p];
    }
    const auto fill = [&](size_t from, size_t to) {
      std::vector<double> g(kk);
      for (size_t r = from; r < to; ++r) {
        for (size_t q = 0; q < kk; ++q) g[q] = store.CoefMatrix[structural[q]][basic_rows[r]];
        for (size_t p = 0; p < kk; ++p) {
          const long double* column = &by_column[p * kk];
          long double sum = 0.0L;
          for (size_t q = 0; q < kk; ++q) sum -= g[q] * column[q];
          bottom[r * kk + p] = sum;
        }
      }
    };
    if (threads > 1 && rb * kk * kk > kSharedWork) {
      std::thread helper(fill, rb / 2, rb);
      fill(0, rb / 2);
      helper.join();
    } else {
      fill(0, rb);
    }
  }
  for (size_t l = 0; l < nbs; ++l) {
    const bool row_column = l >= first_row_column;
    long double largest = 0.0L;
    for (size_t q = 0; q < kk; ++q) largest = std::max(largest, std::fabs(top[q * nbs + l]));
    for (size_t r = 0; row_column && r < rb; ++r) {
      largest = std::max(largest, std::fabs(bottom[r * kk + (l - first_row_column)]));
    }
    for (size_t q = 0; q < kk; ++q) {
      top[q * nbs + l] = Snap(top[q * nbs + l], largest, kTableauResidue);
    }
    for (size_t r = 0; row_column && r < rb; ++r) {
      long double& entry = bottom[r * kk + (l - first_row_column)];
      entry = Snap(entry, largest, kTableauResidue);
    }
  }
  // Tableau entry of basis position k in non-basic column l (for a basic
  // row only in the columns of non-basic rows).
  const auto entry = [&](size_t k, size_t l) -> long double {
    const auto at = static_cast<size_t>(index_of[k]);
    if (!split.Basic[k].IsRow) return top[at * nbs + l];
    return l >= first_row_column ? bottom[at * kk + (l - first_row_column)] : 0.0L;
  };
  // Column i of B^-1 is the tableau column of row i when the row is
  // non-basic, and the unit vector of its position when it is basic.
  const auto inverse = [&](size_t k, int32_t row) -> long double {
    const int32_t l = split.RowColumn[row];
    if (l >= 0) return entry(k, static_cast<size_t>(l));
    return split.RowPosition[row] == static_cast<int32_t>(k) ? 1.0L : 0.0L;
  };

  // Basic values x_B = B^-1 b and duals y = B^-T c_B (0 on basic rows).
  std::vector<long double> x_s(kk);
  for (size_t p = 0; p < kk; ++p) x_s[p] = store.RhsVec[free_rows[p]];
  factor.Solve(x_s);
  std::vector<long double> x(mm);
  for (size_t k = 0; k < mm; ++k) {
    const auto at = static_cast<size_t>(index_of[k]);
    if (!split.Basic[k].IsRow) {
      x[k] = x_s[at];
      continue;
    }
    const int32_t row = basic_rows[at];
    long double s = store.RhsVec[row];
    for (size_t q = 0; q < kk; ++q) s -= store.CoefMatrix[structural[q]][row] * x_s[q];
    x[k] = s;
  }
  for (size_t k = 0; k < mm; ++k) {
    long double size = 0.0L;
    for (int32_t i = 0; i < m; ++i) size += std::fabs(inverse(k, i) * store.RhsVec[i]);
    x[k] = Snap(x[k], size, kResidue);
    if (x[k] == 0.0L) report.Degenerate = true;
  }
  std::vector<long double> y_free = basic_cost;
  factor.SolveTransposed(y_free);
  std::vector<long double> y(mm, 0.0L);
  for (size_t p = 0; p < kk; ++p) {
    const size_t l = first_row_column + p;
    long double size = 0.0L;
    for (size_t q = 0; q < kk; ++q) size += std::fabs(basic_cost[q] * top[q * nbs + l]);
    y[free_rows[p]] = Snap(y_free[p], size, kResidue);
  }

  // Reduced costs of the non-basic variables, user direction.
  std::vector<long double> reduced(static_cast<size_t>(n), 0.0L);
  for (int32_t j = 0; j < n; ++j) {
    if (split.VarPosition[j] >= 0) continue;
    const std::vector<double>& a = store.CoefMatrix[j];
    long double sum = store.CostVec[j];
    long double size = std::fabs(sum);
    for (int32_t i = 0; i < m; ++i) {
      const long double term = y[i] * a[i];
      sum -= term;
      size += std::fabs(term);
    }
    reduced[j] = Snap(sum, size, kResidue);
  }
  // Reduced cost, maximisation form, of non-basic column l.
  std::vector<long double> max_reduced(nbs);
  for (size_t l = 0; l < nbs; ++l) {
    const ColumnOwner owner = split.NonBasic[l];
    max_reduced[l] = sense * (owner.IsRow ? -y[owner.Index] : reduced[owner.Index]);
  }

  report.Variables.resize(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    VariableRange& v = report.Variables[j];
    v.Cost = store.CostVec[j];
    const int32_t position = split.VarPosition[j];
    v.Basic = position >= 0;
    v.Value = v.Basic ? Finite(x[static_cast<size_t>(position)]) : 0.0;
    v.ReducedCost = v.Basic ? 0.0 : Finite(reduced[j]);
    // Change t of the coefficient in the maximisation form.
    Interval change;
    if (v.Basic) {
      const auto q = static_cast<size_t>(index_of[static_cast<size_t>(position)]);
      for (size_t l = 0; l < nbs; ++l) {
        const long double w = top[q * nbs + l];
        if (w == 0.0L) continue;
        const Bounds need = ReducedCostBounds(store, split.NonBasic[l]);
        // The reduced cost of column l becomes max_reduced[l] - t * w.
        change.Keep(max_reduced[l], -w, need.Lower, need.Upper);
      }
    } else {
      const Bounds need = ReducedCostBounds(store, {false, j});
      const size_t l = static_cast<size_t>(split.VarColumn[j]);
      change.Keep(max_reduced[l], 1.0L, need.Lower, need.Upper);
    }
    v.AllowableIncrease = state.IsMin ? change.Decrease() : change.Increase();
    v.AllowableDecrease = state.IsMin ? change.Increase() : change.Decrease();
  }

  report.Constraints.resize(mm);
  for (int32_t i = 0; i < m; ++i) {
    ConstraintRange& c = report.Constraints[i];
    c.Relation = store.ConsType[i];
    c.Rhs = store.RhsVec[i];
    const int32_t position = split.RowPosition[i];
    c.Basic = position >= 0;
    c.ShadowPrice = Finite(y[i]);
    Interval change;
    if (c.Basic) {
      // s = rhs - lhs, basic: moving the right-hand side moves s alone.
      const long double s = x[static_cast<size_t>(position)];
      c.Slack = static_cast<double>(std::fabs(s));
      c.Activity = static_cast<double>(static_cast<long double>(c.Rhs) - s);
      const Bounds b = BoundsOf(store, {true, i});
      change.Keep(s, 1.0L, b.Lower, b.Upper);
    } else {
      c.Slack = 0.0;
      c.Activity = c.Rhs;
      const auto l = static_cast<size_t>(split.RowColumn[i]);
      for (size_t k = 0; k < mm; ++k) {
        const long double w = entry(k, l);
        if (w == 0.0L) continue;
        const Bounds b = BoundsOf(store, split.Basic[k]);
        change.Keep(x[k], w, b.Lower, b.Upper);
      }
    }
    c.AllowableIncrease = change.Increase();
    c.AllowableDecrease = change.Decrease();
  }
  report.Status = AnalysisStatus::kDone;
  return report;
}

}  // namespace tarnel
