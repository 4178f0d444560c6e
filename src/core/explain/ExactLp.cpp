#include "core/explain/ExactLp.h"

#include <cmath>
#include <cstddef>

#include "core/exact/ExactNumber.h"
#include "core/exact/RationalTableau.h"
#include "core/explain/FloatGuide.h"
#include "core/explain/SubsetForm.h"
#include "core/solver/PrimalSimplex.h"
#include "core/solver/TableauRules.h"

namespace tarnel {
namespace {

enum class Stop { kOptimal, kUnbounded };

// The tableau policy with the caller's cancel flag, looked at before the
// first iteration and after every pivot.
class ExplainPolicy : public TableauPolicy<mpq_class> {
 public:
  ExplainPolicy(RationalTableau& t, int32_t a, std::vector<mpq_class>& sigma,
                const std::atomic<bool>* cancel)
      : TableauPolicy<mpq_class>(t, a, sigma), cancel_(cancel) {}
  [[nodiscard]] bool AfterPivot() const {
    if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) throw ExplainCancelled{};
    return true;
  }

 private:
  const std::atomic<bool>* cancel_;
};

// The engine's iterations (PrimalSimplex.h) with the quick feasibility rule
// set: the largest reduced cost (lowest index on ties) enters while pivots
// make progress; among equal smallest ratios the row whose basic column is
// lowest leaves; after its degenerate limit of pivots in a row that move
// nothing (ratio 0), Bland's rule takes over until a pivot moves again.
// Bland's rule cannot cycle, and a pivot that moves raises the objective, so
// no basis comes back: every call ends. On kUnbounded, entering names a
// column with a positive reduced cost and no positive entry.
Stop RunSimplex(RationalTableau& t, int32_t columns_used, int32_t& entering,
                const std::atomic<bool>* cancel) {
  std::vector<mpq_class> sigma;
  ExplainPolicy policy(t, columns_used, sigma, cancel);
  (void)policy.AfterPivot();
  const PrimalOutcome out = PrimalSimplex(policy, columns_used, rules::kQuickFeasibility);
  entering = out.Column;
  return out.End == PrimalEnd::kUnbounded ? Stop::kUnbounded : Stop::kOptimal;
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
