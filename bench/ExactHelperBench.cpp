// tarnel-exact-helper-bench: the second tier of the exact fallback (the
// exact LP solver in its helper process).
//
//   tarnel-exact-helper-bench [K]            K degenerate models of 250
//       variables and 1000 rows: the floating-point outcome, then the helper
//       with and without the floating-point basis to start from (time, how
//       it ended), within the 60 s limit.
//   tarnel-exact-helper-bench --textbook K
//       the first K refused textbook models: the helper's time with and
//       without the floating-point basis (median and slowest).
//   tarnel-exact-helper-bench --referee SEED MAX_SIZE [FILE.lpd]
//       one referee model (counts up to MAX_SIZE): how each tier ended;
//       with FILE.lpd the model is saved there unsolved, for tarnel-cli.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "RefereeModels.h"
#include "TextbookLp.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactHelper.h"
#include "core/files/ModelFile.h"
#include "core/solver/Solve.h"

namespace {

using namespace tarnel;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// No default case, so a compiler that checks enum switches can point out a status added later
// without a name here. The "?" after the switch covers a value outside the enumerators.
const char* RunName(HelperStatus s) {
  switch (s) {
    case HelperStatus::kAnswered:
      return "answered";
    case HelperStatus::kMissing:
      return "missing";
    case HelperStatus::kFailed:
      return "failed";
    case HelperStatus::kTimedOut:
      return "timed out";
    case HelperStatus::kCancelled:
      return "cancelled";
  }
  return "?";
}

// The byte of the outcome code is the index into the table, so the order of the names must follow
// the codes' byte values. Byte 4 gives "not solved"; 5 or more gives "?" instead of reading past
// the end.
const char* StateName(OutcomeCode code) {
  static const char* const names[] = {"unique", "many", "unbounded", "infeasible", "not solved"};
  const uint8_t s = OutcomeByte(code);
  return s < 5 ? names[s] : "?";
}

// The solve works on a copy, and the size printed comes from the untouched model. Returns 1 only
// when the file cannot be written; how the solve ended shows in the printed lines, not in the exit
// status.
int Referee(uint64_t seed, int32_t max_size, const char* file) {
  const ModelStore model = testing::RefereeModel(seed, max_size);
  if (file) {
    std::string path = file;
    SolveOutcome unsolved;
    unsolved.SolveState = kNotSolved;
    // Written before any solving, so the file holds the model as generated, and a failed write
    // stops the run before the solve.
    if (!WriteModelFile(path, model, unsolved)) return 1;
  }
  ModelStore store = model;
  SolverState state;
  ExactHelperOptions helper;
  helper.Path = TARNEL_EXACT_HELPER;
  ExactFallbackTrace trace;
  const auto start = Clock::now();
  const SolveMessage m =
      SolveWithExactFallback(store, state, nullptr, {.Helper = helper, .Trace = &trace});
  std::printf("seed %llu (%s, n=%d m=%d): message %d, tier %d, outcome %s, %.2f s\n",
              static_cast<unsigned long long>(seed),
              std::string(testing::FamilyName(testing::FamilyOfSeed(seed))).c_str(), model.VarCount,
              model.ConsCount, static_cast<int>(m), trace.Tier, StateName(state.SolveState),
              Seconds(Clock::now() - start));
  std::printf("  exact rules: ran %d, status %d, %.0f ms; exact LP solver: ran %d, %s, %.0f ms\n",
              trace.Tier1Ran, static_cast<int>(trace.Tier1), trace.Tier1Milliseconds,
              trace.Tier2Ran, RunName(trace.Tier2), trace.Tier2Milliseconds);
  return 0;
}

// Tries seeds from 0 upwards until count models have been refused, so the seeds visited depend on
// what Solve refuses. A count of 0 or less skips the loop and prints zeros.
int Textbook(int count) {
  std::vector<double> times[2];
  int found = 0;
  for (uint64_t seed = 0; found < count; ++seed) {
    const ModelStore model = testing::TextbookLp(seed);
    ModelStore store = model;
    SolverState state;
    const SolveMessage m = Solve(store, state);
    // Only these two messages count as a refusal here; a model that ends with any other message is
    // passed over and does not add to found.
    if (m != SolveMessage::kUnreliable && m != SolveMessage::kTooManyIterations) continue;
    ++found;
    // The index into times is the flag itself: 0 without the basis, 1 with it. Both runs take the
    // store and state left by the same floating-point solve.
    for (int with_basis = 0; with_basis < 2; ++with_basis) {
      ExactHelperOptions helper;
      helper.Path = TARNEL_EXACT_HELPER;
      helper.StartingBasis = with_basis != 0;
      const auto start = Clock::now();
      const HelperOutcome out = ExactSolveWithHelper(store, &state, helper);
      // Runs without an answer leave no time, so the two medians may cover different numbers of
      // models; the printed count tells how many.
      if (out.Answered) times[with_basis].push_back(Seconds(Clock::now() - start) * 1000.0);
    }
  }
  for (int with_basis = 0; with_basis < 2; ++with_basis) {
    std::vector<double>& t = times[with_basis];
    // Sorting serves both figures: the slowest is the last element, and the median is the one at
    // size / 2, the upper middle for an even count (the third of 4).
    std::sort(t.begin(), t.end());
    std::printf(
        "%d refused textbook models, %s the floating-point basis: %zu answered, median "
        "%.1f ms, slowest %.1f ms\n",
        count, with_basis ? "with" : "without", t.size(), t.empty() ? 0.0 : t[t.size() / 2],
        t.empty() ? 0.0 : t.back());
  }
  return 0;
}

int Degenerate(int count) {
  // The 60 s is only text here and in the last line: the options below leave the helper's limit at
  // its default, so a change of that default must be repeated in both strings.
  std::printf("degenerate models, 250 variables x 1000 rows, helper limit 60 s\n");
  int answered[2] = {0, 0};
  for (int k = 0; k < count; ++k) {
    const ModelStore model = testing::DegenerateModelOfSize(static_cast<uint64_t>(k), 250, 1000);
    ModelStore store = model;
    SolverState state;
    auto start = Clock::now();
    const SolveMessage m = Solve(store, state);
    std::printf("model %d: floating point message %d after %.2f s\n", k, static_cast<int>(m),
                Seconds(Clock::now() - start));
    // Runs with the basis first, the reverse of Textbook; answered is still indexed by the flag,
    // so slot 1 is "with".
    for (int with_basis = 1; with_basis >= 0; --with_basis) {
      ExactHelperOptions helper;
      helper.Path = TARNEL_EXACT_HELPER;
      helper.StartingBasis = with_basis != 0;
      start = Clock::now();
      const HelperOutcome out = ExactSolveWithHelper(store, &state, helper);
      std::printf("  %s basis: %s, %s, %.2f s\n", with_basis ? "with   " : "without",
                  RunName(out.Run), out.Answered ? StateName(out.Result.SolveState) : "-",
                  Seconds(Clock::now() - start));
      answered[with_basis] += out.Answered ? 1 : 0;
    }
  }
  std::printf("answered within 60 s: %d of %d with the floating-point basis, %d without\n",
              answered[1], count, answered[0]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--textbook") == 0) return Textbook(std::atoi(argv[2]));
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--referee") == 0) {
    return Referee(std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]),
                   argc == 5 ? argv[4] : nullptr);
  }
  // Every argument list not matched above ends here. Text that is not a number reads as 0, which
  // runs no model and prints only the heading and a total of 0 of 0.
  return Degenerate(argc > 1 ? std::atoi(argv[1]) : 3);
}
