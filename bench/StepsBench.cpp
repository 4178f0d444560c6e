// The step view's costs: recording and the exact replay of a 40-row,
// 60-column tableau (two phases, fractional data), and what the observer
// costs a solve: without one (the normal solve), with one that ignores every
// event (the cost of the calls alone) and with the recorder.
//
//   tarnel-steps-bench [REPEATS]     default 200 solves per figure
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "LpFamilies.h"
#include "core/solver/Solve.h"
#include "core/solver/SolveObserver.h"
#include "core/steps/ExactReplay.h"
#include "core/steps/StepExport.h"
#include "core/steps/StepRecorder.h"
#include "core/steps/StepSolve.h"
#include "core/steps/StepTable.h"

namespace {

using namespace tarnel;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// 15 variables and 40 rows (30 "<=", 5 ">=", 5 "="): 15 + 35 + 10 = 60
// tableau columns. Coefficients are small fractions (k/2, k/3, ...); the
// right-hand sides are built around a known feasible point.
ModelStore StepViewModel(uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ModelStore s;
  s.VarCount = 15;
  s.ConsCount = 40;
  s.OptType = Direction::kMax;
  AllocModel(s);
  std::vector<double> point(15);
  for (int32_t j = 0; j < 15; ++j) {
    point[j] = pick(0, 4);
    s.CostVec[j] = pick(1, 30);
    s.VarSign[j] = Sign::kNonNeg;
  }
  for (int32_t i = 0; i < 40; ++i) {
    double at_point = 0.0;
    for (int32_t j = 0; j < 15; ++j) {
      const double a = pick(0, 3) == 0 ? 0.0 : pick(1, 12) / static_cast<double>(pick(1, 4));
      s.CoefMatrix[j][i] = a;
      at_point += a * point[j];
    }
    s.ConsType[i] = i < 30   ? Relation::kLessEqual
                    : i < 35 ? Relation::kGreaterEqual
                             : Relation::kEqual;
    s.RhsVec[i] = i < 30 ? at_point + pick(0, 20) : i < 35 ? at_point - pick(0, 20) : at_point;
  }
  return s;
}

class IgnoringObserver : public SolveObserver {
 public:
  void Observe(const SolverState&, const SolveEvent&) override {}
};

// Seconds per solve of model, repeated.
double SolveSeconds(const ModelStore& model, int repeats, int how) {
  const auto start = Clock::now();
  for (int r = 0; r < repeats; ++r) {
    ModelStore store = model;
    SolverState state;
    IgnoringObserver ignoring;
    StepRecord record;
    StepRecorder recorder(record);
    SolveObserver* observer = how == 0   ? nullptr
                              : how == 1 ? static_cast<SolveObserver*>(&ignoring)
                                         : &recorder;
    // Only the time counts here; the outcome is the same with every observer.
    static_cast<void>(Solve(store, state, {.Observer = observer}));
  }
  return SecondsSince(start) / repeats;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 200;
  std::printf("Step view of a 40 x 60 tableau (two phases, fractional data)\n");
  std::printf("open: solve with the recorder, exact replay of the first step, its table\n");
  std::printf("all: exact replay of every step and every table (paging to the end)\n");
  std::printf("export: the HTML and LaTeX texts of the whole sequence in fractions\n");
  std::printf("%6s %6s %10s %10s %10s %10s %10s %s\n", "seed", "steps", "record s", "open s",
              "replay s", "all s", "export s", "replay cut");
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    const ModelStore model = StepViewModel(seed);
    const auto start = Clock::now();
    const StepRecord record = RecordSteps(model);
    const double record_s = SecondsSince(start);
    const auto open_start = Clock::now();
    ExactReplay first;
    ContinueReplay(record, first, 0);
    const size_t first_cells =
        BuildStepTable(record, &first, 0, NumberMode::kFraction).Cells.size();
    const double open_s = record_s + SecondsSince(open_start);
    const auto replay_start = Clock::now();
    const ExactReplay replay = ReplayExact(record);
    const double replay_s = SecondsSince(replay_start);
    // What the window does to open with fractions: the first table; then
    // every table, as paging through all of them does.
    const auto tables_start = Clock::now();
    size_t cells = 0;
    for (int32_t s = 0; s < static_cast<int32_t>(record.Steps.size()); ++s) {
      cells += BuildStepTable(record, &replay, s, NumberMode::kFraction).Cells.size();
    }
    const double tables_s = SecondsSince(tables_start);
    const auto export_start = Clock::now();
    const size_t bytes = LatexStepsText(record, &replay, NumberMode::kFraction).size() +
                         HtmlStepsText(record, &replay, NumberMode::kFraction).size();
    const double export_s = SecondsSince(export_start);
    std::printf("%6llu %6zu %10.4f %10.4f %10.4f %10.4f %10.4f %s\n",
                static_cast<unsigned long long>(seed), record.Steps.size(), record_s, open_s,
                replay_s, record_s + replay_s + tables_s, export_s,
                replay.Cut == ReplayCut::kNone ? "-" : ReplayCutText(replay).c_str());
    if (cells == 0 || bytes == 0 || first_cells == 0) return 1;
  }

  std::printf(
      "\nSolve time per solve (%d solves each): no observer / ignoring observer / recorder\n",
      repeats);
  std::printf("%-22s %12s %12s %12s\n", "model", "off s", "ignoring s", "recording s");
  const ModelStore small = StepViewModel(1);
  std::printf("%-22s %12.6f %12.6f %12.6f\n", "40 x 60 tableau", SolveSeconds(small, repeats, 0),
              SolveSeconds(small, repeats, 1), SolveSeconds(small, repeats, 2));
  const ModelStore big = bench::MakeFamilyModel("pos", 300, 300, 1);
  const int big_repeats = repeats / 20 > 0 ? repeats / 20 : 1;
  std::printf("%-22s %12.6f %12.6f %12s\n", "pos 300 x 300", SolveSeconds(big, big_repeats, 0),
              SolveSeconds(big, big_repeats, 1), "-");
  return 0;
}
