// The rounded point of an exact optimum against the model's rows and its
// objective, with relative tolerances only (see the header).
#include "core/exact/RoundedAnswer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/exact/ExactNumber.h"

namespace tarnel {
namespace {

bool Within(long double gap, long double size) {
  return std::fabs(gap) <= kRoundedAnswerRelative * size;
}

}  // namespace

bool RoundedOptimumHolds(const ModelStore& store, const ExactResult& result) {
  if (result.SolveState != kUniqueOptimum && result.SolveState != kManyOptima) return true;
  const auto n = static_cast<size_t>(store.VarCount);
  if (result.Solution.size() < n) return true;
  std::vector<long double> x(n);
  for (size_t j = 0; j < n; ++j) {
    const double value = NearestDouble(result.Solution[j]);
    if (!std::isfinite(value)) return true;
    x[j] = value;
  }

  // The objective shown is c.x in the model's own sense; ObjValue is the
  // maximisation form (-c.x for a minimisation).
  const double objective = NearestDouble(result.ObjValue);
  if (!std::isfinite(objective)) return true;
  const long double shown = IsMinimise(store) ? -static_cast<long double>(objective) : objective;
  long double value = 0.0L;
  long double size = 0.0L;
  for (size_t j = 0; j < n; ++j) {
    const long double term = static_cast<long double>(store.CostVec[j]) * x[j];
    value += term;
    size += std::fabs(term);
  }
  if (!Within(value - shown, std::max(size, std::fabs(shown)))) return false;

  for (int32_t i = 0; i < store.ConsCount; ++i) {
    long double lhs = 0.0L;
    long double row_size = 0.0L;
    for (size_t j = 0; j < n; ++j) {
      const long double term = static_cast<long double>(store.CoefMatrix[j][i]) * x[j];
      lhs += term;
      row_size += std::fabs(term);
    }
    const long double rhs = store.RhsVec[i];
    const long double scale = std::max(row_size, std::fabs(rhs));
    const Relation rel = store.ConsType[i];
    const long double excess = rel == Relation::kLessEqual      ? std::max(0.0L, lhs - rhs)
                               : rel == Relation::kGreaterEqual ? std::max(0.0L, rhs - lhs)
                                                                : lhs - rhs;
    if (!Within(excess, scale)) return false;
  }
  return true;
}

}  // namespace tarnel
