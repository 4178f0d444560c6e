#include "core/exact/ExactSolve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/exact/ExactNumber.h"
#include "core/solver/Numerics.h"
#include "core/solver/PrimalSimplex.h"
#include "core/solver/StandardForm.h"
#include "core/solver/TableauRules.h"

namespace tarnel {
namespace {

using Clock = std::chrono::steady_clock;

// What one run of iterations came to.
enum class RunEnd { kOptimal, kUnbounded, kStopped };

// The step view's watcher on the exact path (ExactOptions::Observer): each
// event gets a solver state rounded from the exact tableau, with the counts
// of the start, so the recorder of the floating-point steps records the
// exact path's pivots in decimals rounded from its fractions.
class ExactWatch {
 public:
  ExactWatch(SolveObserver* observer, const SolverState& start)
      : observer_(observer), view_(observer ? start : SolverState()) {}

  void Notify(const RationalTableau& t, const std::vector<mpq_class>& sigma,
              const std::vector<mpq_class>* theta, const SolveEvent& event) {
    if (!observer_) return;
    TStandardModel& sm = view_.StdModel;
    view_.Sigma.assign(static_cast<size_t>(t.ColCount), 0.0);
    for (int32_t j = 0; j < t.ColCount; ++j) {
      sm.Cost[j] = NearestDouble(t.Cost[j]);
      for (int32_t i = 0; i < t.RowCount; ++i) sm.Coef[j][i] = NearestDouble(t.Coef[j][i]);
      if (j < static_cast<int32_t>(sigma.size())) view_.Sigma[j] = NearestDouble(sigma[j]);
    }
    view_.Theta.assign(static_cast<size_t>(t.RowCount), -1.0);
    for (int32_t i = 0; i < t.RowCount; ++i) {
      sm.Rhs[i] = NearestDouble(t.Rhs[i]);
      if (theta) view_.Theta[i] = NearestDouble((*theta)[i]);
    }
    view_.IsBasic = t.IsBasic;
    view_.BasisCol = t.BasisCol;
    view_.BasisCost.resize(static_cast<size_t>(t.RowCount));
    for (int32_t i = 0; i < t.RowCount; ++i) view_.BasisCost[i] = NearestDouble(t.BasisCost[i]);
    observer_->Observe(view_, event);
  }

 private:
  SolveObserver* observer_;
  SolverState view_;
};

// The exact side of the iterations (PrimalSimplex.h): the tableau policy in
// rationals with the pivot count, progress, the pivot cap, Cancel and the
// clock, and the watcher's events where the floating-point engine has them.
class ExactPolicy : public TableauPolicy<mpq_class> {
 public:
  ExactPolicy(ExactResult& result, int32_t a, SolveProgress* progress, Clock::time_point deadline,
              ExactWatch& watch)
      : TableauPolicy<mpq_class>(result.Tableau, a, result.Sigma),
        result_(result),
        progress_(progress),
        deadline_(deadline),
        pivot_cap_(numerics::kPivotCapFactor * (t_.ColCount + t_.RowCount)),
        watch_(watch) {}

  void OnOptimal() {
    result_.ObjValue = BasisObjectiveExact(t_);
    watch_.Notify(t_, sigma_, nullptr, {SolveEventKind::kOptimal, a_});
  }
  [[nodiscard]] bool CountPivot() {
    ++result_.PivotCount;
    Publish();
    if (result_.PivotCount < pivot_cap_) return true;
    result_.Status = ExactStatus::kPivotCap;
    return false;
  }
  void OnUnbounded(int32_t j) {
    result_.ObjValue = 0;
    watch_.Notify(t_, sigma_, nullptr, {SolveEventKind::kUnbounded, a_, j});
  }
  void BeforePivot(int32_t pos, int32_t k, bool bland) {
    watch_.Notify(t_, sigma_, &theta_, {SolveEventKind::kPivot, a_, pos, k, bland});
  }
  // A stop after a pivot: cancel first (the user asked), then the clock.
  [[nodiscard]] bool AfterPivot() {
    if (StopOf(progress_).StopRequested()) {
      result_.Status = ExactStatus::kCancelled;
      return false;
    }
    if (Clock::now() < deadline_) return true;
    result_.Status = ExactStatus::kOutOfTime;
    return false;
  }

 private:
  void Publish() const {
    if (!progress_) return;
    progress_->Pivots.store(result_.PivotCount, std::memory_order_relaxed);
    progress_->Objective.store(NearestDouble(BasisObjectiveExact(t_)), std::memory_order_relaxed);
  }

  ExactResult& result_;
  SolveProgress* progress_;
  Clock::time_point deadline_;
  int64_t pivot_cap_;
  ExactWatch& watch_;
};

// Iterations over the first a columns, as the floating-point Iterate.
RunEnd Iterate(ExactResult& result, int32_t a, SolveProgress* progress, Clock::time_point deadline,
               ExactWatch& watch) {
  watch.Notify(result.Tableau, {}, nullptr, {SolveEventKind::kPhaseStart, a});
  ExactPolicy policy(result, a, progress, deadline, watch);
  switch (PrimalSimplex(policy, a, rules::kProgram).End) {
    case PrimalEnd::kOptimal:
      return RunEnd::kOptimal;
    case PrimalEnd::kUnbounded:
      return RunEnd::kUnbounded;
    case PrimalEnd::kStopped:
      break;
  }
  return RunEnd::kStopped;
}

// Artificial columns that phase 1 left basic (at 0): each is pivoted out on
// the entry of largest magnitude in its row (lowest column on ties) among the
// non-artificial columns; a row without one is redundant and keeps it.
void DriveOutArtificials(RationalTableau& t, int32_t a, ExactWatch& watch) {
  for (int32_t r = 0; r < t.RowCount; ++r) {
    if (t.BasisCol[r] < a) continue;
    const int32_t best = rules::DriveOutColumn(t.Coef, r, a);
    if (best < 0) continue;
    watch.Notify(t, {}, nullptr, {SolveEventKind::kDriveOut, a, best, r});
    PivotExact(t, best, r, a);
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
  ExactWatch watch(options.Observer, start);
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
    end = Iterate(result, cols, progress, deadline, watch);
    if (end == RunEnd::kStopped) return result;
    if (end == RunEnd::kUnbounded) {
      result.SolveState = kUnbounded;
      return result;
    }
    if (sgn(result.ObjValue) != 0) {
      result.SolveState = kInfeasible;
      return result;
    }
    DriveOutArtificials(t, first_art, watch);
    for (int32_t j = 0; j < first_art; ++j) t.Cost[j] = phase2[j];
    RefreshBasisCost(t);
    watch.Notify(t, {}, nullptr, {SolveEventKind::kPhaseTwo, first_art});
    if (progress) progress->Phase.store(2, std::memory_order_relaxed);
    end = Iterate(result, first_art, progress, deadline, watch);
  } else {
    end = Iterate(result, cols, progress, deadline, watch);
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
