// The exact check of an optimum (VerifyOptimum) after the program's solve:
// textbook models (the median and the slowest of 300 optima), the "tight"
// family at 1000 x 1000 and the "mixed" family at 1000 x 1000, each with the
// check's verdict. Targets: textbook under 10 ms; tight 1000 under 1 s; any
// 1000 x 1000 under 10 s or stopped with "未验证" (never a hang).
//
//   tarnel-verify-bench [--skip-big]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "LpFamilies.h"
#include "TextbookLp.h"
#include "core/exact/ExactFallback.h"
#include "core/explain/VerifyOptimum.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const char* StatusName(tarnel::VerifyStatus s) {
  switch (s) {
    case tarnel::VerifyStatus::kVerified:
      return "verified";
    case tarnel::VerifyStatus::kWrong:
      return "wrong";
    case tarnel::VerifyStatus::kUnverified:
      return "未验证";
  }
  return "?";
}

struct Timed {
  double Milliseconds = 0.0;
  tarnel::VerifyResult Result;
};

// Solves as the program does (the rules, the exact path where they give up,
// the exact decision of "many optima"), then times the check alone.
Timed SolveAndCheck(tarnel::ModelStore store) {
  tarnel::SolverState state;
  (void)tarnel::SolveWithExactFallback(store, state);
  (void)tarnel::SettleManyOptima(store, state);
  Timed t;
  const auto start = Clock::now();
  t.Result = tarnel::VerifyOptimum(store, state);
  t.Milliseconds = Ms(Clock::now() - start);
  return t;
}

void Big(const char* family, int32_t n, int32_t m) {
  const Timed t = SolveAndCheck(tarnel::bench::MakeFamilyModel(family, n, m, 1));
  std::printf("%-8s %4d x %-4d  %10.1f ms  %s%s%s\n", family, n, m, t.Milliseconds,
              StatusName(t.Result.Status), t.Result.Reason.empty() ? "" : ": ",
              t.Result.Reason.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const bool skip_big = argc > 1 && std::string_view(argv[1]) == "--skip-big";
  std::vector<double> times;
  int verified = 0;
  for (uint64_t seed = 0; times.size() < 300; ++seed) {
    tarnel::ModelStore store = tarnel::testing::TextbookLp(seed);
    tarnel::SolverState probe;
    tarnel::ModelStore copy = store;
    (void)tarnel::SolveWithExactFallback(copy, probe);
    if (probe.SolveState != tarnel::kUniqueOptimum && probe.SolveState != tarnel::kManyOptima) {
      continue;
    }
    const Timed t = SolveAndCheck(store);
    times.push_back(t.Milliseconds);
    verified += t.Result.Status == tarnel::VerifyStatus::kVerified ? 1 : 0;
  }
  std::sort(times.begin(), times.end());
  std::printf("exact check of an optimum\n");
  std::printf("textbook  300 optima      median %.3f ms, slowest %.3f ms, %d verified\n",
              times[times.size() / 2], times.back(), verified);
  if (skip_big) return 0;
  Big("tight", 100, 100);
  Big("tight", 1000, 1000);
  Big("mixed", 1000, 1000);
  Big("pos", 1000, 1000);
  return 0;
}
