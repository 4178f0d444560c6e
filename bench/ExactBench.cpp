// tarnel-exact-bench [SEEDS]: timings of the exact fallback.
//
// Textbook models (integer data -10..10, 2..15 variables and rows) by size:
// of SEEDS models (default 3000), those the floating-point rules refuse or
// answer with a residue reduced cost go to the exact solve; the median and
// the slowest time of that exact solve, and of the whole solve with its
// fallback, are printed per size class (the larger of n and m). Then the
// exact solve alone on bigger models of the same recipe, to show where its
// time budget starts to matter.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "TextbookLp.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactSolve.h"
#include "core/solver/Solve.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Largest(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarnel;
  const uint64_t seeds = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 3000;
  struct Bucket {
    int Lo, Hi;
    std::vector<double> Exact, Whole;
  };
  std::vector<Bucket> buckets = {{2, 5, {}, {}}, {6, 10, {}, {}}, {11, 15, {}, {}}};
  int finished = 0;
  int unfinished = 0;
  for (uint64_t seed = 0; seed < seeds; ++seed) {
    const ModelStore model = testing::TextbookLp(seed);
    ModelStore plain = model;
    SolverState plain_state;
    const SolveMessage message = Solve(plain, plain_state);
    const bool refused = message == SolveMessage::kUnreliable ||
                         message == SolveMessage::kTooManyIterations ||
                         message == SolveMessage::kNumericOverflow;
    if (!refused &&
        !(message == SolveMessage::kNone && HasResidueReducedCost(plain, plain_state))) {
      continue;
    }
    auto start = Clock::now();
    const ExactResult exact = ExactSolve(plain);
    const double exact_ms = Ms(Clock::now() - start);
    ModelStore store = model;
    SolverState state;
    start = Clock::now();
    const SolveMessage after = SolveWithExactFallback(store, state);
    const double whole_ms = Ms(Clock::now() - start);
    if (exact.Status != ExactStatus::kFinished || after != SolveMessage::kExactAnswer) {
      ++unfinished;
      continue;
    }
    ++finished;
    const int size = std::max(model.VarCount, model.ConsCount);
    for (Bucket& b : buckets) {
      if (size >= b.Lo && size <= b.Hi) {
        b.Exact.push_back(exact_ms);
        b.Whole.push_back(whole_ms);
      }
    }
  }
  std::printf("exact fallback on textbook models (%llu seeds): %d exact answers, %d unfinished\n",
              static_cast<unsigned long long>(seeds), finished, unfinished);
  std::printf("%-9s %6s %16s %16s %16s\n", "max(n,m)", "models", "exact median ms",
              "exact slowest ms", "whole median ms");
  std::vector<double> all;
  for (const Bucket& b : buckets) {
    std::printf("%3d..%-4d %6zu %16.3f %16.3f %16.3f\n", b.Lo, b.Hi, b.Exact.size(),
                Median(b.Exact), Largest(b.Exact), Median(b.Whole));
    all.insert(all.end(), b.Exact.begin(), b.Exact.end());
  }
  std::printf("%-9s %6zu %16.3f %16.3f\n", "all", all.size(), Median(all), Largest(all));

  // The exact solve alone, every model, bigger sizes of the same recipe.
  std::printf(
      "\nexact solve alone on the same recipe, n = m, 5 models each, stopped at 10 s "
      "(the fallback's budget is %lld ms)\n",
      static_cast<long long>(kExactTimeBudget.count()));
  std::printf("%5s %16s %16s %10s\n", "n=m", "median ms", "slowest ms", "finished");
  ExactOptions unlimited;
  unlimited.TimeBudget = std::chrono::milliseconds(10000);
  unlimited.EntryBudget = int64_t{1} << 40;
  for (int size : {15, 30, 45, 60, 80}) {
    std::vector<double> times;
    int done = 0;
    for (uint64_t seed = 0; seed < 5; ++seed) {
      ModelStore model = testing::TextbookLpOfSize(seed, size, size);
      SolverState scratch;
      (void)Solve(model, scratch);  // the row rewrite
      const auto start = Clock::now();
      const ExactResult r = ExactSolve(model, unlimited);
      times.push_back(Ms(Clock::now() - start));
      if (r.Status == ExactStatus::kFinished) ++done;
    }
    std::printf("%5d %16.3f %16.3f %8d/5\n", size, Median(times), Largest(times), done);
  }
  return 0;
}
