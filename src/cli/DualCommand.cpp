/*
 * Solves the model and derives its dual from the same store, then prints the dual problem followed
 * by its solution. The solution is worked out from the basis the solve left in the state, so the
 * solve has to run before SolveDualFromBasis, with the store unchanged between them. Saving the
 * dual comes last and depends on the printed output having gone through.
 */
#include "cli/DualCommand.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/ModelInput.h"
#include "core/duality/DualModel.h"
#include "core/duality/DualSolution.h"
#include "core/duality/DualText.h"
#include "core/files/ModelFile.h"
#include "core/interchange/ModelKind.h"
#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"

namespace tarnel {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct DualArguments {
  std::string ModelPath;
  std::optional<std::string> OutPath;
};

// Takes the words in any order: "-o d.lpd m.lp" and "m.lp -o d.lpd" give the same result. The word
// after "-o" is taken as it stands, even if it starts with "-". A second "-o", one with no word
// after it, or a second model name falls through to the refusal.
std::optional<DualArguments> ParseDualArguments(std::span<const std::string_view> args) {
  DualArguments parsed;
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "-o" && !parsed.OutPath && k + 1 < args.size()) {
      parsed.OutPath = std::string(args[++k]);
    } else if (!args[k].empty() && args[k][0] != '-' && parsed.ModelPath.empty()) {
      parsed.ModelPath = std::string(args[k]);
    } else {
      return std::nullopt;
    }
  }
  if (parsed.ModelPath.empty()) return std::nullopt;
  return parsed;
}

}  // namespace

int RunDualCommand(std::span<const std::string_view> args, const SolveSettings& settings) {
  const std::optional<DualArguments> parsed = ParseDualArguments(args);
  if (!parsed) return kExitUsage;

  ModelStore store;
  SolverState state;
  if (!LoadModelForCommand(parsed->ModelPath, store, state)) return kExitFailed;
  // An integer model's dual is that of its LP relaxation.
  const bool integer = HasIntegerVariables(store);
  // The relaxation replaces the store before the solve, so the solve, the dual and the texts all
  // work on the same model.
  if (integer) store = LpRelaxation(store);
  // The dual of the model as the report shows it after the solve.
  const std::string_view message = SolveMessageText(SolveForCommand(store, state, settings));
  if (!message.empty()) PrintLine(stderr, message);

  if (integer) PrintLine(stdout, RelaxationNote());
  const DualProblem dual = BuildDual(store);
  for (const std::string& line : DualModelLines(dual, UserNumberFormat())) {
    PrintLine(stdout, line);
  }
  const DualSolution solution = SolveDualFromBasis(store, state);
  for (const std::string& line : DualOutcomeLines(store, state.SolveState, &solution)) {
    PrintLine(stdout, line);
  }
  // Output is buffered, so a full disk or closed pipe may show only at this flush; on failure the
  // command ends before the dual file is written.
  if (std::fflush(stdout) != 0) return kExitFailed;

  if (parsed->OutPath) {
    const ModelStore saved = DualModelStore(dual);
    std::string out_path = *parsed->OutPath;
    const FileResult written = WriteModelFile(out_path, saved, UnsolvedOutcome(saved));
    if (!written) {
      PrintFileFailure("文件保存失败", out_path, written.Reason());
      return kExitFailed;
    }
    // The note is printed only once the file exists, and an empty one means there is nothing to
    // tell.
    const std::string note = DualFileNote(dual);
    if (!note.empty()) PrintLine(stderr, note);
  }
  return kExitOk;
}

}  // namespace tarnel
