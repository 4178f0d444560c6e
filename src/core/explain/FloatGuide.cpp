#include "core/explain/FloatGuide.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/explain/SubsetForm.h"
#include "core/solver/Numerics.h"
#include "core/solver/PrimalSimplex.h"
#include "core/solver/Tableau.h"

namespace tarnel {
namespace {

// Tolerances of the guess only; no verdict depends on them.
// A reduced cost or pivot entry at most this (relative to 1) counts as 0.
constexpr double kZero = 1e-9;
// A phase-1 optimum above -kInfeasible * max(1, largest rhs) counts as
// feasible: then there is nothing to guess.
constexpr double kInfeasible = 1e-7;

// The exact test's standard form (SubsetForm.h) in binary64, with the unit
// column each row started from.
struct GuessTableau {
  FloatTableau T;
  std::vector<int32_t> UnitCol;
};

GuessTableau Build(const ExactLp& lp, std::span<const int32_t> rows) {
  const SubsetForm form = BuildSubsetForm(lp, rows);
  const RationalTableau& q = form.T;
  GuessTableau g;
  FloatTableau& t = g.T;
  t.ColCount = q.ColCount;
  t.RowCount = q.RowCount;
  t.Cost.resize(static_cast<size_t>(q.ColCount));
  t.Coef.assign(static_cast<size_t>(q.ColCount),
                std::vector<double>(static_cast<size_t>(q.RowCount)));
  for (int32_t j = 0; j < q.ColCount; ++j) {
    t.Cost[j] = q.Cost[j].get_d();
    for (int32_t r = 0; r < q.RowCount; ++r) t.Coef[j][r] = q.Coef[j][r].get_d();
  }
  t.Rhs.resize(static_cast<size_t>(q.RowCount));
  t.BasisCost.resize(static_cast<size_t>(q.RowCount));
  for (int32_t r = 0; r < q.RowCount; ++r) {
    t.Rhs[r] = q.Rhs[r].get_d();
    t.BasisCost[r] = q.BasisCost[r].get_d();
  }
  t.IsBasic = q.IsBasic;
  t.BasisCol = q.BasisCol;
  g.UnitCol = form.UnitCol;
  return g;
}

// The engine's iterations in binary64 with the guess's noise filter: a
// reduced cost or an entry within kZero of 0 counts as 0, a basic value
// below 0 (drift) as 0; a run that reaches the pivot cap or loses its
// leaving row gives up.
class GuessPolicy : public TableauPolicy<double> {
 public:
  GuessPolicy(FloatTableau& t, std::vector<double>& sigma)
      : TableauPolicy<double>(t, t.ColCount, sigma),
        cap_(numerics::kPivotCapFactor * (t.RowCount + t.ColCount)) {
    sigma_.resize(static_cast<size_t>(t.ColCount));
  }

  [[nodiscard]] const std::vector<double>& Column(int32_t j) {
    column_ = t_.Coef[j];
    for (double& v : column_) {
      if (v <= kZero) v = 0.0;
    }
    return column_;
  }
  [[nodiscard]] const std::vector<double>& Rhs() {
    rhs_ = t_.Rhs;
    for (double& v : rhs_) v = std::max(0.0, v);
    return rhs_;
  }
  // The guess's arithmetic: plain binary64, skipping the columns and rows a
  // pivot leaves alone. Nothing depends on its bits, so it does without the
  // engine's rounding rules (Arithmetic.h), which cost several times more.
  void Pivot(int32_t pos, int32_t k) {
    const std::vector<double> f = t_.Coef[pos];
    const double p = f[k];
    for (int32_t j = 0; j < t_.ColCount; ++j) {
      std::vector<double>& c = t_.Coef[j];
      if (c[k] == 0.0) continue;
      c[k] /= p;
      for (int32_t h = 0; h < t_.RowCount; ++h) {
        if (h != k && f[h] != 0.0) c[h] -= f[h] * c[k];
      }
    }
    t_.Rhs[k] /= p;
    for (int32_t h = 0; h < t_.RowCount; ++h) {
      if (h != k && f[h] != 0.0) t_.Rhs[h] -= f[h] * t_.Rhs[k];
    }
    t_.IsBasic[t_.BasisCol[k]] = 0;
    t_.IsBasic[pos] = 1;
    t_.BasisCol[k] = pos;
    t_.BasisCost[k] = t_.Cost[pos];
  }
  void Price() {
    for (int32_t j = 0; j < t_.ColCount; ++j) {
      double v = 0.0;
      if (t_.IsBasic[j] == 0) {
        v = t_.Cost[j];
        const std::vector<double>& c = t_.Coef[j];
        for (int32_t i = 0; i < t_.RowCount; ++i) {
          if (c[i] != 0.0) v -= t_.BasisCost[i] * c[i];
        }
      }
      sigma_[j] = std::fabs(v) <= kZero ? 0.0 : v;
    }
  }
  [[nodiscard]] bool CountPivot() { return ++pivots_ <= cap_; }
  [[nodiscard]] PrimalEnd NoLeavingRow(int32_t /*pos*/) { return PrimalEnd::kStopped; }

 private:
  int64_t cap_;
  int64_t pivots_ = 0;
  std::vector<double> column_;
  std::vector<double> rhs_;
};

// Phase 1; false when it gives up.
bool PhaseOne(FloatTableau& t) {
  std::vector<double> sigma;
  GuessPolicy policy(t, sigma);
  return PrimalSimplex(policy, t.ColCount, rules::kQuickFeasibility).End == PrimalEnd::kOptimal;
}

bool EndsInfeasible(const FloatTableau& t) {
  double objective = 0.0;
  double scale = 1.0;
  for (int32_t i = 0; i < t.RowCount; ++i) {
    objective += t.Cost[t.BasisCol[i]] * t.Rhs[i];
    scale = std::max(scale, std::fabs(t.Rhs[i]));
  }
  return objective <= -kInfeasible * scale;
}

}  // namespace

std::vector<int32_t> GuessFeasibleBasis(const ExactLp& lp, std::span<const int32_t> rows) {
  GuessTableau g = Build(lp, rows);
  if (!PhaseOne(g.T) || EndsInfeasible(g.T)) return {};
  return g.T.BasisCol;
}

std::vector<int32_t> GuessConflict(const ExactLp& lp, std::span<const int32_t> rows) {
  GuessTableau g = Build(lp, rows);
  const FloatTableau& t = g.T;
  if (!PhaseOne(g.T) || !EndsInfeasible(t)) return {};

  // y_r = c_B B^-1 e_r, read off row r's initial unit column.
  std::vector<double> y(static_cast<size_t>(t.RowCount), 0.0);
  double largest = 0.0;
  for (int32_t r = 0; r < t.RowCount; ++r) {
    for (int32_t i = 0; i < t.RowCount; ++i)
      y[r] += t.Cost[t.BasisCol[i]] * t.Coef[g.UnitCol[r]][i];
    largest = std::max(largest, std::fabs(y[r]));
  }
  std::vector<int32_t> support;
  for (int32_t r = 0; r < t.RowCount; ++r) {
    if (std::fabs(y[r]) > kZero * largest) support.push_back(rows[r]);
  }
  std::sort(support.begin(), support.end());
  return support;
}

}  // namespace tarnel
