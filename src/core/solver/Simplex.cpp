#include "core/solver/Simplex.h"

#include <cfenv>
#include <cmath>
#include <optional>
#include <vector>

#include "core/solver/Arithmetic.h"
#include "core/solver/FastPivot.h"
#include "core/solver/Numerics.h"
#include "core/solver/StandardForm.h"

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
  if (ctx.Progress && ctx.Progress->CancelRequested.load(std::memory_order_relaxed)) {
    throw SolveAbort{SolveMessage::kCancelled};
  }
}

// Sigma[j] = Cost[j] - sum_i BasisCost[i]*Coef[j][i], the sum formed from 0.0
// in row order and stored after every term.
void Price(SolverState& state, int32_t a) {
  const TStandardModel& sm = state.StdModel;
  const int32_t m = sm.RowCount;
  for (int32_t j = 0; j < a; ++j) {
    const std::vector<double>& c = sm.Coef[j];
    double s = 0.0;
    for (int32_t i = 0; i < m; ++i) s = arith::MulAdd(s, state.BasisCost[i], c[i]);
    state.Sigma[j] = arith::Sub(sm.Cost[j], s);
  }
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

int32_t EnteringColumn(const SolverState& state, int32_t a, bool bland) {
  if (bland) {
    for (int32_t j = 0; j < a; ++j) {
      if (state.Sigma[j] > 0.0) return j;
    }
  }
  int32_t pos = 0;
  for (int32_t j = 1; j < a; ++j) {
    if (state.Sigma[j] > state.Sigma[pos]) pos = j;
  }
  return pos;
}

// Fills Theta for the entering column and returns the leaving row, or -1
// when no row gives a usable ratio (only possible after rounding drift).
int32_t LeavingRow(SolverState& state, int32_t pos, bool bland) {
  const TStandardModel& sm = state.StdModel;
  const std::vector<double>& c = sm.Coef[pos];
  const int32_t m = sm.RowCount;
  for (int32_t i = 0; i < m; ++i) {
    state.Theta[i] = c[i] > 0.0 ? arith::Div(sm.Rhs[i], c[i]) : -1.0;
  }
  int32_t k = 0;
  while (k < m && state.Theta[k] == -1.0) ++k;
  if (k == m) return -1;
  for (int32_t i = k + 1; i < m; ++i) {
    if (state.Theta[i] < state.Theta[k] && !(state.Theta[i] < 0.0)) k = i;
  }
  if (!bland) return k;

  // Bland: among the rows with the smallest non-negative ratio, the one whose
  // basic column has the lowest index.
  int32_t best = -1;
  for (int32_t i = 0; i < m; ++i) {
    const double t = state.Theta[i];
    if (t == -1.0 || t < 0.0) continue;
    if (best < 0 || t < state.Theta[best] ||
        (t == state.Theta[best] && state.BasisCol[i] < state.BasisCol[best])) {
      best = i;
    }
  }
  return best < 0 ? k : best;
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
  const int32_t m = sm.RowCount;
  // The entering column before the pivot: f[h] is row h's multiplier.
  const std::vector<double> f = sm.Coef[pos];
  const double p = f[k];

  for (int32_t j = 0; j < ColumnsUsed; ++j) {
    std::vector<double>& c = sm.Coef[j];
    const double ck = arith::Div(c[k], p);
    c[k] = ck;
    for (int32_t h = 0; h < m; ++h) {
      if (h != k) c[h] = arith::MulSub(c[h], f[h], ck);
    }
  }
  const double rk = arith::Div(sm.Rhs[k], p);
  sm.Rhs[k] = rk;
  for (int32_t h = 0; h < m; ++h) {
    if (h != k) sm.Rhs[h] = arith::MulSub(sm.Rhs[h], f[h], rk);
  }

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
  int32_t degenerate_run = 0;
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

    bool optimal = true;
    for (int32_t j = 0; j < a && optimal; ++j) optimal = !(state.Sigma[j] > 0.0);
    if (optimal) {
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

    const bool bland = degenerate_run >= numerics::kDegenerateLimit;
    const int32_t pos = EnteringColumn(state, a, bland);
    const int32_t k = LeavingRow(state, pos, bland);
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
    degenerate_run = degenerate ? degenerate_run + 1 : 0;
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
    int32_t best = -1;
    double best_size = 0.0;
    for (int32_t j = 0; j < a; ++j) {
      const double size = std::fabs(sm.Coef[j][r]);
      if (size > best_size) {
        best = j;
        best_size = size;
      }
    }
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
  for (int32_t j = 0; j < sm.ColCount - state.ArtCount; ++j) {
    if (state.IsBasic[j] || state.Sigma[j] != 0.0) continue;
    if (copies.PartnerIsBasic(state.IsBasic, j)) continue;
    state.SolveState = kManyOptima;
  }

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
