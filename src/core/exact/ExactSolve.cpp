#include "core/exact/ExactSolve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/exact/ExactNumber.h"
#include "core/solver/Numerics.h"
#include "core/solver/StandardForm.h"
#include "core/solver/TableauRules.h"

namespace tarnel {
namespace {

using Clock = std::chrono::steady_clock;

// What one run of iterations came to.
enum class RunEnd { kOptimal, kUnbounded, kStopped };

struct ExactRun {
  ExactResult& Result;
  RationalTableau& T;
  std::vector<mpq_class>& Sigma;
  SolveProgress* Progress;
  Clock::time_point Deadline;
  std::vector<mpq_class> Theta;
};

void Publish(const ExactRun& run) {
  if (!run.Progress) return;
  run.Progress->Pivots.store(run.Result.PivotCount, std::memory_order_relaxed);
  run.Progress->Objective.store(NearestDouble(BasisObjectiveExact(run.T)),
                                std::memory_order_relaxed);
}

// A stop after a pivot: cancel first (the user asked), then the clock.
std::optional<ExactStatus> StopAfterPivot(const ExactRun& run) {
  if (StopOf(run.Progress).StopRequested()) {
    return ExactStatus::kCancelled;
  }
  if (Clock::now() >= run.Deadline) return ExactStatus::kOutOfTime;
  return std::nullopt;
}

// Iterations over the first a columns, as the floating-point Iterate.
RunEnd Iterate(ExactRun& run, int32_t a) {
  RationalTableau& t = run.T;
  ExactResult& result = run.Result;
  const int64_t pivot_cap = numerics::kPivotCapFactor * (t.ColCount + t.RowCount);
  rules::BlandSwitch bland_switch(rules::kProgram);
  run.Theta.resize(static_cast<size_t>(t.RowCount));
  for (;;) {
    PriceExact(t, a, run.Sigma);
    if (rules::IsOptimal(run.Sigma, a)) {
      result.ObjValue = BasisObjectiveExact(t);
      return RunEnd::kOptimal;
    }

    ++result.PivotCount;
    Publish(run);
    if (result.PivotCount >= pivot_cap) {
      result.Status = ExactStatus::kPivotCap;
      return RunEnd::kStopped;
    }

    // Every column with a positive reduced cost is tested, not only the one
    // that would enter.
    for (int32_t j = 0; j < a; ++j) {
      if (sgn(run.Sigma[j]) <= 0) continue;
      bool any_positive = false;
      for (int32_t i = 0; i < t.RowCount && !any_positive; ++i)
        any_positive = sgn(t.Coef[j][i]) > 0;
      if (!any_positive) {
        result.ObjValue = 0;
        return RunEnd::kUnbounded;
      }
    }

    const bool bland = bland_switch.Bland();
    const int32_t pos = rules::EnteringColumn(run.Sigma, a, bland);
    // The unboundedness test above guarantees a row with a ratio.
    const int32_t k = rules::LeavingRow(t.Coef[pos], t.Rhs, t.BasisCol, t.RowCount, bland,
                                        rules::kProgram, run.Theta);
    const bool degenerate = sgn(run.Theta[k]) == 0;
    PivotExact(t, pos, k, a);
    bland_switch.AfterPivot(degenerate);
    if (const std::optional<ExactStatus> stop = StopAfterPivot(run)) {
      result.Status = *stop;
      return RunEnd::kStopped;
    }
  }
}

// Artificial columns that phase 1 left basic (at 0): each is pivoted out on
// the entry of largest magnitude in its row (lowest column on ties) among the
// non-artificial columns; a row without one is redundant and keeps it.
void DriveOutArtificials(RationalTableau& t, int32_t a) {
  for (int32_t r = 0; r < t.RowCount; ++r) {
    if (t.BasisCol[r] < a) continue;
    const int32_t best = rules::DriveOutColumn(t.Coef, r, a);
    if (best >= 0) PivotExact(t, best, r, a);
  }
}

// Unique or many optima, then Solution, as the floating-point
// SolveAndExtract does after an optimum.
void Extract(const ModelStore& store, ExactResult& result) {
  const RationalTableau& t = result.Tableau;
  const int32_t n = store.VarCount;
  const int32_t a = t.ColCount - result.Start.ArtCount;
  std::vector<int32_t> copy_of;
  for (int32_t j = 0; j < n; ++j) {
    if (IsFree(store, j)) copy_of.push_back(j);
  }
  const int32_t copies = static_cast<int32_t>(copy_of.size());

  result.SolveState = ExactOptimumKind(store, t.IsBasic, result.Sigma, a);

  result.Solution.assign(static_cast<size_t>(n), mpq_class(0));
  for (int32_t k = 0; k < t.RowCount; ++k) {
    const int32_t c = t.BasisCol[k];
    if (c < n) {
      result.Solution[c] = t.Rhs[k];
    } else if (c < n + copies) {
      result.Solution[copy_of[c - n]] = -t.Rhs[k];
    }
  }
}

}  // namespace

OutcomeCode ExactOptimumKind(const ModelStore& store, const std::vector<uint8_t>& is_basic,
                             const std::vector<mpq_class>& sigma, int32_t columns_used) {
  const CopyColumns copies(store);
  return rules::OptimumKind(is_basic, sigma, columns_used,
                            [&](int32_t j) { return copies.PartnerIsBasic(is_basic, j); });
}

ExactResult ExactSolve(const ModelStore& store, const ExactOptions& options,
                       SolveProgress* progress) {
  const Clock::time_point deadline = Clock::now() + options.TimeBudget;
  ExactResult result;
  SolverState& start = result.Start;
  start.StdModel.ColCount = store.VarCount;
  start.StdModel.RowCount = store.ConsCount;
  start.IsMin = IsMinimise(store);
  ModelStore copy = store;  // AnalyseModel may rewrite rows; the caller's store stays
  AnalyseModel(copy, start);
  if (!options.SolveSinglePoint && start.StdModel.ColCount <= start.StdModel.RowCount) {
    result.Status = ExactStatus::kSinglePoint;
    return result;
  }
  if (static_cast<int64_t>(start.StdModel.ColCount) * start.StdModel.RowCount >
      options.EntryBudget) {
    result.Status = ExactStatus::kTooBig;
    return result;
  }
  BuildStandardForm(copy, start);
  if (!AllFinite(copy)) {
    result.Status = ExactStatus::kNotFinite;
    return result;
  }

  result.Tableau = ExactTableau(start);
  RationalTableau& t = result.Tableau;
  ExactRun run{result, t, result.Sigma, progress, deadline, {}};
  const int32_t cols = t.ColCount;
  const int32_t first_art = cols - start.ArtCount;
  if (progress) progress->Phase.store(0, std::memory_order_relaxed);

  RunEnd end;
  if (start.NeedPhase1) {
    // The phase-2 row is the one BuildStandardForm built (copy columns
    // carry their variable's negated cost); the artificial columns keep the
    // phase-1 cost -1, as in the floating-point engine.
    std::vector<mpq_class> phase2 = t.Cost;
    for (int32_t j = 0; j < cols; ++j) t.Cost[j] = j < first_art ? 0 : -1;
    RefreshBasisCost(t);
    if (progress) progress->Phase.store(1, std::memory_order_relaxed);
    end = Iterate(run, cols);
    if (end == RunEnd::kStopped) return result;
    if (end == RunEnd::kUnbounded) {
      result.SolveState = kUnbounded;
      return result;
    }
    if (sgn(result.ObjValue) != 0) {
      result.SolveState = kInfeasible;
      return result;
    }
    DriveOutArtificials(t, first_art);
    for (int32_t j = 0; j < first_art; ++j) t.Cost[j] = phase2[j];
    RefreshBasisCost(t);
    if (progress) progress->Phase.store(2, std::memory_order_relaxed);
    end = Iterate(run, first_art);
  } else {
    end = Iterate(run, cols);
  }
  if (end == RunEnd::kStopped) return result;
  if (end == RunEnd::kUnbounded) {
    result.SolveState = kUnbounded;
    return result;
  }
  Extract(store, result);
  return result;
}

bool ApplyExactResult(const ExactResult& result, ModelStore& store, SolverState& state) {
  if (result.Status != ExactStatus::kFinished) return false;
  const double objective = NearestDouble(result.ObjValue);
  if (!std::isfinite(objective)) return false;
  const bool optimum = result.SolveState == kUniqueOptimum || result.SolveState == kManyOptima;
  std::vector<double> solution;
  if (optimum) {
    solution.reserve(result.Solution.size());
    for (const mpq_class& v : result.Solution) {
      solution.push_back(NearestDouble(v));
      if (!std::isfinite(solution.back())) return false;
    }
  }

  // The standard form as it was built, then the final tableau over it.
  state = result.Start;
  state.SolveState = result.SolveState;
  state.ObjValue = objective;
  state.PivotCount = result.PivotCount;
  // An answer of the exact LP solver has no tableau: the start's stays.
  const RationalTableau& t = result.Tableau;
  const bool tableau = !t.Coef.empty();
  TStandardModel& sm = state.StdModel;
  for (int32_t j = 0; j < t.ColCount; ++j) {
    state.Sigma[j] =
        j < static_cast<int32_t>(result.Sigma.size()) ? NearestDouble(result.Sigma[j]) : 0.0;
    if (!tableau) continue;
    sm.Cost[j] = NearestDouble(t.Cost[j]);
    for (int32_t i = 0; i < t.RowCount; ++i) sm.Coef[j][i] = NearestDouble(t.Coef[j][i]);
  }
  for (int32_t i = 0; i < t.RowCount; ++i) {
    if (tableau) sm.Rhs[i] = NearestDouble(t.Rhs[i]);
    state.BasisCost[i] = NearestDouble(t.BasisCost[i]);
  }
  state.IsBasic = t.IsBasic;
  state.BasisCol = t.BasisCol;
  // As after a commit: zeros, then the values the rules write.
  std::fill(store.Solution.begin(), store.Solution.end(), 0.0);
  for (size_t j = 0; j < solution.size(); ++j) store.Solution[j] = solution[j];
  return true;
}

}  // namespace tarnel
