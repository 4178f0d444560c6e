#include "core/solver/Simplex.h"

#include <cfenv>
#include <cmath>
#include <optional>
#include <vector>

#include "core/solver/Arithmetic.h"
#include "core/solver/FastPivot.h"
#include "core/solver/Numerics.h"
#include "core/solver/PrimalSimplex.h"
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

namespace {

// The engine's side of the iterations (PrimalSimplex.h) in binary64: the
// fast kernels where the engine has them, the plain arithmetic otherwise,
// and around each pivot the progress, the reliability guards, the observer
// and Cancel. Every verdict that rests on rounding noise throws.
class FloatPolicy {
 public:
  FloatPolicy(SolveContext& ctx, int32_t a)
      : ctx_(ctx),
        state_(ctx.State),
        sm_(ctx.State.StdModel),
        a_(a),
        pivot_cap_(numerics::kPivotCapFactor * (sm_.ColCount + sm_.RowCount)) {
    // The phase's costs do not change while it runs.
    for (int32_t j = 0; j < a; ++j)
      largest_cost_ = std::fmax(largest_cost_, std::fabs(sm_.Cost[j]));
    if (ctx.Engine != SolveEngine::kReference) {
      fast_.emplace(state_, a, ctx.Workers, ctx.Kernel == UpdateKernel::kWide);
    }
  }

  void Price() {
    state_.ObjValue = 0.0;
    if (!fast_) tarnel::Price(state_, a_);
    CheckFloatingPoint();
  }
  [[nodiscard]] const std::vector<double>& Sigma() const { return state_.Sigma; }
  [[nodiscard]] const std::vector<double>& Column(int32_t j) const { return sm_.Coef[j]; }
  [[nodiscard]] const std::vector<double>& Rhs() const { return sm_.Rhs; }
  [[nodiscard]] const std::vector<int32_t>& BasisCol() const { return state_.BasisCol; }
  [[nodiscard]] int32_t Rows() const { return sm_.RowCount; }
  [[nodiscard]] std::vector<double>& Theta() { return state_.Theta; }
  [[nodiscard]] bool HasPositiveEntry(int32_t j) const {
    if (fast_) return fast_->HasPositiveEntry(j);
    const std::vector<double>& c = sm_.Coef[j];
    for (int32_t i = 0; i < sm_.RowCount; ++i) {
      if (c[i] > 0.0) return true;
    }
    return false;
  }
  void OnOptimal() {
    state_.ObjValue = BasisObjective(state_);
    CheckFloatingPoint();
    state_.SolveState = kUniqueOptimum;
    Notify(ctx_, {SolveEventKind::kOptimal, a_});
  }
  [[nodiscard]] bool CountPivot() {
    ++state_.PivotCount;
    PublishProgress(ctx_);
    if (state_.PivotCount >= pivot_cap_) throw SolveAbort{SolveMessage::kTooManyIterations};
    return true;
  }
  void OnUnbounded(int32_t j) {
    // A reduced cost this small is rounding residue of a zero: the verdict
    // "unbounded" would rest on noise.
    if (state_.Sigma[j] <= numerics::kResidueRelative * largest_cost_)
      throw SolveAbort{SolveMessage::kUnreliable};
    state_.SolveState = kUnbounded;
    Notify(ctx_, {SolveEventKind::kUnbounded, a_, j});
  }
  // Every improving column has a positive entry, so only drift leaves the
  // entering column without a ratio.
  PrimalEnd NoLeavingRow(int32_t /*pos*/) { throw SolveAbort{SolveMessage::kUnreliable}; }
  void BeforePivot(int32_t pos, int32_t k, bool bland) {
    WatchPivotElement(ctx_, pos, k);
    Notify(ctx_, {SolveEventKind::kPivot, a_, pos, k, bland});
  }
  void Pivot(int32_t pos, int32_t k) {
    if (fast_) {
      fast_->PivotAndPrice(pos, k);
    } else {
      tarnel::Pivot(state_, pos, k, a_);
    }
    CheckFloatingPoint();
    WatchBasicValues(ctx_);
  }
  [[nodiscard]] bool AfterPivot() {
    CheckCancel(ctx_);
    return true;
  }

 private:
  SolveContext& ctx_;
  SolverState& state_;
  const TStandardModel& sm_;
  int32_t a_;
  int64_t pivot_cap_;
  double largest_cost_ = 1.0;
  std::optional<FastPivot> fast_;
};

}  // namespace

void Iterate(SolveContext& ctx, int32_t ColumnsUsed) {
  Notify(ctx, {SolveEventKind::kPhaseStart, ColumnsUsed});
  FloatPolicy policy(ctx, ColumnsUsed);
  (void)PrimalSimplex(policy, ColumnsUsed, rules::kProgram);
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
