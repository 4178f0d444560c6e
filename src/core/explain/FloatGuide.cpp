#include "core/explain/FloatGuide.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/solver/Numerics.h"

namespace tarnel {
namespace {

// Tolerances of the guess only; no verdict depends on them.
// A reduced cost or pivot entry at most this (relative to 1) counts as 0.
constexpr double kZero = 1e-9;
// A phase-1 optimum above -kInfeasible * max(1, largest rhs) counts as
// feasible: then there is nothing to guess.
constexpr double kInfeasible = 1e-7;
// Degenerate pivots in a row before the entering column is the lowest-index
// one (Bland), as in the exact test.
constexpr int kDegenerateRun = numerics::kQuickFeasibilityDegenerateLimit;

struct FloatTableau {
  int32_t Cols = 0;
  int32_t Rows = 0;
  std::vector<double> Cost;
  std::vector<double> Rhs;
  std::vector<std::vector<double>> Coef;  // Coef[j][i]
  std::vector<int32_t> BasisCol;
  std::vector<uint8_t> IsBasic;
  std::vector<int32_t> UnitCol;  // per row: its initial basic column
};

FloatTableau Build(const ExactLp& lp, std::span<const int32_t> rows) {
  FloatTableau t;
  const int32_t n = lp.VarCount;
  const auto m = static_cast<int32_t>(rows.size());
  int32_t free_count = 0;
  for (int32_t j = 0; j < n; ++j) free_count += lp.Free[j] != 0 ? 1 : 0;
  std::vector<double> sign(static_cast<size_t>(m), 1.0);
  std::vector<Relation> rel(static_cast<size_t>(m));
  int32_t slacks = 0;
  int32_t arts = 0;
  for (int32_t r = 0; r < m; ++r) {
    rel[r] = lp.Rel[rows[r]];
    if (sgn(lp.Rhs[rows[r]]) < 0) {
      sign[r] = -1.0;
      rel[r] = Flipped(rel[r]);
    }
    slacks += rel[r] != Relation::kEqual ? 1 : 0;
    arts += rel[r] != Relation::kLessEqual ? 1 : 0;
  }
  t.Rows = m;
  t.Cols = n + free_count + slacks + arts;
  t.Cost.assign(static_cast<size_t>(t.Cols), 0.0);
  t.Coef.assign(static_cast<size_t>(t.Cols), std::vector<double>(static_cast<size_t>(m), 0.0));
  t.Rhs.resize(static_cast<size_t>(m));
  t.BasisCol.resize(static_cast<size_t>(m));
  t.UnitCol.resize(static_cast<size_t>(m));
  t.IsBasic.assign(static_cast<size_t>(t.Cols), 0);
  int32_t copy = n;
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t r = 0; r < m; ++r) t.Coef[j][r] = sign[r] * lp.Rows[rows[r]][j].get_d();
    if (lp.Free[j] != 0) {
      for (int32_t r = 0; r < m; ++r) t.Coef[copy][r] = -t.Coef[j][r];
      ++copy;
    }
  }
  int32_t slack = copy;
  int32_t art = t.Cols - arts;
  for (int32_t r = 0; r < m; ++r) {
    t.Rhs[r] = sign[r] * lp.Rhs[rows[r]].get_d();
    if (rel[r] != Relation::kEqual) {
      t.Coef[slack][r] = rel[r] == Relation::kLessEqual ? 1.0 : -1.0;
      if (rel[r] == Relation::kLessEqual) t.UnitCol[r] = slack;
      ++slack;
    }
    if (rel[r] != Relation::kLessEqual) {
      t.Coef[art][r] = 1.0;
      t.Cost[art] = -1.0;
      t.UnitCol[r] = art++;
    }
    t.BasisCol[r] = t.UnitCol[r];
    t.IsBasic[t.UnitCol[r]] = 1;
  }
  return t;
}

double Sigma(const FloatTableau& t, int32_t j) {
  double sum = t.Cost[j];
  for (int32_t i = 0; i < t.Rows; ++i) sum -= t.Cost[t.BasisCol[i]] * t.Coef[j][i];
  return sum;
}

void Pivot(FloatTableau& t, int32_t pos, int32_t k) {
  const std::vector<double> f = t.Coef[pos];
  const double p = f[k];
  for (int32_t j = 0; j < t.Cols; ++j) {
    std::vector<double>& c = t.Coef[j];
    if (c[k] == 0.0) continue;
    c[k] /= p;
    for (int32_t h = 0; h < t.Rows; ++h) {
      if (h != k && f[h] != 0.0) c[h] -= f[h] * c[k];
    }
  }
  t.Rhs[k] /= p;
  for (int32_t h = 0; h < t.Rows; ++h) {
    if (h != k && f[h] != 0.0) t.Rhs[h] -= f[h] * t.Rhs[k];
  }
  t.IsBasic[t.BasisCol[k]] = 0;
  t.IsBasic[pos] = 1;
  t.BasisCol[k] = pos;
}

// Phase 1; false when it gives up (pivot limit).
bool PhaseOne(FloatTableau& t) {
  const int64_t limit = 50LL * (t.Rows + t.Cols);
  int degenerate = 0;
  for (int64_t pivots = 0; pivots < limit; ++pivots) {
    const bool bland = degenerate >= kDegenerateRun;
    int32_t entering = -1;
    double largest = kZero;
    for (int32_t j = 0; j < t.Cols; ++j) {
      if (t.IsBasic[j] != 0) continue;
      const double sigma = Sigma(t, j);
      if (sigma > largest) {
        entering = j;
        largest = sigma;
        if (bland) break;
      }
    }
    if (entering < 0) return true;
    int32_t leaving = -1;
    double best = 0.0;
    for (int32_t i = 0; i < t.Rows; ++i) {
      const double a = t.Coef[entering][i];
      if (a <= kZero) continue;
      const double ratio = std::max(0.0, t.Rhs[i]) / a;
      if (leaving < 0 || ratio < best || (ratio == best && t.BasisCol[i] < t.BasisCol[leaving])) {
        leaving = i;
        best = ratio;
      }
    }
    if (leaving < 0) return false;  // cannot happen in exact arithmetic: give up
    degenerate = best == 0.0 ? degenerate + 1 : 0;
    Pivot(t, entering, leaving);
  }
  return false;
}

bool EndsInfeasible(const FloatTableau& t) {
  double objective = 0.0;
  double scale = 1.0;
  for (int32_t i = 0; i < t.Rows; ++i) {
    objective += t.Cost[t.BasisCol[i]] * t.Rhs[i];
    scale = std::max(scale, std::fabs(t.Rhs[i]));
  }
  return objective <= -kInfeasible * scale;
}

}  // namespace

std::vector<int32_t> GuessFeasibleBasis(const ExactLp& lp, std::span<const int32_t> rows) {
  FloatTableau t = Build(lp, rows);
  if (!PhaseOne(t) || EndsInfeasible(t)) return {};
  return t.BasisCol;
}

std::vector<int32_t> GuessConflict(const ExactLp& lp, std::span<const int32_t> rows) {
  FloatTableau t = Build(lp, rows);
  if (!PhaseOne(t) || !EndsInfeasible(t)) return {};

  // y_r = c_B B^-1 e_r, read off row r's initial unit column.
  std::vector<double> y(static_cast<size_t>(t.Rows), 0.0);
  double largest = 0.0;
  for (int32_t r = 0; r < t.Rows; ++r) {
    for (int32_t i = 0; i < t.Rows; ++i) y[r] += t.Cost[t.BasisCol[i]] * t.Coef[t.UnitCol[r]][i];
    largest = std::max(largest, std::fabs(y[r]));
  }
  std::vector<int32_t> support;
  for (int32_t r = 0; r < t.Rows; ++r) {
    if (std::fabs(y[r]) > kZero * largest) support.push_back(rows[r]);
  }
  std::sort(support.begin(), support.end());
  return support;
}

}  // namespace tarnel
