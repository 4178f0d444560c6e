#include "core/solver/Solve.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <optional>

#include "core/solver/Numerics.h"
#include "core/solver/Simplex.h"
#include "core/solver/SolveContext.h"
#include "core/solver/StandardForm.h"
#include "core/solver/UpdateKernel.h"

namespace tarnel {
namespace {

// Every constraint of the (rewritten) model, evaluated at Solution in long
// double, and every sign condition. An optimum that violates one beyond a
// relative 1e-9 was produced by rounding, not by the model.
bool ConstraintsHold(const ModelStore& store) {
  double largest = 1.0;
  for (double v : store.Solution) largest = std::fmax(largest, std::fabs(v));
  for (int32_t j = 0; j < store.VarCount; ++j) {
    if (!IsFree(store, j) && store.Solution[j] < -numerics::kResidueRelative * largest)
      return false;
  }
  for (int32_t i = 0; i < store.ConsCount; ++i) {
    long double lhs = 0.0L;
    long double size = 0.0L;
    for (int32_t j = 0; j < store.VarCount; ++j) {
      const long double term = static_cast<long double>(store.CoefMatrix[j][i]) *
                               static_cast<long double>(store.Solution[j]);
      lhs += term;
      size += std::fabs(term);
    }
    const long double rhs = store.RhsVec[i];
    const long double tol =
        numerics::kResidueRelativeExtended * std::max({1.0L, std::fabs(rhs), size});
    bool fails;
    switch (store.ConsType[i]) {
      case Relation::kLessEqual:
        fails = lhs - rhs > tol;
        break;
      case Relation::kGreaterEqual:
        fails = rhs - lhs > tol;
        break;
      default:
        fails = std::fabs(lhs - rhs) > tol;
        break;
    }
    if (fails) return false;
  }
  return true;
}

void EndNotSolved(SolverState& state) {
  state.SolveState = kNotSolved;
  state.ObjValue = 0.0;
}

}  // namespace

std::string_view SolveMessageText(SolveMessage message) {
  switch (message) {
    case SolveMessage::kSinglePoint:
      return "可行域可能只含一个点";
    case SolveMessage::kTooManyIterations:
      return "迭代次数过多，求解已停止";
    case SolveMessage::kNumericOverflow:
      return "数值超出范围，无法求解";
    case SolveMessage::kUnreliable:
      return "数值误差过大，无法得到可靠的解";
    case SolveMessage::kExactAnswer:
      return "舍入误差使常规计算不可靠，此结果已改用精确的有理数算术求得";
    case SolveMessage::kNotRepresentable:
      return "最优解的数值超出双精度数能准确表示的范围，无法可靠地显示";
    case SolveMessage::kExactTimedOut:
      return "精确求解已达到时间限制，已停止，未得到结果";
    case SolveMessage::kNone:
    case SolveMessage::kCancelled:
      break;
  }
  return {};
}

bool SolveMessageUsesPromptBox(SolveMessage message) {
  return message == SolveMessage::kNumericOverflow;
}

SolveMessage Solve(ModelStore& store, SolverState& state, const SolveOptions& options) {
  SolveProgress* const progress = options.Progress;
  const SolveEngine engine = options.Engine;
  const EngineTuning& tuning = options.Tuning;
  const SolveStop stop = options.Stop;
  std::feclearexcept(FE_ALL_EXCEPT);
  state.StdModel.ColCount = store.VarCount;
  state.StdModel.RowCount = store.ConsCount;
  state.NeedPhase1 = false;
  state.AnyNonNeg = false;
  state.AnyFree = false;
  state.PivotCount = 0;
  state.StoppedAtDoubt = false;
  state.IsMin = IsMinimise(store);

  AnalyseModel(store, state);
  if (state.StdModel.ColCount <= state.StdModel.RowCount) {
    EndNotSolved(state);
    return SolveMessage::kSinglePoint;
  }
  BuildStandardForm(store, state);

  // An infinity or a NaN (a model file may hold them) gives no floating-point
  // fault in the passes but makes any result meaningless, e.g. an "optimum"
  // of INF: such data is out of range like an overflow.
  if (!AllFinite(store)) {
    EndNotSolved(state);
    return SolveMessage::kNumericOverflow;
  }
  SolveContext ctx{store, state, progress, StopOf(progress), engine};
  ctx.Observer = options.Observer;
  const int64_t entries = static_cast<int64_t>(state.StdModel.ColCount) * state.StdModel.RowCount;
  ctx.Kernel = KernelForSolve(engine, tuning.Kernel, entries);
  ctx.Stop = stop;
  // A second thread pays off only on big tableaus.
  std::optional<ColumnWorkers> workers;
  if (engine == SolveEngine::kFastTwoThreads) {
    workers.emplace(0, false, tuning.HelperPause, tuning.Stats);
  } else if (engine == SolveEngine::kFast && ColumnWorkers::Available() &&
             entries >= kSharedPassEntries) {
    workers.emplace(kSharedPassEntries, true, tuning.HelperPause, tuning.Stats);
  }
  if (workers) ctx.Workers = &*workers;
  if (progress) progress->Phase.store(0, std::memory_order_relaxed);
  try {
    SolveAndExtract(ctx);
  } catch (const SolveAbort& abort) {
    EndNotSolved(state);
    if (abort.Why == SolveMessage::kUnreliable) {
      std::fill(store.Solution.begin(), store.Solution.end(), 0.0);
    }
    // Marking throws at once in this mode, so a marked solve stopped there.
    state.StoppedAtDoubt = stop == SolveStop::kAtFirstDoubt && ctx.Unreliable;
    return abort.Why;
  }

  const bool optimum = state.SolveState == kUniqueOptimum || state.SolveState == kManyOptima;
  if (ctx.Unreliable || (optimum && !ConstraintsHold(store))) {
    EndNotSolved(state);
    std::fill(store.Solution.begin(), store.Solution.end(), 0.0);
    return SolveMessage::kUnreliable;
  }
  return SolveMessage::kNone;
}

}  // namespace tarnel
