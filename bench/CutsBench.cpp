// Gomory's fractional cuts on textbook-style pure-integer models: 10
// variables, 10 "<=" rows, coefficients 1..9, right-hand sides 20..60,
// costs 1..20 (maximise), seeded. Per model the time of the whole sequence
// (the exact relaxation, every cut and its dual simplex), the cuts made and
// how it ended; then the median and the largest time.
//
//   tarnel-cuts-bench [MODELS]     default 20 models
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/cuts/CutText.h"
#include "core/cuts/GomoryCuts.h"

namespace {

using namespace tarnel;
using Clock = std::chrono::steady_clock;

ModelStore TextbookModel(uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ModelStore s;
  s.VarCount = 10;
  s.ConsCount = 10;
  s.OptType = Direction::kMax;
  AllocModel(s);
  for (int32_t j = 0; j < 10; ++j) {
    s.CostVec[j] = pick(1, 20);
    s.VarSign[j] = Sign::kNonNeg;
  }
  for (int32_t i = 0; i < 10; ++i) {
    for (int32_t j = 0; j < 10; ++j) s.CoefMatrix[j][i] = pick(1, 9);
    s.ConsType[i] = Relation::kLessEqual;
    s.RhsVec[i] = pick(20, 60);
  }
  s.VarKinds.assign(10, VarKind::kInteger);
  return s;
}

const char* EndName(CutEnd end) {
  switch (end) {
    case CutEnd::kIntegral:
      return "integral";
    case CutEnd::kNoIntegerPoint:
      return "no integer point";
    case CutEnd::kTooLarge:
      return "step view size reached";
    case CutEnd::kCutLimit:
      return "cut limit";
    case CutEnd::kFractionsTooLong:
      return "fractions too long";
    default:
      return "other";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int models = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::vector<double> seconds;
  std::printf("Gomory cuts, 10 x 10 textbook-style integer models (exact fractions)\n");
  std::printf("%6s %10s %6s  %s\n", "seed", "seconds", "cuts", "end");
  for (int k = 0; k < models; ++k) {
    const ModelStore model = TextbookModel(static_cast<uint64_t>(k) + 1);
    const auto start = Clock::now();
    const CutRun run = RunGomoryCuts(model);
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    seconds.push_back(t);
    std::printf("%6d %10.4f %6zu  %s\n", k + 1, t, run.Cuts.size(), EndName(run.End));
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("median %.4f s, largest %.4f s (target: under 1 s each)\n",
              seconds[seconds.size() / 2], seconds.back());
  return 0;
}
