#include "core/explain/Explain.h"

#include <algorithm>
#include <cstddef>

#include "core/explain/FloatGuide.h"
#include "core/solver/SolverState.h"

namespace tarnel {
namespace {

// Rows of the subset whose multiplier is not 0, with those multipliers. A
// Farkas certificate stays one when its zero entries are dropped.
void KeepSupport(std::vector<int32_t>& rows, std::vector<mpq_class>& y) {
  size_t kept = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    if (sgn(y[k]) == 0) continue;
    rows[kept] = rows[k];
    y[kept] = y[k];
    ++kept;
  }
  rows.resize(kept);
  y.resize(kept);
}

mpq_class RowTimes(const std::vector<mpq_class>& row, const std::vector<mpq_class>& x) {
  mpq_class sum = 0;
  for (size_t j = 0; j < row.size(); ++j) {
    if (sgn(row[j]) != 0 && sgn(x[j]) != 0) sum += row[j] * x[j];
  }
  return sum;
}

bool Satisfies(Relation rel, const mpq_class& lhs, const mpq_class& rhs) {
  switch (rel) {
    case Relation::kLessEqual:
      return lhs <= rhs;
    case Relation::kGreaterEqual:
      return lhs >= rhs;
    case Relation::kEqual:
      return lhs == rhs;
  }
  return false;
}

Explanation Checked(Explanation e, const ExactLp& lp) {
  bool ok = true;
  if (e.Verdict == ExplainVerdict::kInfeasible) ok = IsFarkasCertificate(lp, e.Rows, e.Multipliers);
  if (e.Verdict == ExplainVerdict::kUnbounded) ok = IsUnboundedRay(lp, e.Point, e.Direction);
  if (!ok) return Explanation{ExplainVerdict::kUnverified, {}, {}, {}, {}};
  return e;
}

// Deletion filter: rows is infeasible and y its certificate on entry. Each row
// in turn is left out; when the rest is still infeasible the row goes, and so
// does every row outside the support of the new certificate. When the rest is
// feasible the row is needed and stays. Every row that stays was found needed
// against a superset of the final set, so removing it from the final set
// leaves a feasible set too: the result is irreducible. The set is always the
// support of the latest certificate, which is therefore a certificate on it.
void DeletionFilter(const ExactLp& lp, std::vector<int32_t>& rows, std::vector<mpq_class>& y,
                    StopToken cancel) {
  const std::vector<int32_t> candidates = rows;
  for (const int32_t candidate : candidates) {
    const auto at = std::find(rows.begin(), rows.end(), candidate);
    if (at == rows.end()) continue;  // already dropped with a shrinking support
    std::vector<int32_t> rest(rows.begin(), at);
    rest.insert(rest.end(), at + 1, rows.end());
    SubsetResult result = TestFeasibility(lp, rest, cancel.Flag());
    if (result.Feasible) continue;
    rows = std::move(rest);
    y = std::move(result.Farkas);
    KeepSupport(rows, y);
  }
}

Explanation InfeasibleFrom(const ExactLp& lp, std::vector<int32_t> rows, std::vector<mpq_class> y,
                           StopToken cancel) {
  KeepSupport(rows, y);
  DeletionFilter(lp, rows, y, cancel);
  ScaleToIntegers(y);
  Explanation e;
  e.Verdict = ExplainVerdict::kInfeasible;
  e.Rows = std::move(rows);
  e.Multipliers = std::move(y);
  return Checked(std::move(e), lp);
}

std::vector<int32_t> AllRows(const ExactLp& lp) {
  std::vector<int32_t> rows(static_cast<size_t>(lp.RowCount));
  for (int32_t i = 0; i < lp.RowCount; ++i) rows[i] = i;
  return rows;
}

}  // namespace

void ScaleToIntegers(std::vector<mpq_class>& values) {
  mpz_class lcm = 1;
  for (const mpq_class& v : values) mpz_lcm(lcm.get_mpz_t(), lcm.get_mpz_t(), v.get_den_mpz_t());
  mpz_class gcd = 0;
  for (mpq_class& v : values) {
    v *= lcm;  // now an integer
    mpz_gcd(gcd.get_mpz_t(), gcd.get_mpz_t(), v.get_num_mpz_t());
  }
  if (gcd == 0) return;
  for (mpq_class& v : values) {
    v /= gcd;
    v.canonicalize();
  }
}

bool IsFarkasCertificate(const ExactLp& lp, const std::vector<int32_t>& rows,
                         const std::vector<mpq_class>& y) {
  if (rows.size() != y.size() || rows.empty()) return false;
  std::vector<mpq_class> combined(static_cast<size_t>(lp.VarCount));
  mpq_class rhs = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    const int32_t i = rows[k];
    if (i < 0 || i >= lp.RowCount) return false;
    if (lp.Rel[i] == Relation::kLessEqual && sgn(y[k]) < 0) return false;
    if (lp.Rel[i] == Relation::kGreaterEqual && sgn(y[k]) > 0) return false;
    for (int32_t j = 0; j < lp.VarCount; ++j) {
      if (sgn(lp.Rows[i][j]) != 0) combined[j] += y[k] * lp.Rows[i][j];
    }
    rhs += y[k] * lp.Rhs[i];
  }
  for (int32_t j = 0; j < lp.VarCount; ++j) {
    if (lp.Free[j] != 0 ? sgn(combined[j]) != 0 : sgn(combined[j]) < 0) return false;
  }
  return sgn(rhs) < 0;
}

bool IsUnboundedRay(const ExactLp& lp, const std::vector<mpq_class>& point,
                    const std::vector<mpq_class>& direction) {
  const auto n = static_cast<size_t>(lp.VarCount);
  if (point.size() != n || direction.size() != n) return false;
  for (size_t j = 0; j < n; ++j) {
    if (lp.Free[j] == 0 && (sgn(point[j]) < 0 || sgn(direction[j]) < 0)) return false;
  }
  for (int32_t i = 0; i < lp.RowCount; ++i) {
    if (!Satisfies(lp.Rel[i], RowTimes(lp.Rows[i], point), lp.Rhs[i])) return false;
    if (!Satisfies(lp.Rel[i], RowTimes(lp.Rows[i], direction), 0)) return false;
  }
  const int gain = sgn(RowTimes(lp.Cost, direction));
  return lp.IsMin ? gain < 0 : gain > 0;
}

Explanation ExplainInfeasible(const ModelStore& store, StopToken cancel) {
  if (!AllFinite(store)) return Explanation{ExplainVerdict::kNotFinite, {}, {}, {}, {}};
  try {
    const ExactLp lp = ExactLpOf(store);
    const std::vector<int32_t> rows = AllRows(lp);
    // A floating-point guess at the conflict keeps the exact tests small;
    // when its rows are feasible after all, the exact test takes every row.
    const std::vector<int32_t> guess = GuessConflict(lp, rows);
    if (!guess.empty() && guess.size() < rows.size()) {
      SubsetResult guessed = TestFeasibility(lp, guess, cancel.Flag());
      if (!guessed.Feasible) return InfeasibleFrom(lp, guess, std::move(guessed.Farkas), cancel);
    }
    SubsetResult all = TestFeasibility(lp, rows, cancel.Flag());
    if (all.Feasible) {
      return Explanation{ExplainVerdict::kFeasible, {}, {}, std::move(all.Point), {}};
    }
    return InfeasibleFrom(lp, rows, std::move(all.Farkas), cancel);
  } catch (const ExplainCancelled&) {
    return Explanation{ExplainVerdict::kCancelled, {}, {}, {}, {}};
  }
}

Explanation ExplainUnbounded(const ModelStore& store, StopToken cancel) {
  if (!AllFinite(store)) return Explanation{ExplainVerdict::kNotFinite, {}, {}, {}, {}};
  try {
    const ExactLp lp = ExactLpOf(store);
    OptimiseResult solved = Optimise(lp, cancel.Flag());
    switch (solved.Outcome) {
      case OptimiseResult::Kind::kInfeasible:
        return InfeasibleFrom(lp, AllRows(lp), std::move(solved.Farkas), cancel);
      case OptimiseResult::Kind::kOptimal:
        return Explanation{ExplainVerdict::kBounded, {}, {}, std::move(solved.Point), {}};
      case OptimiseResult::Kind::kUnbounded:
        break;
    }
    Explanation e;
    e.Verdict = ExplainVerdict::kUnbounded;
    e.Point = std::move(solved.Point);
    e.Direction = std::move(solved.Direction);
    ScaleToIntegers(e.Direction);
    return Checked(std::move(e), lp);
  } catch (const ExplainCancelled&) {
    return Explanation{ExplainVerdict::kCancelled, {}, {}, {}, {}};
  }
}

Explanation ExplainOutcome(const ModelStore& store, OutcomeCode solve_state, StopToken cancel) {
  if (solve_state == kInfeasible) return ExplainInfeasible(store, cancel);
  if (solve_state == kUnbounded) return ExplainUnbounded(store, cancel);
  return Explanation{ExplainVerdict::kNoSuchOutcome, {}, {}, {}, {}};
}

}  // namespace tarnel
