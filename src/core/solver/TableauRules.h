// The tableau rules, in one place, over a number type: binary64 for the
// solver (each division rounded as Arithmetic.h says) and GMP rationals for
// the exact solve, the step view's fractions, explanations and the dual
// simplex (the exact side instantiates them with mpq_class; this header
// includes no GMP).
//
// Primal rules (on Sigma, the reduced costs of the maximisation form, and the
// tableau's columns):
//  - entering column: the largest Sigma, lowest index on ties (a later column
//    wins only with a strictly greater value); under Bland's rule the lowest
//    column with Sigma > 0;
//  - ratios: Theta[i] = Rhs[i] / Coef[pos][i] where that entry is > 0, and
//    the marker -1 elsewhere (no ratio);
//  - leaving row: the first row with a ratio, then each later row whose
//    ratio is smaller and not negative (the smallest ratio, 0 included;
//    lowest row on ties); under Bland's rule (or the rule set's tie rule)
//    the row, among the smallest non-negative ratios, whose basic column is
//    lowest;
//  - Bland's rule takes over after DegenerateLimit consecutive pivots whose
//    ratio is exactly 0, until a pivot moves the objective;
//  - drive-out: an artificial column still basic after phase 1 leaves on the
//    entry of largest magnitude in its row among the columns in use (lowest
//    column on ties); a row without a non-zero entry keeps it;
//  - optimum kind: many optima when a non-basic column in use has Sigma
//    exactly 0, skipping a copy column whose partner is basic.
// Dual rules (DualSimplex.h): the leaving row has the most negative Rhs
// (lowest row on ties); the entering column has the smallest |Sigma[j] /
// Coef[j][r]| over Coef[j][r] < 0 (lowest column on ties); after
// DegenerateLimit consecutive pivots whose ratio is 0, Bland's rule: the
// leaving row is the negative row whose basic column is lowest.
//
// Every comparison is exact; no tolerance decides a pivot.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/model/SolveOutcome.h"
#include "core/solver/Arithmetic.h"
#include "core/solver/Numerics.h"

namespace tarnel::rules {

// How the leaving row is chosen among equal smallest ratios outside Bland's
// rule.
enum class LeavingTie {
  kLowestRow,          // the program's rule
  kLowestBasicColumn,  // Bland's tie rule throughout
};

// A named set of the rules' choices. kProgram is the solve's (floating and
// exact alike); kQuickFeasibility is the explanations' feasibility search on
// row subsets, which switches to Bland's rule sooner and breaks every tie the
// Bland way.
struct RuleSet {
  int32_t DegenerateLimit = numerics::kDegenerateLimit;
  LeavingTie Ties = LeavingTie::kLowestRow;
  // Unboundedness: every column with a positive Sigma is tested for a
  // positive entry before a pivot (the program's rule), or only the entering
  // column, when no row gives it a ratio.
  bool TestEveryColumn = true;
};
inline constexpr RuleSet kProgram{};
inline constexpr RuleSet kQuickFeasibility{numerics::kQuickFeasibilityDegenerateLimit,
                                           LeavingTie::kLowestBasicColumn, false};

// The division of each number type: binary64 rounds through long double.
[[nodiscard]] inline double Divide(double a, double b) { return arith::Div(a, b); }
template <class T>
[[nodiscard]] T Divide(const T& a, const T& b) {
  return T(a / b);
}

// Counts consecutive degenerate pivots; Bland() once the limit is reached.
class BlandSwitch {
 public:
  explicit BlandSwitch(const RuleSet& rules) : limit_(rules.DegenerateLimit) {}
  [[nodiscard]] bool Bland() const { return run_ >= limit_; }
  void AfterPivot(bool degenerate) { run_ = degenerate ? run_ + 1 : 0; }

 private:
  int32_t limit_;
  int32_t run_ = 0;
};

// True when no Sigma among the first a columns is positive.
template <class T>
[[nodiscard]] bool IsOptimal(const std::vector<T>& sigma, int32_t a) {
  for (int32_t j = 0; j < a; ++j) {
    if (sigma[j] > 0) return false;
  }
  return true;
}

// The entering column among the first a; the caller has found a positive
// Sigma.
template <class T>
[[nodiscard]] int32_t EnteringColumn(const std::vector<T>& sigma, int32_t a, bool bland) {
  if (bland) {
    for (int32_t j = 0; j < a; ++j) {
      if (sigma[j] > 0) return j;
    }
  }
  int32_t pos = 0;
  for (int32_t j = 1; j < a; ++j) {
    if (sigma[j] > sigma[pos]) pos = j;
  }
  return pos;
}

// Fills theta (one entry per row) for the entering column and returns the
// leaving row, or -1 when no row gives a usable ratio (only possible after
// rounding drift in binary64, never in exact arithmetic).
template <class T>
[[nodiscard]] int32_t LeavingRow(const std::vector<T>& column, const std::vector<T>& rhs,
                                 const std::vector<int32_t>& basis_col, int32_t rows, bool bland,
                                 const RuleSet& rules, std::vector<T>& theta) {
  const T no_ratio(-1);
  for (int32_t i = 0; i < rows; ++i) {
    if (column[i] > 0) {
      theta[i] = Divide(rhs[i], column[i]);
    } else {
      theta[i] = no_ratio;
    }
  }
  int32_t k = 0;
  while (k < rows && theta[k] == no_ratio) ++k;
  if (k == rows) return -1;
  for (int32_t i = k + 1; i < rows; ++i) {
    if (theta[i] < theta[k] && !(theta[i] < 0)) k = i;
  }
  if (!bland && rules.Ties == LeavingTie::kLowestRow) return k;

  // Among the rows with the smallest non-negative ratio, the one whose basic
  // column is lowest.
  int32_t best = -1;
  for (int32_t i = 0; i < rows; ++i) {
    const T& t = theta[i];
    if (t == no_ratio || t < 0) continue;
    if (best < 0 || t < theta[best] || (t == theta[best] && basis_col[i] < basis_col[best])) {
      best = i;
    }
  }
  return best < 0 ? k : best;
}

// The column on which the artificial basic in row r leaves: the entry of
// largest magnitude in row r among the first a columns (lowest column on
// ties), or -1 when all are 0.
template <class T>
[[nodiscard]] int32_t DriveOutColumn(const std::vector<std::vector<T>>& coef, int32_t r,
                                     int32_t a) {
  using std::abs;
  int32_t best = -1;
  T best_size(0);
  for (int32_t j = 0; j < a; ++j) {
    const T size(abs(coef[j][r]));
    if (size > best_size) {
      best = j;
      best_size = size;
    }
  }
  return best;
}

// Unique or many optima over the first a columns; partner_is_basic(j) skips
// a column whose copy partner is basic (CopyColumns::PartnerIsBasic).
template <class T, class PartnerIsBasic>
[[nodiscard]] OutcomeCode OptimumKind(const std::vector<uint8_t>& is_basic,
                                      const std::vector<T>& sigma, int32_t a,
                                      PartnerIsBasic partner_is_basic) {
  for (int32_t j = 0; j < a; ++j) {
    if (is_basic[j] || sigma[j] != 0) continue;
    if (partner_is_basic(j)) continue;
    return kManyOptima;
  }
  return kUniqueOptimum;
}

}  // namespace tarnel::rules
