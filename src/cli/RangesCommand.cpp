/*
 * Solves a continuous model and, if it has an optimum, analyses the sensitivity of that optimum
 * from the solved store and state. The steps form a chain of gates, each ending with a message on
 * stderr and exit code 3: integer variables, no optimum, and an analysis that did not finish. Only
 * the tables or the CSV go to stdout.
 */
#include "cli/RangesCommand.h"

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/ModelInput.h"
#include "core/analysis/RangesText.h"
#include "core/analysis/Sensitivity.h"
#include "core/exact/ExactFallback.h"
#include "core/files/ModelFile.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"
#include "core/text/NumberText.h"

namespace tarnel {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoResult = 3;

// Adds no line end, unlike PrintLine, so the CSV goes out just as RangesCsv built it.
void PrintText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int RunRangesCommand(std::span<const std::string_view> args, const SolveSettings& settings) {
  bool csv = false;
  const CommandFlag flags[] = {{"--csv", &csv}};
  const std::optional<std::string> path = ParseModelArguments(args, flags);
  if (!path) return kExitUsage;

  ModelStore store;
  SolverState state;
  if (!LoadModelForCommand(*path, store, state)) return kExitFailed;
  if (HasIntegerVariables(store)) {
    PrintLine(stderr, kIntegerNoAnalysisText);
    return kExitNoResult;
  }
  const SolveMessage message = SolveForCommand(store, state, settings);
  const std::string_view message_text = SolveMessageText(message);
  if (state.SolveState != kUniqueOptimum && state.SolveState != kManyOptima) {
    // A solve that stopped says why in its own message; an outcome says what
    // it is, also after the note that exact arithmetic found it.
    if (!message_text.empty()) PrintLine(stderr, message_text);
    // An infeasible model with a solver message gets both lines, and one without gets only the
    // outcome's text. Any other state with a message gets that message alone.
    if (message_text.empty() || state.SolveState == kUnbounded || state.SolveState == kInfeasible) {
      PrintLine(stderr, NoAnalysisText(state.SolveState));
    }
    return kExitNoResult;
  }
  if (!message_text.empty()) PrintLine(stderr, message_text);

  const SensitivityReport report = AnalyseSensitivity(store, state);
  // Having an optimum is not enough: the analysis can still end without a usable report, and then
  // nothing is printed to stdout.
  if (report.Status != AnalysisStatus::kDone) {
    PrintLine(stderr, "数值误差过大，无法得到可靠的解");
    return kExitNoResult;
  }
  if (csv) {
    PrintText(stdout, RangesCsv(report));
  } else {
    for (const std::string& line : RangesLines(report, UserNumberFormat())) {
      PrintLine(stdout, line);
    }
  }
  if (std::fflush(stdout) != 0) return kExitFailed;
  // Sent to stderr after the flush, so the note follows the tables on a terminal and never becomes
  // part of a redirected CSV.
  if (report.Degenerate) PrintLine(stderr, DegenerateNote());
  return kExitOk;
}

}  // namespace tarnel
