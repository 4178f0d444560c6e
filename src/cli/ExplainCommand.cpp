/*
 * Solves the model and sends the outcome down one of two paths. An optimum is examined through its
 * optimal face, using the store and the final basis in the state; other outcomes go to
 * ExplainOutcome, which reaches its own verdict on the model. The requested answer goes to stdout,
 * while solver messages and the reasons for having no answer go to stderr, so a script can read
 * stdout alone.
 */
#include "cli/ExplainCommand.h"

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/ModelInput.h"
#include "core/exact/ExactFallback.h"
#include "core/explain/Explain.h"
#include "core/explain/ExplainText.h"
#include "core/explain/OptimalFace.h"
#include "core/explain/OptimumText.h"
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
constexpr int kExitNoSuchResult = 3;

// An optimum: unique, or a second optimal point or ray, proved from the
// final basis.
int ExplainOptimum(const ModelStore& store, const SolverState& state, bool certificate,
                   const NumberFormat& format) {
  const FaceVerdict verdict = DecideOptimalFace(store, state);
  // An undecided face still has lines that say so, but they go to stderr with exit code 3, with or
  // without --certificate.
  if (verdict.Kind == FaceKind::kUndecided) {
    for (const std::string& line : OptimumLines(verdict, format)) PrintLine(stderr, line);
    return kExitNoSuchResult;
  }
  // The certificate lines take no number format, so the user's decimal symbol plays no part in
  // them.
  const std::vector<std::string> lines =
      certificate ? OptimumCertificateLines(verdict) : OptimumLines(verdict, format);
  for (const std::string& line : lines) PrintLine(stdout, line);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace

int RunExplainCommand(std::span<const std::string_view> args, const SolveSettings& settings) {
  bool certificate = false;
  const CommandFlag flags[] = {{"--certificate", &certificate}};
  const std::optional<std::string> path = ParseModelArguments(args, flags);
  if (!path) return kExitUsage;

  ModelStore store;
  SolverState state;
  if (!LoadModelForCommand(*path, store, state)) return kExitFailed;
  // Refused before the solve, which for such a model would be a branch and bound whose result is
  // not explained here.
  if (HasIntegerVariables(store)) {
    PrintLine(stderr, kIntegerNotExplained);
    return kExitNoSuchResult;
  }
  const std::string_view message = SolveMessageText(SolveForCommand(store, state, settings));
  if (!message.empty()) PrintLine(stderr, message);

  const SolveOutcome outcome = OutcomeOf(state);
  const NumberFormat format = UserNumberFormat();
  if (IsOptimum(outcome.SolveState)) return ExplainOptimum(store, state, certificate, format);
  const Explanation explanation = ExplainOutcome(store, outcome.SolveState);
  // This test comes before the certificate branch, so both output forms below can count on an
  // explanation being there.
  if (explanation.Verdict == ExplainVerdict::kNoSuchOutcome) {
    PrintLine(stderr, kNothingToExplain);
    return kExitNoSuchResult;
  }
  if (certificate) {
    // The certificate answers the question the outcome asks; when exact
    // arithmetic answers differently there is none to print.
    const bool matches =
        (outcome.SolveState == kInfeasible && explanation.Verdict == ExplainVerdict::kInfeasible) ||
        (outcome.SolveState == kUnbounded && explanation.Verdict == ExplainVerdict::kUnbounded);
    // If the solver said unbounded but the exact verdict is infeasible, a certificate would prove
    // something other than the reported outcome. The full explanation then goes to stderr and
    // stdout stays empty.
    if (!matches) {
      for (const std::string& line : ExplanationLines(store, outcome, explanation, format)) {
        PrintLine(stderr, line);
      }
      return kExitNoSuchResult;
    }
    for (const std::string& line : CertificateLines(explanation)) PrintLine(stdout, line);
  } else {
    for (const std::string& line : ExplanationLines(store, outcome, explanation, format)) {
      PrintLine(stdout, line);
    }
  }
  // Writes to stdout are buffered and their results are not looked at one by one; a failed flush
  // turns into exit code 1.
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace tarnel
