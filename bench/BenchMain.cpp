// Solves the "pos" and "tight" LP families at several sizes and prints our
// pivots and seconds per size.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LpFamilies.h"
#include "core/solver/Solve.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {100, 200, 400, 700, 1000};
  if (argc > 1) {
    sizes.clear();
    for (int k = 1; k < argc; ++k) sizes.push_back(std::atoi(argv[k]));
  }
  std::printf("%-6s %6s %8s %10s %12s\n", "family", "n=m", "pivots", "ours (s)", "ms/pivot");
  for (const std::string family : {"pos", "tight"}) {
    for (int size : sizes) {
      tarnel::ModelStore store = tarnel::bench::MakeFamilyModel(family, size, size, 1);
      tarnel::SolverState state;
      const auto start = std::chrono::steady_clock::now();
      tarnel::Solve(store, state);
      const double secs = SecondsSince(start);
      std::printf("%-6s %6d %8d %10.3f %12.4f\n", family.c_str(), size, state.PivotCount, secs,
                  state.PivotCount ? 1000.0 * secs / state.PivotCount : 0.0);
      std::fflush(stdout);
    }
  }
  return 0;
}
