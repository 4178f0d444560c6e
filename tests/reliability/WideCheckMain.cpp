// tarnel-wide-check [MILLIONS] [THREADS]: checks the AVX-512 column update
// against long double on MILLIONS million operand triples (default 4000,
// that is four billion), spread over every kind of WideOperands and over
// THREADS threads (default 2). Prints, per kind, how many lanes were checked,
// how many the wide arithmetic kept and how many of those differ from long
// double in any bit. Exit status 1 when any differs, 2 without AVX-512.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "WideOperands.h"
#include "core/solver/Arithmetic.h"
#include "core/solver/WideArith.h"

namespace {

using tarnel::testing::WideOperands;

struct KindCounts {
  std::atomic<uint64_t> Lanes{0};
  std::atomic<uint64_t> Kept{0};
  std::atomic<uint64_t> Mismatches{0};
};

void CheckSlice(uint64_t seed, uint64_t rounds, KindCounts* counts) {
  WideOperands operands(seed);
  for (int kind = 0; kind < WideOperands::kKinds; ++kind) {
    uint64_t kept = 0;
    uint64_t mismatches = 0;
    for (uint64_t round = 0; round < rounds; ++round) {
      double x[8], f[8], y[8];
      operands.NextLanes(kind, x, f, y);
      const tarnel::wide::WideLanes out = tarnel::wide::MulSubLanes(x, f, y);
      for (int l = 0; l < 8; ++l) {
        if (!((out.Ok >> l) & 1)) continue;
        ++kept;
        const double expected = tarnel::arith::MulSub(x[l], f[l], y[l]);
        if (std::memcmp(&expected, &out.Out[l], sizeof expected) != 0) {
          if (++mismatches <= 3) {
            std::printf("kind %d: %a - %a * %a gave %a, long double %a\n", kind, x[l], f[l], y[l],
                        out.Out[l], expected);
          }
        }
      }
    }
    counts[kind].Lanes += 8 * rounds;
    counts[kind].Kept += kept;
    counts[kind].Mismatches += mismatches;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t millions = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4000;
  const int threads = argc > 2 ? std::atoi(argv[2]) : 2;
  if (!tarnel::wide::Available()) {
    std::printf("this processor lacks AVX-512: nothing to check\n");
    return 2;
  }
  std::vector<KindCounts> counts(WideOperands::kKinds);
  // Each slice checks a million lanes of every kind.
  const uint64_t slices = (millions + WideOperands::kKinds - 1) / WideOperands::kKinds;
  std::atomic<uint64_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (uint64_t slice = next++; slice < slices; slice = next++) {
        CheckSlice(slice + 1, 1000000 / 8, counts.data());
      }
    });
  }
  for (std::thread& t : pool) t.join();

  uint64_t lanes = 0, kept = 0, mismatches = 0;
  std::printf("%4s %15s %15s %8s %11s\n", "kind", "lanes", "kept", "kept%", "mismatches");
  for (int kind = 0; kind < WideOperands::kKinds; ++kind) {
    const KindCounts& c = counts[kind];
    std::printf("%4d %15llu %15llu %7.3f%% %11llu\n", kind,
                static_cast<unsigned long long>(c.Lanes.load()),
                static_cast<unsigned long long>(c.Kept.load()),
                100.0 * static_cast<double>(c.Kept.load()) / static_cast<double>(c.Lanes.load()),
                static_cast<unsigned long long>(c.Mismatches.load()));
    lanes += c.Lanes;
    kept += c.Kept;
    mismatches += c.Mismatches;
  }
  std::printf("all  %15llu %15llu %7.3f%% %11llu\n", static_cast<unsigned long long>(lanes),
              static_cast<unsigned long long>(kept),
              100.0 * static_cast<double>(kept) / static_cast<double>(lanes),
              static_cast<unsigned long long>(mismatches));
  return mismatches == 0 ? 0 : 1;
}
