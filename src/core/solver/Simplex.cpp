#include "core/solver/Simplex.h"

#include <cfenv>
#include <cmath>
#include <optional>
#include <vector>

#include "core/solver/Arithmetic.h"
#include "core/solver/FastPivot.h"
#include "core/solver/Numerics.h"
#include "core/solver/StandardForm.h"
#include "core/solver/Tableau.h"
#include "core/solver/TableauRules.h"

namespace tarnel {
namespace {

constexpr int kFaults = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

// std::fmax(a, b) for a number a (b may be NaN), without the library call it
// costs in the per-pivot checks.
double Larger(double a, double b) { return b > a ? b : a; }

void CheckFloatingPoint() {
  if (std::fetestexcept(kFaults)) throw SolveAbort{SolveMessage::kNumericOverflow};
}

void CheckCancel(const SolveContext& ctx) {
  if (ctx.Cancel.StopRequested()) {
    throw SolveAbort{SolveMessage::kCancelled};
  }
}

// Sigma[j] = Cost[j] - sum_i BasisCost[i]*Coef[j][i], the sum formed from 0.0
// in row order and stored after every term.
void Price(SolverState& state, int32_t a) {
  const TStandardModel& sm = state.StdModel;
  TableauArithmetic<double>::Price(sm.Coef, sm.Cost, state.BasisCost, sm.RowCount, a, state.Sigma);
}

double BasisObjective(const SolverState& state) {
  const TStandardModel& sm = state.StdModel;
  double s = 0.0;
  for (int32_t i = 0; i < sm.RowCount; ++i) {
    s = arith::MulAdd(s, sm.Rhs[i], sm.Cost[state.BasisCol[i]]);
  }
  return s;
}

// A marked solve ends "not solved" whatever it does next: Unreliable is never
// cleared, and Solve turns it into the refusal. With kAtFirstDoubt it stops
// here rather than run on for nothing but the choice of refusal message.
void MarkUnreliable(SolveContext& ctx) {
  ctx.Unreliable = true;
  if (ctx.Stop == SolveStop::kAtFirstDoubt) throw SolveAbort{SolveMessage::kUnreliable};
}

// An entry this small against the rest of its column is rounding residue of
// a true zero; pivoting on it gives meaningless values.
void WatchPivotElement(SolveContext& ctx, int32_t pos, int32_t k) {
  const TStandardModel& sm = ctx.State.StdModel;
  const std::vector<double>& c = sm.Coef[pos];
  double largest = 0.0;
  for (int32_t i = 0; i < sm.RowCount; ++i) largest = Larger(largest, std::fabs(c[i]));
  if (std::fabs(c[k]) < numerics::kTinyPivotRatio * largest) MarkUnreliable(ctx);
}

// The rules keep every basic value non-negative; a value that a pivot left
// clearly below zero is rounding drift, which later pivots only amplify (a
// negative ratio is never chosen) until the result is meaningless.
void WatchBasicValues(SolveContext& ctx) {
  const std::vector<double>& rhs = ctx.State.StdModel.Rhs;
  double largest = 1.0;
  double lowest = 0.0;
  for (double v : rhs) {
    largest = Larger(largest, std::fabs(v));
    if (v < lowest) lowest = v;
  }
  if (lowest < -numerics::kResidueRelative * largest) MarkUnreliable(ctx);
}

// Hands the state to the step view's observer, if there is one.
void Notify(const SolveContext& ctx, const SolveEvent& event) {
  if (ctx.Observer) ctx.Observer->Observe(ctx.State, event);
}

void PublishProgress(const SolveContext& ctx) {
  if (!ctx.Progress) return;
  ctx.Progress->Pivots.store(ctx.State.PivotCount, std::memory_order_relaxed);
  ctx.Progress->Objective.store(BasisObjective(ctx.State), std::memory_order_relaxed);
}

}  // namespace

void Pivot(SolverState& state, int32_t pos, int32_t k, int32_t ColumnsUsed) {
  TStandardModel& sm = state.StdModel;
  TableauArithmetic<double>::Pivot(sm.Coef, sm.Rhs, sm.RowCount, pos, k, ColumnsUsed);
  state.IsBasic[pos] = 1;
  state.IsBasic[state.BasisCol[k]] = 0;
  state.BasisCol[k] = pos;
  state.BasisCost[k] = sm.Cost[pos];
}

void Iterate(SolveContext& ctx, int32_t ColumnsUsed) {
  SolverState& state = ctx.State;
  const int32_t a = ColumnsUsed;
  const TStandardModel& sm = state.StdModel;
  const int64_t pivot_cap = numerics::kPivotCapFactor * (sm.ColCount + sm.RowCount);
  rules::BlandSwitch bland_switch(rules::kProgram);
  Notify(ctx, {SolveEventKind::kPhaseStart, a});
  // The phase's costs do not change while it runs.
  double largest_cost = 1.0;
  for (int32_t j = 0; j < a; ++j) largest_cost = std::fmax(largest_cost, std::fabs(sm.Cost[j]));
  std::optional<FastPivot> fast;
  if (ctx.Engine != SolveEngine::kReference) {
    fast.emplace(state, a, ctx.Workers, ctx.Kernel == UpdateKernel::kWide);
  }

  for (;;) {
    state.ObjValue = 0.0;
    if (!fast) Price(state, a);
    CheckFloatingPoint();

    if (rules::IsOptimal(state.Sigma, a)) {
      state.ObjValue = BasisObjective(state);
      CheckFloatingPoint();
      state.SolveState = kUniqueOptimum;
      Notify(ctx, {SolveEventKind::kOptimal, a});
      return;
    }

    ++state.PivotCount;
    PublishProgress(ctx);
    if (state.PivotCount >= pivot_cap) throw SolveAbort{SolveMessage::kTooManyIterations};

    // Every column with a positive reduced cost is tested, not only the one
    // that would enter.
    for (int32_t j = 0; j < a; ++j) {
      if (!(state.Sigma[j] > 0.0)) continue;
      const std::vector<double>& c = sm.Coef[j];
      bool any_positive = fast && fast->HasPositiveEntry(j);
      for (int32_t i = 0; i < sm.RowCount && !fast && !any_positive; ++i) any_positive = c[i] > 0.0;
      if (!any_positive) {
        // A reduced cost this small is rounding residue of a zero: the
        // verdict "unbounded" would rest on noise.
        if (state.Sigma[j] <= numerics::kResidueRelative * largest_cost)
          throw SolveAbort{SolveMessage::kUnreliable};
        state.SolveState = kUnbounded;
        Notify(ctx, {SolveEventKind::kUnbounded, a, j});
        return;
      }
    }

    const bool bland = bland_switch.Bland();
    const int32_t pos = rules::EnteringColumn(state.Sigma, a, bland);
    const int32_t k = rules::LeavingRow(sm.Coef[pos], sm.Rhs, state.BasisCol, sm.RowCount, bland,
                                        rules::kProgram, state.Theta);
    if (k < 0) throw SolveAbort{SolveMessage::kUnreliable};
    WatchPivotElement(ctx, pos, k);
    const bool degenerate = state.Theta[k] == 0.0;
    Notify(ctx, {SolveEventKind::kPivot, a, pos, k, bland});
    if (fast) {
      fast->PivotAndPrice(pos, k);
    } else {
      Pivot(state, pos, k, a);
    }
    CheckFloatingPoint();
    WatchBasicValues(ctx);
    bland_switch.AfterPivot(degenerate);
    CheckCancel(ctx);
  }
}

void SetPhase1Costs(SolverState& state) {
  TStandardModel& sm = state.StdModel;
  const int32_t first_art = sm.ColCount - state.ArtCount;
  for (int32_t j = 0; j < sm.ColCount; ++j) sm.Cost[j] = j < first_art ? 0.0 : -1.0;
  BuildBasisList(state);
}

void SetPhase2Costs(const ModelStore& store, SolverState& state) {
  TStandardModel& sm = state.StdModel;
  const int32_t n = store.VarCount;
  for (int32_t j = n; j < sm.ColCount - state.ArtCount; ++j) sm.Cost[j] = 0.0;
  int32_t copy = n;
  for (int32_t j = 0; j < n; ++j) {
    sm.Cost[j] = DecisionCost(store, state, j);
    if (IsFree(store, j)) sm.Cost[copy++] = -sm.Cost[j];
  }
  for (int32_t r = 0; r < sm.RowCount; ++r) state.BasisCost[r] = sm.Cost[state.BasisCol[r]];
}

void DriveOutArtificials(SolveContext& ctx) {
  SolverState& state = ctx.State;
  const TStandardModel& sm = state.StdModel;
  const int32_t a = sm.ColCount - state.ArtCount;
  for (int32_t r = 0; r < sm.RowCount; ++r) {
    if (state.BasisCol[r] < a) continue;
    const int32_t best = rules::DriveOutColumn(sm.Coef, r, a);
    // A row with no non-zero entry is redundant: its artificial stays basic
    // at 0.0, and no later pivot can change that row.
    if (best < 0) continue;
    WatchPivotElement(ctx, best, r);
    Notify(ctx, {SolveEventKind::kDriveOut, a, best, r});
    Pivot(state, best, r, a);
    CheckFloatingPoint();
    WatchBasicValues(ctx);
  }
}

void TwoPhase(SolveContext& ctx) {
  SolverState& state = ctx.State;
  SetPhase1Costs(state);
  if (ctx.Progress) ctx.Progress->Phase.store(1, std::memory_order_relaxed);
  Iterate(ctx, state.StdModel.ColCount);
  if (state.SolveState == kUnbounded) return;
  if (state.ObjValue != 0.0) {
    // A phase-1 optimum this close to zero is rounding residue: calling the
    // model infeasible on it would be plainly wrong.
    double largest_rhs = 1.0;
    for (double b : ctx.Store.RhsVec) largest_rhs = std::fmax(largest_rhs, std::fabs(b));
    if (-state.ObjValue <= numerics::kResidueRelative * largest_rhs)
      throw SolveAbort{SolveMessage::kUnreliable};
    state.SolveState = kInfeasible;
    return;
  }
  DriveOutArtificials(ctx);
  SetPhase2Costs(ctx.Store, state);
  Notify(ctx, {SolveEventKind::kPhaseTwo, state.StdModel.ColCount - state.ArtCount});
  if (ctx.Progress) ctx.Progress->Phase.store(2, std::memory_order_relaxed);
  Iterate(ctx, state.StdModel.ColCount - state.ArtCount);
}

void SolveAndExtract(SolveContext& ctx) {
  SolverState& state = ctx.State;
  ModelStore& store = ctx.Store;
  const TStandardModel& sm = state.StdModel;
  if (state.NeedPhase1) {
    TwoPhase(ctx);
  } else {
    Iterate(ctx, sm.ColCount);
  }
  if (state.SolveState != kUniqueOptimum) return;

  const int32_t n = store.VarCount;
  const CopyColumns copies(store);
  state.SolveState =
      rules::OptimumKind(state.IsBasic, state.Sigma, sm.ColCount - state.ArtCount,
                         [&](int32_t j) { return copies.PartnerIsBasic(state.IsBasic, j); });

  for (int32_t k = 0; k < sm.RowCount; ++k) {
    const int32_t c = state.BasisCol[k];
    if (c < n) {
      store.Solution[c] = sm.Rhs[k];
    } else if (c < n + static_cast<int32_t>(copies.CopyOf.size())) {
      store.Solution[copies.CopyOf[c - n]] = -sm.Rhs[k];
    }
  }
}

}  // namespace tarnel
