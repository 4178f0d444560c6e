#include "core/solver/UpdateKernel.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/solver/WideArith.h"

namespace tarnel {
namespace {

inline double MulSubX87(double x, double f, long double y) {
  return static_cast<double>(static_cast<long double>(x) - static_cast<long double>(f) * y);
}

void MulSubSpanX87(double* x, const double* f, int32_t n, long double y) {
  int32_t h = 0;
  // Each result goes straight from the x87 stack to memory: gathered into
  // vector registers first, the stores would wait on each other.
  for (; h + 4 <= n; h += 4) {
    x[h] = MulSubX87(x[h], f[h], y);
    x[h + 1] = MulSubX87(x[h + 1], f[h + 1], y);
    x[h + 2] = MulSubX87(x[h + 2], f[h + 2], y);
    x[h + 3] = MulSubX87(x[h + 3], f[h + 3], y);
  }
  for (; h < n; ++h) x[h] = MulSubX87(x[h], f[h], y);
}

// Columns and rows of the scratch block: about the size of the columns one
// thread updates between two cache misses of a big pass, small enough to
// stay in the second-level cache so that the kernels, not memory, are timed.
constexpr int32_t kScratchColumns = 48;
constexpr int32_t kScratchRows = 1000;
constexpr int kRounds = 5;

// Tableau entries from which a solve is worth timing the two kernels for
// (once per process); smaller solves take the x87 loop.
constexpr int64_t kMeasureKernelEntries = 100000;

// Seconds of one pass of the kernel over the block.
double TimePass(UpdateKernel kernel, std::vector<double>& block, const std::vector<double>& f) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (int32_t j = 0; j < kScratchColumns; ++j) {
    double* x = block.data() + static_cast<size_t>(j) * kScratchRows;
    // Multipliers near 1 keep the entries of moderate size round after round.
    const double y = 1.0 / (j + 3);
    if (kernel == UpdateKernel::kWide) {
      (void)wide::MulSubRange(x, f.data(), kScratchRows, j, y);
    } else {
      MulSubColumnX87(x, f.data(), kScratchRows, j, y);
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

UpdateKernel Measure() {
  if (!wide::Available()) return UpdateKernel::kX87;
  std::vector<double> block(static_cast<size_t>(kScratchColumns) * kScratchRows);
  std::vector<double> f(kScratchRows);
  // Entries like a tableau's: integers and fractions of moderate size.
  uint64_t seed = 0x9e3779b97f4a7c15u;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return static_cast<double>(seed % 1000 + 1) / static_cast<double>(seed % 7 + 1);
  };
  for (double& v : block) v = next();
  for (double& v : f) v = next() / 100.0;
  // Alternating rounds, the best of each: a round slowed by another process
  // does not decide.
  double x87 = 1e9;
  double wide = 1e9;
  (void)TimePass(UpdateKernel::kX87, block, f);  // warms caches and clocks
  for (int round = 0; round < kRounds; ++round) {
    x87 = std::min(x87, TimePass(UpdateKernel::kX87, block, f));
    wide = std::min(wide, TimePass(UpdateKernel::kWide, block, f));
  }
  return wide < x87 ? UpdateKernel::kWide : UpdateKernel::kX87;
}

}  // namespace

void MulSubColumnX87(double* x, const double* f, int32_t n, int32_t skip, double y) {
  const long double ly = y;
  if (skip < 0 || skip >= n) {
    MulSubSpanX87(x, f, n, ly);
    return;
  }
  MulSubSpanX87(x, f, skip, ly);
  MulSubSpanX87(x + skip + 1, f + skip + 1, n - skip - 1, ly);
}

UpdateKernel MeasuredUpdateKernel() {
  // A fact about the processor, found once per process.
  static const UpdateKernel kernel = Measure();
  return kernel;
}

UpdateKernel ResolveUpdateKernel(UpdateKernel wanted) {
  switch (wanted) {
    case UpdateKernel::kMeasured:
      return MeasuredUpdateKernel();
    case UpdateKernel::kWide:
      return wide::Available() ? UpdateKernel::kWide : UpdateKernel::kX87;
    case UpdateKernel::kX87:
      break;
  }
  return UpdateKernel::kX87;
}

UpdateKernel KernelForSolve(SolveEngine engine, UpdateKernel wanted, int64_t entries) {
  if (engine == SolveEngine::kFastScalar || engine == SolveEngine::kReference) {
    return UpdateKernel::kX87;
  }
  if (wanted == UpdateKernel::kMeasured && entries < kMeasureKernelEntries) {
    return UpdateKernel::kX87;
  }
  return ResolveUpdateKernel(wanted);
}

const char* UpdateKernelName(UpdateKernel kernel) {
  switch (kernel) {
    case UpdateKernel::kX87:
      return "x87";
    case UpdateKernel::kWide:
      return "avx512";
    case UpdateKernel::kMeasured:
      break;
  }
  return "measured";
}

}  // namespace tarnel
