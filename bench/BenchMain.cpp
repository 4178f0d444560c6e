// Solves the "pos" and "tight" LP families at several sizes and prints, per
// size, our pivots and seconds and, when installed, the wall time of glpsol
// (primal simplex) and clp on the same LP with the ratios. Up to a size
// (400 unless told), the model is solved again with the plain form of the
// rules and the last column says whether every bit of the outcome, the
// solution and the final tableau is the same ("same"), or "-" when not
// checked.
//
//   tarnel-bench [--verify-up-to N] [SIZE...]      default sizes 100 200 400 700 1000
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CplexLp.h"
#include "LpFamilies.h"
#include "core/solver/Solve.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool HaveProgram(const char* name) {
  const std::string probe = std::string("command -v ") + name + " > /dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

// Wall time of a whole process, or a negative value when it failed.
double TimeCommand(const std::string& command) {
  const auto start = Clock::now();
  const int rc = std::system((command + " > /dev/null 2>&1").c_str());
  const double secs = SecondsSince(start);
  return rc == 0 ? secs : -1.0;
}

void PrintTime(double secs) {
  if (secs < 0) {
    std::printf(" %9s", "-");
  } else {
    std::printf(" %9.3f", secs);
  }
}

void PrintRatio(double ours, double theirs) {
  if (theirs <= 0) {
    std::printf(" %7s", "-");
  } else {
    std::printf(" %7.2f", ours / theirs);
  }
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Whether the fast solve left every bit the reference leaves.
bool SameAsReference(const tarnel::ModelStore& model, const tarnel::ModelStore& fast_store,
                     const tarnel::SolverState& fast) {
  tarnel::ModelStore store = model;
  tarnel::SolverState ref;
  (void)tarnel::Solve(store, ref, nullptr, tarnel::SolveEngine::kReference);
  if (ref.SolveState != fast.SolveState || ref.PivotCount != fast.PivotCount ||
      std::memcmp(&ref.ObjValue, &fast.ObjValue, sizeof ref.ObjValue) != 0 ||
      !SameBits(store.Solution, fast_store.Solution) || !SameBits(ref.Sigma, fast.Sigma) ||
      !SameBits(ref.StdModel.Rhs, fast.StdModel.Rhs) || ref.BasisCol != fast.BasisCol) {
    return false;
  }
  for (size_t j = 0; j < ref.StdModel.Coef.size(); ++j) {
    if (!SameBits(ref.StdModel.Coef[j], fast.StdModel.Coef[j])) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {100, 200, 400, 700, 1000};
  int verify_up_to = 400;
  int first_size = 1;
  if (argc > 2 && std::strcmp(argv[1], "--verify-up-to") == 0) {
    verify_up_to = std::atoi(argv[2]);
    first_size = 3;
  }
  if (argc > first_size) {
    sizes.clear();
    for (int k = first_size; k < argc; ++k) sizes.push_back(std::atoi(argv[k]));
  }
  const bool glpsol = HaveProgram("glpsol");
  const bool clp = HaveProgram("clp");
  char dir_template[] = "/tmp/tarnel-bench-XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (!dir) {
    std::perror("mkdtemp");
    return 1;
  }

  std::printf("%-6s %5s %7s %9s %9s %7s %9s %7s %9s %5s\n", "family", "n=m", "pivots", "ours(s)",
              "glpsol(s)", "ratio", "clp(s)", "ratio", "ms/pivot", "bits");
  for (const std::string family : {"pos", "tight"}) {
    for (int size : sizes) {
      tarnel::ModelStore store = tarnel::bench::MakeFamilyModel(family, size, size, 1);
      const std::string lp_path = std::string(dir) + "/" + family + std::to_string(size) + ".lp";
      const bool written = tarnel::bench::WriteCplexLp(store, lp_path);

      tarnel::SolverState state;
      const auto start = Clock::now();
      (void)tarnel::Solve(store, state);
      const double ours = SecondsSince(start);

      const double glp =
          glpsol && written ? TimeCommand("glpsol --lp " + lp_path + " --primal") : -1;
      const double coin = clp && written ? TimeCommand("clp " + lp_path + " -primalSimplex") : -1;
      std::printf("%-6s %5d %7d %9.3f", family.c_str(), size, state.PivotCount, ours);
      PrintTime(glp);
      PrintRatio(ours, glp);
      PrintTime(coin);
      PrintRatio(ours, coin);
      std::printf(" %9.4f", state.PivotCount ? 1000.0 * ours / state.PivotCount : 0.0);
      if (size <= verify_up_to) {
        const tarnel::ModelStore model = tarnel::bench::MakeFamilyModel(family, size, size, 1);
        std::printf(" %5s\n", SameAsReference(model, store, state) ? "same" : "DIFF");
      } else {
        std::printf(" %5s\n", "-");
      }
      std::fflush(stdout);
      std::remove(lp_path.c_str());
    }
  }
  rmdir(dir);
  return 0;
}
