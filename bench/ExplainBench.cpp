// Times the exact explanation of infeasible models (the conflicting rows and
// their certificate) and of unbounded ones (a point and a ray), after the
// floating-point solve that found the outcome. Prints, per size, the solve's
// outcome, the size of the conflicting set and the seconds of the
// explanation. The 30 x 30 infeasible model is the interactive case (goal:
// under 1 s). Unbounded models run at 30 and 60 only: their exact phase 1
// pivots the whole dense tableau in rationals (about 9 s at 60 x 60).
//
//   tarnel-explain-bench [SIZE...]      infeasible sizes, default 30 100 200
//
// Infeasible family: dense random rows (coefficients 1..9, some halves) of
// mixed relations around a known non-negative point, so that they hold
// together, plus one ">=" row whose coefficients are the sum of three "<="
// rows and whose right-hand side exceeds theirs by 1; its last variable is
// free. Unbounded family: the same rows without the conflict, all ">=", so
// the objective grows along the all-ones direction.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/explain/Explain.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

using Clock = std::chrono::steady_clock;

ModelStore DenseModel(uint64_t seed, int32_t n, int32_t m, bool infeasible) {
  std::mt19937_64 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ModelStore s;
  s.VarCount = n;
  s.ConsCount = m;
  s.OptType = Direction::kMax;
  AllocModel(s);
  std::vector<double> point(static_cast<size_t>(n));
  for (double& x : point) x = pick(0, 4);
  for (int32_t j = 0; j < n; ++j) {
    s.CostVec[j] = pick(1, 9);
    s.VarSign[j] = j == n - 1 && infeasible ? Sign::kFree : Sign::kNonNeg;
    for (int32_t i = 0; i < m; ++i) {
      s.CoefMatrix[j][i] = pick(1, 9) / (pick(0, 3) == 0 ? 2.0 : 1.0);
    }
  }
  for (int32_t i = 0; i < m; ++i) {
    double lhs = 0.0;
    for (int32_t j = 0; j < n; ++j) lhs += s.CoefMatrix[j][i] * point[j];
    const int kind = infeasible ? pick(0, 9) : 9;
    s.ConsType[i] = kind < 7   ? Relation::kLessEqual
                    : kind < 9 ? Relation::kEqual
                               : Relation::kGreaterEqual;
    s.RhsVec[i] = kind < 7 ? lhs + pick(0, 5) : kind < 9 ? lhs : lhs - pick(0, 5);
  }
  if (infeasible) {
    // The last row: the sum of three "<=" rows, as ">=" with 1 more.
    std::vector<int32_t> picked;
    for (int32_t i = 0; i < m - 1 && picked.size() < 3; ++i) {
      if (s.ConsType[i] == Relation::kLessEqual) picked.push_back(i);
    }
    const int32_t last = m - 1;
    s.ConsType[last] = Relation::kGreaterEqual;
    s.RhsVec[last] = 1.0;
    for (int32_t j = 0; j < n; ++j) s.CoefMatrix[j][last] = 0.0;
    for (const int32_t i : picked) {
      for (int32_t j = 0; j < n; ++j) s.CoefMatrix[j][last] += s.CoefMatrix[j][i];
      s.RhsVec[last] += s.RhsVec[i];
    }
  }
  return s;
}

const char* OutcomeName(OutcomeCode state) {
  switch (state) {
    case kInfeasible:
      return "infeasible";
    case kUnbounded:
      return "unbounded";
    default:
      return "other";
  }
}

const char* VerdictName(ExplainVerdict verdict) {
  switch (verdict) {
    case ExplainVerdict::kInfeasible:
      return "proof";
    case ExplainVerdict::kUnbounded:
      return "ray";
    default:
      return "no proof";
  }
}

void Run(int32_t size, bool infeasible) {
  ModelStore store =
      DenseModel(static_cast<uint64_t>(size) * 31 + (infeasible ? 1 : 2), size, size, infeasible);
  SolverState state;
  (void)Solve(store, state);
  const auto start = Clock::now();
  const Explanation e = ExplainOutcome(store, state.SolveState);
  const double secs = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%5d x %-5d %-11s %-9s %9zu %10.3f\n", size, size, OutcomeName(state.SolveState),
              VerdictName(e.Verdict), e.Rows.size(), secs);
  std::fflush(stdout);
}

}  // namespace
}  // namespace tarnel

int main(int argc, char** argv) {
  std::vector<int32_t> sizes;
  for (int k = 1; k < argc; ++k) sizes.push_back(static_cast<int32_t>(std::atoi(argv[k])));
  if (sizes.empty()) sizes = {30, 100, 200};
  std::printf("Exact explanation after the solve (seconds)\n");
  std::printf("%-13s %-11s %-9s %9s %10s\n", "size", "outcome", "result", "rows", "explain");
  for (const int32_t size : sizes) tarnel::Run(size, true);
  for (const int32_t size : {30, 60}) tarnel::Run(size, false);
  return 0;
}
