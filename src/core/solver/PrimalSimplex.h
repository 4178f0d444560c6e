// The primal simplex iterations, written once: the solver's floating-point
// engine (Simplex.cpp, with its fast kernels and reliability guards), the
// exact solve (core/exact) and the explanations' exact and floating
// feasibility searches (core/explain) all run this loop. What differs between
// them is not a rule but what happens around a pivot (progress, guards,
// cancel) and how a pivot or a pricing is computed: that is the policy object
// P the loop is given. The rules themselves are TableauRules.h, chosen by a
// RuleSet.
//
// One iteration over the first a columns:
//   1. P.Price(): Sigma of the first a columns;
//   2. no Sigma positive: P.OnOptimal(), the end (kOptimal);
//   3. P.CountPivot(): false ends the run (kStopped: a pivot cap);
//   4. under RuleSet::TestEveryColumn, every column with a positive Sigma and
//      no positive entry ends the run unbounded (the first such column, after
//      P.OnUnbounded(j));
//   5. entering column and leaving row by the rules (Bland's rule after the
//      rule set's degenerate limit); no leaving row: P.NoLeavingRow(pos)
//      decides the end (an unbounded column where only the entering column
//      is tested, a guard's verdict in binary64);
//   6. P.BeforePivot(pos, k, bland), P.Pivot(pos, k), then P.AfterPivot():
//      false ends the run (kStopped: cancel, time).
//
// Policy P (T its number type) provides:
//   void Price();
//   const std::vector<T>& Sigma() const;
//   const std::vector<T>& Column(int32_t j) const;   entries of column j
//   const std::vector<T>& Rhs() const;
//   const std::vector<int32_t>& BasisCol() const;
//   int32_t Rows() const;
//   std::vector<T>& Theta();                          one entry per row
//   bool HasPositiveEntry(int32_t j) const;
//   void OnOptimal();
//   bool CountPivot();
//   void OnUnbounded(int32_t j);
//   PrimalEnd NoLeavingRow(int32_t pos);
//   void BeforePivot(int32_t pos, int32_t k, bool bland);
//   void Pivot(int32_t pos, int32_t k);
//   bool AfterPivot();
// TableauPolicy<T> below is the plain one over a Tableau<T>; areas derive
// from it and replace what they need.
#pragma once

#include <cstdint>
#include <vector>

#include "core/solver/Tableau.h"
#include "core/solver/TableauRules.h"

namespace tarnel {

enum class PrimalEnd { kOptimal, kUnbounded, kStopped };

struct PrimalOutcome {
  PrimalEnd End = PrimalEnd::kOptimal;
  int32_t Column = -1;  // kUnbounded: a column with a positive Sigma and no positive entry
};

template <class Policy>
[[nodiscard]] PrimalOutcome PrimalSimplex(Policy& p, int32_t a, const rules::RuleSet& rule_set) {
  rules::BlandSwitch bland_switch(rule_set);
  for (;;) {
    p.Price();
    const auto& sigma = p.Sigma();
    if (rules::IsOptimal(sigma, a)) {
      p.OnOptimal();
      return {PrimalEnd::kOptimal, -1};
    }
    if (!p.CountPivot()) return {PrimalEnd::kStopped, -1};
    if (rule_set.TestEveryColumn) {
      for (int32_t j = 0; j < a; ++j) {
        if (!(sigma[j] > 0) || p.HasPositiveEntry(j)) continue;
        p.OnUnbounded(j);
        return {PrimalEnd::kUnbounded, j};
      }
    }
    const bool bland = bland_switch.Bland();
    const int32_t pos = rules::EnteringColumn(sigma, a, bland);
    const int32_t k = rules::LeavingRow(p.Column(pos), p.Rhs(), p.BasisCol(), p.Rows(), bland,
                                        rule_set, p.Theta());
    if (k < 0) return {p.NoLeavingRow(pos), pos};
    const bool degenerate = p.Theta()[k] == 0;
    p.BeforePivot(pos, k, bland);
    p.Pivot(pos, k);
    bland_switch.AfterPivot(degenerate);
    if (!p.AfterPivot()) return {PrimalEnd::kStopped, -1};
  }
}

// The plain policy over a Tableau<T> and its first a columns: prices into
// sigma and pivots with the tableau arithmetic, no cap, no stop; a missing
// leaving row means the entering column is unbounded.
template <class T>
class TableauPolicy {
 public:
  TableauPolicy(Tableau<T>& t, int32_t a, std::vector<T>& sigma)
      : t_(t), a_(a), sigma_(sigma), theta_(static_cast<size_t>(t.RowCount)) {}

  void Price() { PriceTableau(t_, a_, sigma_); }
  [[nodiscard]] const std::vector<T>& Sigma() const { return sigma_; }
  [[nodiscard]] const std::vector<T>& Column(int32_t j) const { return t_.Coef[j]; }
  [[nodiscard]] const std::vector<T>& Rhs() const { return t_.Rhs; }
  [[nodiscard]] const std::vector<int32_t>& BasisCol() const { return t_.BasisCol; }
  [[nodiscard]] int32_t Rows() const { return t_.RowCount; }
  [[nodiscard]] std::vector<T>& Theta() { return theta_; }
  [[nodiscard]] bool HasPositiveEntry(int32_t j) const {
    for (int32_t i = 0; i < t_.RowCount; ++i) {
      if (t_.Coef[j][i] > 0) return true;
    }
    return false;
  }
  void OnOptimal() {}
  [[nodiscard]] bool CountPivot() { return true; }
  void OnUnbounded(int32_t /*j*/) {}
  [[nodiscard]] PrimalEnd NoLeavingRow(int32_t /*pos*/) { return PrimalEnd::kUnbounded; }
  void BeforePivot(int32_t /*pos*/, int32_t /*k*/, bool /*bland*/) {}
  void Pivot(int32_t pos, int32_t k) { PivotTableau(t_, pos, k, a_); }
  [[nodiscard]] bool AfterPivot() { return true; }

  [[nodiscard]] const std::vector<T>& ThetaOf() const { return theta_; }

 protected:
  Tableau<T>& t_;
  int32_t a_;
  std::vector<T>& sigma_;
  std::vector<T> theta_;
};

}  // namespace tarnel
