// tarnel-mip-bench [DIR] [SECONDS]: the exact branch and bound against
// glpsol (a process, same model text) on small generated integer models and
// on six MIPLIB 3 instances in DIR (see README.md: where they come from).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GzText.h"
#include "MipReferee.h"
#include "core/integer/IntegerSolve.h"
#include "core/integer/WarmNodeLp.h"
#include "core/interchange/ModelExport.h"
#include "core/interchange/ModelImport.h"
#include "core/interchange/ScratchCopy.h"

namespace {

using namespace tarnel;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Optimum is in the model's own direction, the form OwnSense gives, so the instance table can
// compare the two directly.
struct Known {
  const char* Name;
  double Optimum;
};

// The optima MIPLIB 3 lists for the six instances.
constexpr Known kInstances[] = {{"p0033", 3089}, {"flugpl", 1201500}, {"lseu", 1120},
                                {"mod008", 307}, {"egout", 568.1007}, {"stein27", 18}};

// A model text as a real file for glpsol (a scratch copy may live in
// /proc/self/fd, which a child process cannot name, nor write beside).
class TempFile {
 public:
  // mkdtemp writes the unique name over the X's in place, so dir has to be a writable array. If no
  // directory can be made, both strings stay empty and the destructor removes nothing.
  TempFile(const std::string& text, const char* suffix) {
    char dir[] = "/tmp/tarnel-mipbench-XXXXXX";
    if (mkdtemp(dir)) {
      dir_ = dir;
      path_ = dir_ + "/model" + suffix;
      // The unnamed stream is closed at the end of this statement, so the whole text is written
      // out before a child process opens the path.
      std::ofstream(path_) << text;
    }
  }
  // Removes the directory with all it holds, including a solution file written beside the model.
  // The object must therefore outlive the glpsol run that uses its path.
  ~TempFile() {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // Each object owns its directory; a copy's destructor would delete the files while the other
  // object still names them.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string dir_;
  std::string path_;
};

// The defaults stand for a run without a usable answer: if glpsol can't be started or writes no
// solution line, Answered stays false.
struct GlpsolRun {
  double Seconds = 0.0;
  bool Answered = false;  // an integer optimum
  double Objective = 0.0;
};

// glpsol as a process on a file ("--lp" or "--freemps"), its solution read
// from its plain solution file ("s mip ROWS COLS STATUS OBJ").
GlpsolRun RunGlpsol(const std::string& format, const std::string& path, bool maximise,
                    int seconds) {
  // The solution goes beside the model, so runs on different TempFiles can't read each other's
  // result.
  const std::string solution = path + ".sol";
  GlpsolRun run;
  std::fflush(stdout);  // or the child would write our buffered lines again
  // The clock covers starting the process, reading the model, solving and writing the solution,
  // while RunOurs times the SolveInteger call alone. On tiny models much of glpsol's figure can be
  // process overhead.
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const std::string limit = std::to_string(seconds);
    // glpsol's log would otherwise mix with the printed tables. The child leaves through _exit,
    // which skips the exit handlers and stream buffers inherited from the parent.
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    // The MPS text is minimised by glpsol unless told otherwise, so a maximised model needs --max.
    if (maximise) {
      execlp("glpsol", "glpsol", format.c_str(), path.c_str(), "--max", "--tmlim", limit.c_str(),
             "-w", solution.c_str(), static_cast<char*>(nullptr));
    } else {
      execlp("glpsol", "glpsol", format.c_str(), path.c_str(), "--tmlim", limit.c_str(), "-w",
             solution.c_str(), static_cast<char*>(nullptr));
    }
    // Reached only when execlp fails, as when glpsol isn't on the path; a successful call never
    // returns.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  run.Seconds = Seconds(Clock::now() - start);
  std::ifstream in(solution);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string s, kind, rows, cols, state;
    double objective = 0.0;
    // Only a line with all six fields in this shape counts: "s mip 16 33 o 3089" gives state "o"
    // and objective 3089. Other lines fail the extraction or the two word tests and are passed
    // over.
    if (words >> s >> kind >> rows >> cols >> state >> objective && s == "s" && kind == "mip") {
      // "o" means proved integer optimal. A run stopped with just a feasible point has another
      // letter, so it keeps its objective but doesn't count as answered.
      run.Answered = state == "o";
      run.Objective = objective;
    }
  }
  std::filesystem::remove(solution);
  return run;
}

struct OursRun {
  double Seconds = 0.0;
  IntegerResult Result;
  WarmNodeStats Warm;
};

// Solves a copy, so the caller's model stays as it was for the glpsol run and for OwnSense. The
// copying is done before the clock starts.
OursRun RunOurs(const ModelStore& model, int seconds) {
  OursRun run;
  ModelStore store = model;
  SolverState state;
  IntegerOptions options;
  options.TimeLimit = std::chrono::seconds(seconds);
  options.NodeLimit = 10'000'000;
  // The search fills run.Warm through this pointer, so run has to stay in place until SolveInteger
  // returns.
  options.Stats = &run.Warm;
  const Clock::time_point start = Clock::now();
  (void)SolveInteger(store, state, nullptr, options);
  run.Seconds = Seconds(Clock::now() - start);
  run.Result = store.Integer;
  return run;
}

// Results are held in maximise form; a minimised model's -3089 becomes 3089 here, comparable with
// glpsol's objective and the listed optimum.
double OwnSense(const ModelStore& model, double max_form) {
  return IsMinimise(model) ? -max_form : max_form;
}

void TextbookModels() {
  std::printf(
      "Small generated integer models (tarnel-cli solve's search against glpsol as a process)\n");
  double ours_total = 0.0;
  double glpsol_total = 0.0;
  double ours_worst = 0.0;
  int agree = 0;
  const int count = 20;
  // The seeds are fixed at 0 to 19, so each run of the bench meets the same models.
  for (uint64_t seed = 0; seed < count; ++seed) {
    const ModelStore model = testing::RandomMipModel(seed);
    const OursRun ours = RunOurs(model, 10);
    const TempFile lp(CplexLpText(model), ".lp");
    // LP text states its own direction, hence false for maximise even where the model is
    // maximised.
    const GlpsolRun glpsol = RunGlpsol("--lp", lp.Path(), false, 10);
    ours_total += ours.Seconds;
    glpsol_total += glpsol.Seconds;
    ours_worst = std::max(ours_worst, ours.Seconds);
    const bool optimum = ours.Result.Status == IntegerStatus::kUniqueOptimum ||
                         ours.Result.Status == IntegerStatus::kManyOptima;
    // Two runs without a proved optimum agree, whatever the reason. With two optima the allowance
    // is relative above size 1 and absolute below: 2.5e-7 at 250, 1e-9 at 0.
    const bool same =
        optimum == glpsol.Answered &&
        (!optimum || std::fabs(OwnSense(model, ours.Result.ObjValue) - glpsol.Objective) <=
                         1e-9 * std::max(1.0, std::fabs(glpsol.Objective)));
    agree += same;
  }
  std::printf(
      "  %d models: ours %.1f ms in all (worst %.1f ms), glpsol %.1f ms in all; %d/%d "
      "agree on optimum or not\n\n",
      count, 1000 * ours_total, 1000 * ours_worst, 1000 * glpsol_total, agree, count);
}

// This is the process's high-water mark, which never falls, so a later reading includes earlier
// peaks. Child processes aren't counted.
double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // (kilobytes on Linux)
}

// A dense N x N pure-integer model (rows "<=" with coefficients 1..9 and
// right-hand sides near a tenth of the row sum, costs 1..20, maximised):
// the search runs until its time limit, and the peak resident size shows
// what the tree holds.
void MemoryRun(int32_t size, int seconds) {
  std::mt19937_64 random(20261218);
  std::uniform_int_distribution<int> coef(1, 9);
  std::uniform_int_distribution<int> cost(1, 20);
  ModelStore model;
  model.VarCount = size;
  model.ConsCount = size;
  // The counts must be set first, as the allocation takes its sizes from the model; the entries
  // are filled in afterwards.
  AllocModel(model);
  model.OptType = Direction::kMax;
  std::vector<VarKind> kinds(static_cast<size_t>(size), VarKind::kInteger);
  model.VarKinds = kinds;
  for (int32_t j = 0; j < size; ++j) {
    model.CostVec[static_cast<size_t>(j)] = cost(random);
    model.VarSign[static_cast<size_t>(j)] = Sign::kNonNeg;
  }
  for (int32_t i = 0; i < size; ++i) {
    double sum = 0.0;
    for (int32_t j = 0; j < size; ++j) {
      const double a = coef(random);
      model.CoefMatrix[static_cast<size_t>(j)][static_cast<size_t>(i)] = a;
      sum += a;
    }
    model.ConsType[static_cast<size_t>(i)] = Relation::kLessEqual;
    // Coefficients are whole numbers, so the half keeps every integer point off the row's
    // boundary: a sum of 5003 gives 500.5.
    model.RhsVec[static_cast<size_t>(i)] = std::floor(sum / 10.0) + 0.5;
  }
  std::printf("Memory: a %d x %d pure-integer model, %d s, peak RSS before the solve %.0f MB\n",
              size, size, seconds, PeakRssMb());
  const OursRun ours = RunOurs(model, seconds);
  std::printf("  %s after %.1f s, %lld nodes; peak RSS %.0f MB\n",
              IntegerStatusName(ours.Result.Status).c_str(), ours.Seconds,
              static_cast<long long>(ours.Result.Nodes), PeakRssMb());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--memory") {
    MemoryRun(argc > 2 ? std::atoi(argv[2]) : 1000, argc > 3 ? std::atoi(argv[3]) : 60);
    return 0;
  }
  const std::string dir = argc > 1 ? argv[1] : "miplib";
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
  // Naming an instance also skips the generated models.
  const std::string only = argc > 3 ? argv[3] : "";  // one instance alone
  if (only.empty()) TextbookModels();
  if (!std::filesystem::is_directory(dir)) {
    std::printf(
        "MIPLIB 3 table skipped: no directory %s (the instances come from\n"
        "https://github.com/coin-or-tools/Data-miplib3; see bench/mip/README.md)\n",
        dir.c_str());
    return 0;
  }
  std::printf("MIPLIB 3 (from coin-or-tools/Data-miplib3), %d s each\n", seconds);
  std::printf("%-8s %-22s %10s %9s %16s | %10s %16s | %s\n", "model", "ours", "time s", "nodes",
              "objective", "glpsol s", "objective", "known optimum");
  double ours_total = 0.0;
  double glpsol_total = 0.0;
  for (const Known& known : kInstances) {
    if (!only.empty() && only != known.Name) continue;
    std::string text;
    const std::string base = dir + "/" + known.Name + ".mps";
    // The plain file is tried first, the .gz only if that can't be read.
    if (!ReadModelText(base, text) && !ReadModelText(base + ".gz", text)) {
      std::printf("%-8s missing\n", known.Name);
      continue;
    }
    const ScratchCopy scratch(text, "mipbench", ".mps");
    const ImportResult imported = ImportModel(scratch.Path(), ModelFileKind::kFreeMps);
    const TempFile mps(text, ".mps");
    if (!imported.Ok) {
      std::printf("%-8s not imported: %s\n", known.Name, imported.Reason.c_str());
      continue;
    }
    const OursRun ours = RunOurs(imported.Store, seconds);
    const GlpsolRun glpsol =
        RunGlpsol("--freemps", mps.Path(), !IsMinimise(imported.Store), seconds);
    // Both totals grow only here, after a successful import, so they cover the same instances.
    // Runs that hit the limit count with the time they took.
    ours_total += ours.Seconds;
    glpsol_total += glpsol.Seconds;
    const IntegerResult& r = ours.Result;
    const bool optimum =
        r.Status == IntegerStatus::kUniqueOptimum || r.Status == IntegerStatus::kManyOptima;
    const double value = OwnSense(imported.Store, r.ObjValue);
    // The allowance is relative, since a listed optimum may be rounded: 568.1007 permits about
    // 0.057, and 18 permits 0.0018.
    const bool matches =
        optimum && std::fabs(value - known.Optimum) <= 1e-4 * std::fabs(known.Optimum);
    // A search stopped early still shows its best point's value, marked "not proved"; with no
    // point at all it prints nan. Only our value is judged against the known optimum.
    std::printf("%-8s %-22s %10.2f %9lld %16.10g | %10.2f %16.10g | %s\n", known.Name,
                IntegerStatusName(r.Status).c_str(), ours.Seconds, static_cast<long long>(r.Nodes),
                r.HasIncumbent ? value : NAN, glpsol.Seconds,
                glpsol.Answered ? glpsol.Objective : NAN,
                matches   ? "matched"
                : optimum ? "DIFFERS"
                          : "not proved");
    const WarmNodeStats& w = ours.Warm;
    std::printf(
        "  warm: root %.2f s, %lld nodes from the last tableau, %lld from the root's, %lld dual "
        "pivots, %lld Farkas proofs, %lld exact node solves (%.2f s)\n",
        w.RootSeconds, static_cast<long long>(w.Warm), static_cast<long long>(w.FromRoot),
        static_cast<long long>(w.DualPivots), static_cast<long long>(w.FarkasProofs),
        static_cast<long long>(w.Fallbacks), w.FallbackSeconds);
  }
  std::printf("  (warm start per instance: see the lines \"warm:\" above)\n");
  // With no instance run, glpsol's total is zero and the ratio prints as 0.00 instead of dividing
  // by it.
  std::printf("total: ours %.2f s, glpsol %.2f s (ratio %.2f)\n", ours_total, glpsol_total,
              glpsol_total > 0 ? ours_total / glpsol_total : 0.0);
  return 0;
}
