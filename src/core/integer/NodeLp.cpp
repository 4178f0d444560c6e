#include "core/integer/NodeLp.h"

#include <algorithm>

#include "core/exact/ExactSolve.h"

namespace tarnel {
namespace {

void AddRow(ModelStore& lp, int32_t var, bool upper, double value) {
  const int32_t i = lp.ConsCount++;
  lp.RhsVec.push_back(value);
  lp.ConsType.emplace_back(upper ? kRelLessEqual : kRelGreaterEqual);
  for (int32_t j = 0; j < lp.VarCount; ++j) {
    lp.CoefMatrix[static_cast<size_t>(j)].push_back(j == var ? 1.0 : 0.0);
  }
  (void)i;
}

}  // namespace

bool BoundFitsExactly(const mpz_class& value) {
  static const mpz_class limit = mpz_class(1) << 53;
  return cmp(abs(value), limit) <= 0;
}

ExactNodeLp::ExactNodeLp(const ModelStore& store) : store_(store) {}

NodeLpResult ExactNodeLp::Solve(const NodeBounds& bounds, bool zero_objective,
                                std::chrono::steady_clock::time_point deadline,
                                SolveProgress* progress) {
  ModelStore lp;
  lp.VarCount = store_.VarCount;
  lp.ConsCount = store_.ConsCount;
  lp.OptType = 0;  // the maximisation form: the store's costs, negated for a minimum
  lp.CostVec = store_.CostVec;
  if (store_.OptType == 1) {
    for (double& c : lp.CostVec) c = -c;
  }
  if (zero_objective) std::fill(lp.CostVec.begin(), lp.CostVec.end(), 0.0);
  lp.VarSign = store_.VarSign;
  lp.RhsVec = store_.RhsVec;
  lp.ConsType = store_.ConsType;
  lp.CoefMatrix = store_.CoefMatrix;
  lp.Solution.assign(static_cast<size_t>(lp.VarCount), 0.0);
  lp.ColWidth.assign(static_cast<size_t>(lp.VarCount), 0);
  for (int32_t j = 0; j < store_.VarCount; ++j) {
    const auto at = static_cast<size_t>(j);
    const bool binary = KindOf(store_, j) == VarKind::kBinary;
    std::optional<mpz_class> lower = bounds.Lower[at];
    std::optional<mpz_class> upper = bounds.Upper[at];
    if (binary) {
      // 0 <= x <= 1 whatever the sign says; a node's bound may be tighter.
      if (!upper || *upper > 1) upper = mpz_class(1);
      const bool free = store_.VarSign[at] != kSignNonNeg;
      if (free && (!lower || *lower < 0)) lower = mpz_class(0);
      if (!free && lower && *lower <= 0) lower.reset();  // the sign says it already
    }
    if (lower) AddRow(lp, j, false, lower->get_d());
    if (upper) AddRow(lp, j, true, upper->get_d());
  }

  ExactOptions options;
  options.SolveSinglePoint = true;
  options.EntryBudget = kNodeEntryBudget;
  const auto now = std::chrono::steady_clock::now();
  // (Capped so that the exact solve's own deadline cannot overflow.)
  const auto remaining = std::clamp<std::chrono::steady_clock::duration>(
      deadline - now, std::chrono::steady_clock::duration::zero(), std::chrono::hours(24 * 100));
  options.TimeBudget = std::chrono::duration_cast<std::chrono::milliseconds>(remaining);
  // ExactSolve expects rows with a negative right-hand side rewritten, as
  // a solve leaves them; it rewrites its own copy, so the bound rows may
  // have any sign.
  const ExactResult exact = ExactSolve(lp, options, progress);

  NodeLpResult result;
  switch (exact.Status) {
    case ExactStatus::kFinished:
      break;
    case ExactStatus::kCancelled:
      result.Cancelled = true;
      return result;
    case ExactStatus::kOutOfTime:
      result.OutOfTime = true;
      return result;
    default:
      return result;  // too big, not finite, the pivot cap: no exact answer
  }
  switch (exact.SolveState) {
    case kUniqueOptimum:
    case kManyOptima:
      result.Status = NodeLpStatus::kOptimal;
      result.Value = exact.ObjValue;
      result.Point = exact.Solution;
      result.ZeroReducedCost = exact.SolveState == kManyOptima;
      break;
    case kUnbounded:
      result.Status = NodeLpStatus::kUnbounded;
      break;
    case kInfeasible:
      result.Status = NodeLpStatus::kInfeasible;
      break;
    default:
      break;
  }
  return result;
}

}  // namespace tarnel
