// The dual simplex rules on a final tableau, over either number type
// (binary64 or GMP rationals): after a bound row or a cut row is appended
// to an optimal tableau, they restore primal feasibility while the reduced
// costs stay non-positive (the tableau stays optimal for the maximisation
// form), or prove the rows infeasible.
//
// Use:
//   Tableau<T> t = ...;                       // an optimal tableau (FloatTableauOf,
//                                             // ExactTableau after an exact solve)
//   std::vector<uint8_t> blocked = ArtificialColumns(t.ColCount, art_count);
//   const int32_t row = AppendRow(t, blocked, coefficients, rhs);  // sum a_j x_j <= rhs
//   const DualOutcome out = DualSimplex(t, blocked);
//   out.End == DualEnd::kInfeasible: row out.ProofRow proves it (Rhs < 0,
//   no negative entry in any column that may enter).
//
// The rules (TableauRules.h): the leaving row has the most negative Rhs,
// lowest row on ties; the entering column, among the columns that may enter
// with a negative entry a_rj in that row, has the smallest |Sigma_j / a_rj|,
// lowest column on ties; after DegenerateLimit consecutive pivots with ratio
// 0, Bland's rule chooses the leaving row: the negative row whose basic
// column is lowest. Every comparison is exact; in binary64 each division is
// rounded as Arithmetic.h says, so a run is deterministic to the bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/solver/Numerics.h"
#include "core/solver/Tableau.h"
#include "core/solver/TableauRules.h"

namespace tarnel {

enum class DualEnd {
  kOptimal,     // every Rhs >= 0: the basis is optimal for the rows as they stand
  kInfeasible,  // ProofRow has Rhs < 0 and no negative entry: no solution
  kPivotCap,    // the last-resort pivot cap (kPivotCapFactor) was reached
};

struct DualOutcome {
  DualEnd End = DualEnd::kOptimal;
  int32_t ProofRow = -1;  // kInfeasible: the row that proves it
  int64_t Pivots = 0;
};

// The artificial columns (the last art_count of col_count) never enter:
// phase 2 leaves them out. One flag per column, 1 = may not enter.
[[nodiscard]] inline std::vector<uint8_t> ArtificialColumns(int32_t col_count, int32_t art_count) {
  std::vector<uint8_t> blocked(static_cast<size_t>(col_count), 0);
  for (int32_t j = col_count - art_count; j < col_count; ++j) blocked[j] = 1;
  return blocked;
}

// Appends the row  sum_j coefficients[j] * column j  <=  rhs  (coefficients
// over the tableau's current columns; missing entries are 0) with a new slack
// column, basic in the new row with cost 0, and expresses the row in the
// current basis (each basic column's entry eliminated with its row). The
// new Rhs may be negative: DualSimplex then restores feasibility. blocked
// gets a 0 for the new column. Returns the new row's index.
template <class T>
int32_t AppendRow(Tableau<T>& t, std::vector<uint8_t>& blocked, const std::vector<T>& coefficients,
                  const T& rhs) {
  using Arithmetic = TableauArithmetic<T>;
  const int32_t row = t.RowCount;
  const int32_t slack = t.ColCount;
  ++t.RowCount;
  ++t.ColCount;
  for (std::vector<T>& column : t.Coef) column.emplace_back(0);
  t.Coef.emplace_back(static_cast<size_t>(t.RowCount), T(0));
  for (int32_t j = 0; j < slack && j < static_cast<int32_t>(coefficients.size()); ++j) {
    t.Coef[j][row] = coefficients[j];
  }
  t.Coef[slack][row] = T(1);
  t.Cost.emplace_back(0);
  t.IsBasic.push_back(1);
  t.BasisCol.push_back(slack);
  t.BasisCost.emplace_back(0);
  blocked.push_back(0);
  T value = rhs;
  // Row i's basic column b is a unit column: subtracting entry * row i
  // clears the new row's entry in b and touches no other basic column.
  for (int32_t i = 0; i < row; ++i) {
    const int32_t b = t.BasisCol[i];
    const T f = t.Coef[b][row];
    if (f == 0) continue;
    for (int32_t j = 0; j < t.ColCount; ++j) {
      if (t.Coef[j][i] != 0) t.Coef[j][row] = Arithmetic::MulSub(t.Coef[j][row], f, t.Coef[j][i]);
    }
    value = Arithmetic::MulSub(value, f, t.Rhs[i]);
  }
  t.Rhs.push_back(value);
  return row;
}

// What a binary64 run may take as zero, for a reoptimisation whose every
// verdict is checked elsewhere (in rationals): a right-hand side above -Rhs
// counts as non-negative, an entry of the leaving row above -Entry may not
// enter, and after each pivot every entry and right-hand side smaller than
// Flush in magnitude becomes 0. The default (all 0) is the plain rules.
template <class T>
struct DualTolerance {
  T Rhs{0};
  T Entry{0};
  T Flush{0};
};

// The leaving row: most negative Rhs (lowest row on ties), under Bland the
// negative row whose basic column is lowest; -1 when no Rhs is negative.
template <class T>
[[nodiscard]] int32_t DualLeavingRow(const Tableau<T>& t, bool bland, const T& below = T(0)) {
  int32_t r = -1;
  for (int32_t i = 0; i < t.RowCount; ++i) {
    if (!(t.Rhs[i] < -below)) continue;
    if (r < 0 || (bland ? t.BasisCol[i] < t.BasisCol[r] : t.Rhs[i] < t.Rhs[r])) r = i;
  }
  return r;
}

// The entering column for leaving row r: the smallest |Sigma_j / a_rj| over
// the columns that may enter with a_rj < 0, lowest column on ties; -1 when
// there is none. ratio receives the chosen ratio.
template <class T>
[[nodiscard]] int32_t DualEnteringColumn(const Tableau<T>& t, const std::vector<uint8_t>& blocked,
                                         const std::vector<T>& sigma, int32_t r, T& ratio,
                                         const T& below = T(0)) {
  using std::abs;
  int32_t pos = -1;
  for (int32_t j = 0; j < t.ColCount; ++j) {
    if (blocked[j] || t.IsBasic[j] || !(t.Coef[j][r] < -below)) continue;
    const T q(abs(rules::Divide(sigma[j], t.Coef[j][r])));
    if (pos < 0 || q < ratio) {
      pos = j;
      ratio = q;
    }
  }
  return pos;
}

// What a watcher of the dual simplex sees before each pivot (the step views
// record it): the tableau as it stands, its reduced costs, the leaving row,
// the entering column, the ratio |Sigma / a| that chose it and whether
// Bland's rule chose the row. The watcher only reads; a run with one makes
// the same pivots as a run without.
template <class T>
struct DualPivotEvent {
  const Tableau<T>& Before;
  const std::vector<T>& Sigma;
  int32_t Row = -1;
  int32_t Column = -1;
  const T& Ratio;
  bool Bland = false;
};

struct NoDualWatcher {
  template <class Event>
  void operator()(const Event& /*event*/) const {}
};

// Dual simplex pivots until every Rhs is non-negative or a row proves the
// rows infeasible. Every column takes part in the pivots (blocked ones never
// enter). watch(DualPivotEvent<T>) is called before each pivot.
// tolerance: DualTolerance (binary64 reoptimisation only).
template <class T, class Watcher = NoDualWatcher>
[[nodiscard]] DualOutcome DualSimplex(Tableau<T>& t, const std::vector<uint8_t>& blocked,
                                      const rules::RuleSet& rule_set = rules::kProgram,
                                      Watcher&& watch = Watcher{},
                                      const DualTolerance<T>& tolerance = {}) {
  using std::abs;
  DualOutcome out;
  const int64_t cap = numerics::kPivotCapFactor * (t.ColCount + t.RowCount);
  rules::BlandSwitch bland(rule_set);
  std::vector<T> sigma;
  T ratio(0);
  for (;;) {
    const int32_t r = DualLeavingRow(t, bland.Bland(), tolerance.Rhs);
    if (r < 0) return out;
    if constexpr (std::is_same_v<std::remove_cvref_t<Watcher>, NoDualWatcher>) {
      // Unwatched: only the columns that may enter need their Sigma.
      sigma.resize(static_cast<size_t>(t.ColCount));
      for (int32_t j = 0; j < t.ColCount; ++j) {
        if (!blocked[j] && !t.IsBasic[j] && t.Coef[j][r] < -tolerance.Entry) {
          sigma[j] = PriceColumn(t, j);
        }
      }
    } else {
      PriceTableau(t, t.ColCount, sigma);
    }
    const int32_t pos = DualEnteringColumn(t, blocked, sigma, r, ratio, tolerance.Entry);
    if (pos < 0) {
      out.End = DualEnd::kInfeasible;
      out.ProofRow = r;
      return out;
    }
    if (out.Pivots >= cap) {
      out.End = DualEnd::kPivotCap;
      return out;
    }
    ++out.Pivots;
    watch(DualPivotEvent<T>{t, sigma, r, pos, ratio, bland.Bland()});
    PivotTableau(t, pos, r, t.ColCount);
    if (tolerance.Flush > 0) {
      for (std::vector<T>& column : t.Coef) {
        for (T& entry : column) {
          if (abs(entry) < tolerance.Flush) entry = T(0);
        }
      }
      for (T& value : t.Rhs) {
        if (abs(value) < tolerance.Flush) value = T(0);
      }
    }
    bland.AfterPivot(ratio == 0);
  }
}

}  // namespace tarnel
