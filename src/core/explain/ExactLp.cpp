#include "core/explain/ExactLp.h"

#include <cmath>
#include <cstddef>

#include "core/exact/ExactNumber.h"
#include "core/exact/RationalTableau.h"
#include "core/explain/FloatGuide.h"
#include "core/solver/TableauRules.h"

namespace tarnel {
namespace {

// The standard form of one subset of rows, with where each part lives.
struct SubsetForm {
  RationalTableau T;
  int32_t ArtStart = 0;              // first artificial column
  std::vector<int32_t> CopyCol;      // per variable: its copy column, or -1
  std::vector<int32_t> UnitCol;      // per subset row: its initial basic column
  std::vector<int32_t> Orientation;  // per subset row: +1, or -1 when negated
};

SubsetForm BuildSubsetForm(const ExactLp& lp, std::span<const int32_t> rows) {
  SubsetForm form;
  const int32_t n = lp.VarCount;
  const auto m = static_cast<int32_t>(rows.size());
  std::vector<Relation> rel(static_cast<size_t>(m));
  form.Orientation.assign(static_cast<size_t>(m), 1);
  int32_t free_count = 0;
  for (int32_t j = 0; j < n; ++j) free_count += lp.Free[j] != 0 ? 1 : 0;
  int32_t slack_count = 0;
  int32_t art_count = 0;
  for (int32_t r = 0; r < m; ++r) {
    rel[r] = lp.Rel[rows[r]];
    if (sgn(lp.Rhs[rows[r]]) < 0) {
      form.Orientation[r] = -1;
      rel[r] = Flipped(rel[r]);
    }
    slack_count += rel[r] != Relation::kEqual ? 1 : 0;
    art_count += rel[r] != Relation::kLessEqual ? 1 : 0;
  }

  RationalTableau& t = form.T;
  t.RowCount = m;
  t.ColCount = n + free_count + slack_count + art_count;
  form.ArtStart = t.ColCount - art_count;
  t.Cost.assign(static_cast<size_t>(t.ColCount), mpq_class(0));
  t.Coef.assign(static_cast<size_t>(t.ColCount), std::vector<mpq_class>(static_cast<size_t>(m)));
  t.Rhs.resize(static_cast<size_t>(m));
  t.IsBasic.assign(static_cast<size_t>(t.ColCount), 0);
  t.BasisCol.assign(static_cast<size_t>(m), -1);
  form.CopyCol.assign(static_cast<size_t>(n), -1);
  form.UnitCol.assign(static_cast<size_t>(m), -1);

  int32_t next_copy = n;
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t r = 0; r < m; ++r) {
      const mpq_class& a = lp.Rows[rows[r]][j];
      if (sgn(a) != 0) t.Coef[j][r] = form.Orientation[r] > 0 ? a : mpq_class(-a);
    }
    if (lp.Free[j] != 0) {
      form.CopyCol[j] = next_copy;
      for (int32_t r = 0; r < m; ++r) t.Coef[next_copy][r] = -t.Coef[j][r];
      ++next_copy;
    }
  }
  int32_t next_slack = next_copy;
  int32_t next_art = form.ArtStart;
  for (int32_t r = 0; r < m; ++r) {
    const mpq_class& b = lp.Rhs[rows[r]];
    t.Rhs[r] = form.Orientation[r] > 0 ? b : mpq_class(-b);
    if (rel[r] != Relation::kEqual) {
      const int32_t col = next_slack++;
      t.Coef[col][r] = rel[r] == Relation::kLessEqual ? 1 : -1;
      if (rel[r] == Relation::kLessEqual) form.UnitCol[r] = col;
    }
    if (rel[r] != Relation::kLessEqual) {
      const int32_t col = next_art++;
      t.Coef[col][r] = 1;
      t.Cost[col] = -1;  // phase 1: maximise minus the sum of the artificials
      form.UnitCol[r] = col;
    }
    t.IsBasic[form.UnitCol[r]] = 1;
    t.BasisCol[r] = form.UnitCol[r];
  }
  RefreshBasisCost(t);
  return form;
}

enum class Stop { kOptimal, kUnbounded };

// The rules of TableauRules.h with the quick feasibility rule set: the
// largest reduced cost (lowest index on ties) enters while pivots make
// progress; among equal smallest ratios the row whose basic column is lowest
// leaves; after its degenerate limit of pivots in a row that move nothing
// (ratio 0), Bland's rule takes over until a pivot moves again. Bland's rule
// cannot cycle, and a pivot that moves raises the objective, so no basis
// comes back: every call ends. On kUnbounded, entering names a column with a
// positive reduced cost and no positive entry.
Stop RunSimplex(RationalTableau& t, int32_t columns_used, int32_t& entering,
                const std::atomic<bool>* cancel) {
  std::vector<mpq_class> sigma;
  std::vector<mpq_class> theta(static_cast<size_t>(t.RowCount));
  rules::BlandSwitch bland_switch(rules::kQuickFeasibility);
  for (;;) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw ExplainCancelled{};
    entering = -1;
    PriceExact(t, columns_used, sigma);
    if (rules::IsOptimal(sigma, columns_used)) return Stop::kOptimal;
    const bool bland = bland_switch.Bland();
    entering = rules::EnteringColumn(sigma, columns_used, bland);
    const int32_t leaving = rules::LeavingRow(t.Coef[entering], t.Rhs, t.BasisCol, t.RowCount,
                                              bland, rules::kQuickFeasibility, theta);
    if (leaving < 0) return Stop::kUnbounded;
    bland_switch.AfterPivot(sgn(theta[leaving]) == 0);
    PivotExact(t, entering, leaving, columns_used);
  }
}

// Variable values of the basic solution (or of a direction given per column).
std::vector<mpq_class> VariablesOf(const SubsetForm& form, int32_t var_count,
                                   const std::vector<mpq_class>& column_values) {
  std::vector<mpq_class> x(static_cast<size_t>(var_count));
  for (int32_t j = 0; j < var_count; ++j) {
    x[j] = column_values[j];
    if (form.CopyCol[j] >= 0) x[j] -= column_values[form.CopyCol[j]];
  }
  return x;
}

std::vector<mpq_class> BasicSolution(const SubsetForm& form, int32_t var_count) {
  const RationalTableau& t = form.T;
  std::vector<mpq_class> z(static_cast<size_t>(t.ColCount));
  for (int32_t r = 0; r < t.RowCount; ++r) z[t.BasisCol[r]] = t.Rhs[r];
  return VariablesOf(form, var_count, z);
}

// The phase-1 duals y = c_B B^-1, read off each row's initial unit column
// (its current column is B^-1 e_r), turned back to the store's orientation.
// At a phase-1 optimum below 0 they form a Farkas certificate: the reduced
// costs <= 0 of the decision, copy, slack and surplus columns are exactly its
// sign conditions, and y.b is the (negative) phase-1 optimum.
std::vector<mpq_class> PhaseOneDuals(const SubsetForm& form) {
  const RationalTableau& t = form.T;
  std::vector<mpq_class> y(static_cast<size_t>(t.RowCount));
  for (int32_t r = 0; r < t.RowCount; ++r) {
    const std::vector<mpq_class>& c = t.Coef[form.UnitCol[r]];
    for (int32_t i = 0; i < t.RowCount; ++i) {
      if (sgn(c[i]) != 0 && sgn(t.BasisCost[i]) != 0) y[r] += t.BasisCost[i] * c[i];
    }
    if (form.Orientation[r] < 0) y[r] = -y[r];
  }
  return y;
}

// Pivots the columns of basis (a floating-point guess, one column per row)
// into the tableau, each on a row whose basic column is not wanted, so that
// phase 1 starts where floating point ended. True when every column got in
// and the basic solution is exactly feasible (Rhs >= 0); otherwise the
// tableau is spoilt and the caller starts again from the initial basis.
bool CrashBasis(RationalTableau& t, const std::vector<int32_t>& basis,
                const std::atomic<bool>* cancel) {
  if (basis.empty()) return true;  // no guess: start from the initial basis
  std::vector<uint8_t> wanted(static_cast<size_t>(t.ColCount), 0);
  for (const int32_t col : basis) wanted[col] = 1;
  for (const int32_t col : basis) {
    if (t.IsBasic[col] != 0) continue;
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw ExplainCancelled{};
    int32_t row = -1;
    for (int32_t r = 0; r < t.RowCount && row < 0; ++r) {
      if (wanted[t.BasisCol[r]] == 0 && sgn(t.Coef[col][r]) != 0) row = r;
    }
    if (row < 0) return false;
    PivotExact(t, col, row, t.ColCount);
  }
  for (const mpq_class& value : t.Rhs) {
    if (sgn(value) < 0) return false;
  }
  return true;
}

// Phase 1 on the form; true when the subset is feasible.
bool PhaseOne(SubsetForm& form, const std::atomic<bool>* cancel) {
  int32_t entering = -1;
  // The phase-1 objective is bounded by 0, so it always ends optimal.
  (void)RunSimplex(form.T, form.T.ColCount, entering, cancel);
  return sgn(BasisObjectiveExact(form.T)) == 0;
}

}  // namespace

ExactLp ExactLpOf(const ModelStore& store) {
  ExactLp lp;
  lp.VarCount = store.VarCount;
  lp.RowCount = store.ConsCount;
  lp.IsMin = IsMinimise(store);
  const auto n = static_cast<size_t>(store.VarCount);
  const auto m = static_cast<size_t>(store.ConsCount);
  lp.Rows.assign(m, std::vector<mpq_class>(n));
  lp.Rhs.resize(m);
  lp.Rel.resize(m);
  lp.Free.resize(n);
  lp.Cost.resize(n);
  for (size_t j = 0; j < n; ++j) {
    lp.Cost[j] = ExactFromDouble(store.CostVec[j]);
    lp.Free[j] = IsFree(store, static_cast<int32_t>(j)) ? 1 : 0;
    for (size_t i = 0; i < m; ++i) {
      if (store.CoefMatrix[j][i] != 0.0) lp.Rows[i][j] = ExactFromDouble(store.CoefMatrix[j][i]);
    }
  }
  for (size_t i = 0; i < m; ++i) {
    lp.Rhs[i] = ExactFromDouble(store.RhsVec[i]);
    lp.Rel[i] = store.ConsType[i];
  }
  return lp;
}

SubsetResult TestFeasibility(const ExactLp& lp, std::span<const int32_t> rows,
                             const std::atomic<bool>* cancel) {
  SubsetForm form = BuildSubsetForm(lp, rows);
  SubsetResult result;
  result.Feasible = PhaseOne(form, cancel);
  if (result.Feasible) {
    result.Point = BasicSolution(form, lp.VarCount);
  } else {
    result.Farkas = PhaseOneDuals(form);
  }
  return result;
}

OptimiseResult Optimise(const ExactLp& lp, const std::atomic<bool>* cancel) {
  std::vector<int32_t> rows(static_cast<size_t>(lp.RowCount));
  for (int32_t i = 0; i < lp.RowCount; ++i) rows[i] = i;
  SubsetForm form = BuildSubsetForm(lp, rows);
  if (!CrashBasis(form.T, GuessFeasibleBasis(lp, rows), cancel)) form = BuildSubsetForm(lp, rows);
  OptimiseResult result;
  if (!PhaseOne(form, cancel)) {
    result.Farkas = PhaseOneDuals(form);
    return result;
  }

  RationalTableau& t = form.T;
  // Artificials still basic (at 0) leave for any non-zero entry of their row
  // outside the artificial columns; the value stays 0, so the sign of the
  // element does not matter. A row with no such entry is redundant: its
  // artificial stays basic at 0 and, its entries being 0 in every column in
  // use, no later pivot touches it.
  for (int32_t r = 0; r < t.RowCount; ++r) {
    if (t.BasisCol[r] < form.ArtStart) continue;
    for (int32_t j = 0; j < form.ArtStart; ++j) {
      if (sgn(t.Coef[j][r]) != 0) {
        PivotExact(t, j, r, t.ColCount);
        break;
      }
    }
  }
  // Phase 2: the objective in maximisation form; a copy column counts the
  // negated cost, slack, surplus and artificial columns nothing.
  for (int32_t j = 0; j < t.ColCount; ++j) t.Cost[j] = 0;
  for (int32_t j = 0; j < lp.VarCount; ++j) {
    t.Cost[j] = lp.IsMin ? mpq_class(-lp.Cost[j]) : lp.Cost[j];
    if (form.CopyCol[j] >= 0) t.Cost[form.CopyCol[j]] = -t.Cost[j];
  }
  RefreshBasisCost(t);

  int32_t entering = -1;
  const Stop stop = RunSimplex(t, form.ArtStart, entering, cancel);
  result.Point = BasicSolution(form, lp.VarCount);
  if (stop == Stop::kOptimal) {
    result.Outcome = OptimiseResult::Kind::kOptimal;
    return result;
  }
  // Along the ray the entering column grows by 1 and the basic column of row
  // r by -Coef[entering][r] (>= 0, as no entry is positive).
  std::vector<mpq_class> z(static_cast<size_t>(t.ColCount));
  z[entering] = 1;
  for (int32_t r = 0; r < t.RowCount; ++r) {
    if (sgn(t.Coef[entering][r]) != 0) z[t.BasisCol[r]] = -t.Coef[entering][r];
  }
  result.Outcome = OptimiseResult::Kind::kUnbounded;
  result.Direction = VariablesOf(form, lp.VarCount, z);
  return result;
}

}  // namespace tarnel
