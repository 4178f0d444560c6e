// Solves the "pos", "tight" and "mixed" LP families at several sizes and
// prints, per size: the pivots of each phase; the seconds of our engine as
// the program runs it, on one thread, and (with --load) both again while a
// busy-loop process keeps another core busy; the column kernel used; when
// installed, the wall time of glpsol (primal simplex) and clp on the same LP
// with the ratios. Up to a size (400 unless told), the model is solved again
// with the plain form of the rules and the last column says whether every
// bit of the outcome, the solution and the final tableau is the same
// ("same"); above it only the runs of our engine are compared with each
// other ("agree"); "DIFF" marks a difference.
//
//   tarnel-bench [--verify-up-to N] [--load] [--kernel x87|avx512]
//                [--family pos|tight|mixed]... [--only-ours] [--stats] [SIZE...]
//                [--repeat N]
//   --stats prints on stderr how the passes of each solve were shared;
//   --repeat runs our engines N times in turn and prints the medians (the
//   ranges on stderr)
//   default sizes 100 200 400 700 1000, every family
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CplexLp.h"
#include "LpFamilies.h"
#include "core/solver/Solve.h"
#include "core/solver/SolveObserver.h"
#include "core/solver/UpdateKernel.h"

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
    std::printf(" %8s", "-");
  } else {
    std::printf(" %8.3f", secs);
  }
}

void PrintRatio(double ours, double theirs) {
  if (theirs <= 0 || ours < 0) {
    std::printf(" %6s", "-");
  } else {
    std::printf(" %6.2f", ours / theirs);
  }
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// One solve of a family model and what it left.
struct Run {
  tarnel::ModelStore Store;
  tarnel::SolverState State;
  int32_t Phase1Pivots = 0;
  double Seconds = -1.0;
};

// Notes the pivot count at the end of phase 1.
class PhaseCounter : public tarnel::SolveObserver {
 public:
  explicit PhaseCounter(int32_t& phase1) : phase1_(phase1) {}
  void Observe(const tarnel::SolverState& state, const tarnel::SolveEvent& event) override {
    if (event.Kind == tarnel::SolveEventKind::kPhaseTwo) phase1_ = state.PivotCount;
  }

 private:
  int32_t& phase1_;
};

bool g_stats = false;

double Median(std::vector<double> v) {
  if (v.empty()) return -1.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Run SolveTimed(const tarnel::ModelStore& model, tarnel::SolveEngine engine,
               const tarnel::EngineTuning& tuning) {
  Run run{model, {}, 0, -1.0};
  PhaseCounter phases(run.Phase1Pivots);
  tarnel::SharedPassStats stats;
  tarnel::EngineTuning counted{tuning.Kernel, tuning.HelperPause, &stats};
  const auto start = Clock::now();
  (void)tarnel::Solve(run.Store, run.State,
                      {.Engine = engine, .Observer = &phases, .Tuning = counted});
  run.Seconds = SecondsSince(start);
  if (g_stats && stats.Passes + stats.SoloPasses > 0) {
    std::fprintf(stderr, "  shared passes %lld, alone %lld, helper groups %lld, stolen %lld\n",
                 static_cast<long long>(stats.Passes), static_cast<long long>(stats.SoloPasses),
                 static_cast<long long>(stats.HelperGroups),
                 static_cast<long long>(stats.StolenGroups));
  }
  return run;
}

// Whether two solves left every bit the same.
bool SameRun(const Run& a, const Run& b) {
  const tarnel::SolverState& x = a.State;
  const tarnel::SolverState& y = b.State;
  if (x.SolveState != y.SolveState || x.PivotCount != y.PivotCount ||
      std::memcmp(&x.ObjValue, &y.ObjValue, sizeof x.ObjValue) != 0 ||
      !SameBits(a.Store.Solution, b.Store.Solution) || !SameBits(x.Sigma, y.Sigma) ||
      !SameBits(x.StdModel.Rhs, y.StdModel.Rhs) || x.BasisCol != y.BasisCol ||
      x.StdModel.Coef.size() != y.StdModel.Coef.size()) {
    return false;
  }
  for (size_t j = 0; j < x.StdModel.Coef.size(); ++j) {
    if (!SameBits(x.StdModel.Coef[j], y.StdModel.Coef[j])) return false;
  }
  return true;
}

// A process that keeps one core busy (the last one) until stopped.
class BusyLoad {
 public:
  BusyLoad() {
    pid_ = fork();
    if (pid_ == 0) {
      const long cores = sysconf(_SC_NPROCESSORS_ONLN);
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(static_cast<int>(cores > 1 ? cores - 1 : 0), &set);
      (void)sched_setaffinity(0, sizeof set, &set);
      std::atomic<uint64_t> spin{0};
      for (;;) spin.fetch_add(1, std::memory_order_relaxed);
    }
    usleep(50000);  // let it settle on its core
  }
  ~BusyLoad() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  BusyLoad(const BusyLoad&) = delete;
  BusyLoad& operator=(const BusyLoad&) = delete;

 private:
  pid_t pid_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  std::vector<std::string> families;
  int verify_up_to = 400;
  bool load = false;
  int repeat = 1;
  bool others = true;
  tarnel::EngineTuning tuning;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--verify-up-to" && k + 1 < argc) {
      verify_up_to = std::atoi(argv[++k]);
    } else if (arg == "--load") {
      load = true;
    } else if (arg == "--repeat" && k + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++k]));
    } else if (arg == "--stats") {
      g_stats = true;
    } else if (arg == "--only-ours") {
      others = false;
    } else if (arg == "--family" && k + 1 < argc) {
      families.emplace_back(argv[++k]);
    } else if (arg == "--kernel" && k + 1 < argc) {
      const std::string name = argv[++k];
      tuning.Kernel = name == "x87"      ? tarnel::UpdateKernel::kX87
                      : name == "avx512" ? tarnel::UpdateKernel::kWide
                                         : tarnel::UpdateKernel::kMeasured;
    } else {
      sizes.push_back(std::atoi(argv[k]));
    }
  }
  if (sizes.empty()) sizes = {100, 200, 400, 700, 1000};
  if (families.empty()) families = {"pos", "tight", "mixed"};
  const bool glpsol = others && HaveProgram("glpsol");
  const bool clp = others && HaveProgram("clp");
  char dir_template[] = "/tmp/tarnel-bench-XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (!dir) {
    std::perror("mkdtemp");
    return 1;
  }

  std::printf("%-6s %5s %6s %6s %8s %8s %8s %8s %6s %8s %6s %8s %6s %8s %5s\n", "family", "n=m",
              "piv1", "piv2", "ours(s)", "1thr(s)", "load(s)", "load1(s)", "kernel", "glpsol(s)",
              "ratio", "clp(s)", "ratio", "ms/pivot", "bits");
  for (const std::string& family : families) {
    for (int size : sizes) {
      const tarnel::ModelStore model = tarnel::bench::MakeFamilyModel(family, size, size, 1);
      const std::string lp_path = std::string(dir) + "/" + family + std::to_string(size) + ".lp";
      const bool written = tarnel::bench::WriteCplexLp(model, lp_path);

      // The engines in turn, repeat times: each column is the median.
      std::vector<double> times[4];
      Run ours;
      Run single;
      Run loaded;
      Run loaded_single;
      for (int r = 0; r < repeat; ++r) {
        ours = SolveTimed(model, tarnel::SolveEngine::kFast, tuning);
        single = SolveTimed(model, tarnel::SolveEngine::kFastSingleThread, tuning);
        times[0].push_back(ours.Seconds);
        times[1].push_back(single.Seconds);
        if (load) {
          BusyLoad busy;
          loaded = SolveTimed(model, tarnel::SolveEngine::kFast, tuning);
          loaded_single = SolveTimed(model, tarnel::SolveEngine::kFastSingleThread, tuning);
          times[2].push_back(loaded.Seconds);
          times[3].push_back(loaded_single.Seconds);
        }
      }
      ours.Seconds = Median(times[0]);
      single.Seconds = Median(times[1]);
      loaded.Seconds = Median(times[2]);
      loaded_single.Seconds = Median(times[3]);
      std::string ranges;
      for (const auto& t : times) {
        if (t.size() < 2) continue;
        char range[64];
        std::snprintf(range, sizeof range, " %.3f-%.3f", *std::min_element(t.begin(), t.end()),
                      *std::max_element(t.begin(), t.end()));
        ranges += range;
      }
      const double glp =
          glpsol && written ? TimeCommand("glpsol --lp " + lp_path + " --primal") : -1;
      const double coin = clp && written ? TimeCommand("clp " + lp_path + " -primalSimplex") : -1;

      const tarnel::SolverState& st = ours.State;
      const int64_t entries = static_cast<int64_t>(st.StdModel.ColCount) * st.StdModel.RowCount;
      const bool two_phases = st.NeedPhase1;
      std::printf("%-6s %5d %6d %6d", family.c_str(), size,
                  two_phases ? ours.Phase1Pivots : st.PivotCount,
                  two_phases ? st.PivotCount - ours.Phase1Pivots : 0);
      PrintTime(ours.Seconds);
      PrintTime(single.Seconds);
      PrintTime(load ? loaded.Seconds : -1);
      PrintTime(load ? loaded_single.Seconds : -1);
      std::printf(" %6s", tarnel::UpdateKernelName(tarnel::KernelForSolve(
                              tarnel::SolveEngine::kFast, tuning.Kernel, entries)));
      PrintTime(glp);
      PrintRatio(ours.Seconds, glp);
      PrintTime(coin);
      PrintRatio(ours.Seconds, coin);
      std::printf(" %8.4f", st.PivotCount ? 1000.0 * ours.Seconds / st.PivotCount : 0.0);
      bool agree = SameRun(ours, single);
      if (load) agree = agree && SameRun(ours, loaded) && SameRun(ours, loaded_single);
      if (!agree) {
        std::printf(" %5s\n", "DIFF");
      } else if (size <= verify_up_to) {
        const Run ref = SolveTimed(model, tarnel::SolveEngine::kReference, tuning);
        std::printf(" %5s\n", SameRun(ours, ref) ? "same" : "DIFF");
      } else {
        std::printf(" %5s\n", "agree");
      }
      if (!ranges.empty()) std::printf("       ranges (s):%s\n", ranges.c_str());
      std::fflush(stdout);
      std::remove(lp_path.c_str());
    }
  }
  rmdir(dir);
  return 0;
}
