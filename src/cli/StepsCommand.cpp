/*
 * Records the steps of a solve and prints them as pivots, fractions or decimals. With --dual the
 * record comes from RecordDualSteps together with its exact values; otherwise it comes from
 * RecordAnswerSteps, and exact values are replayed from it when fractions are asked for.
 * SolverState is filled by the load but not used afterwards, since the recorders work from the
 * store.
 */
#include "cli/StepsCommand.h"

#include <clocale>
#include <cstdio>
#include <string>

#include "cli/ModelInput.h"
#include "core/files/ModelFile.h"
#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"
#include "core/steps/DualSteps.h"
#include "core/steps/ExactReplay.h"
#include "core/steps/StepExport.h"
#include "core/steps/StepSolve.h"
#include "core/text/NumberText.h"

namespace tarnel {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoResult = 3;

// Adds no line end: the step texts are written as they come, and callers with a single message
// append "\n" themselves.
void Print(std::FILE* stream, std::string_view text) {
  if (stream != stdout) std::fflush(stdout);  // a note never lands inside the steps
  std::fwrite(text.data(), 1, text.size(), stream);
}

NumberFormat UserFormat() {
  // A program starts in the "C" locale, whose decimal point is ".", so localeconv can give the
  // user's symbol only after this call.
  std::setlocale(LC_ALL, "");
  NumberFormat format;
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '\0') format.DecimalSeparator = point;
  return format;
}

}  // namespace

int RunStepsCommand(std::span<const std::string_view> args, const SolveSettings& /*settings*/) {
  bool fractions = false;
  bool pivots = false;
  bool dual = false;
  const CommandFlag flags[] = {
      {"--fractions", &fractions}, {"--pivots", &pivots}, {"--dual", &dual}};
  const std::optional<std::string> path = ParseModelArguments(args, flags);
  if (!path) return kExitUsage;

  ModelStore store;
  SolverState state;
  if (!LoadModelForCommand(*path, store, state)) return kExitFailed;
  // Checked before any recording, so a model too large for the step view costs no solve.
  if (!FitsStepView(TableauSizeOf(store))) {
    Print(stderr, std::string(TooLargeText()) + "\n");
    return kExitNoResult;
  }
  if (dual) {
    // Stays empty both for a model with integer variables, which is never tried, and when
    // RecordDualSteps gives nothing; the two cases share one refusal.
    std::optional<DualSequence> sequence;
    if (!HasIntegerVariables(store)) sequence = RecordDualSteps(store);
    if (!sequence) {
      Print(stderr, std::string(DualStartRefusedText()) + "\n");
      return kExitNoResult;
    }
    // --pivots wins over --fractions when both are given, here and in the branch without --dual.
    if (pivots) {
      Print(stdout, PivotListText(sequence->Record));
    } else {
      Print(stdout,
            PlainStepsText(sequence->Record, &sequence->Exact,
                           fractions ? NumberMode::kFraction : NumberMode::kDecimal, UserFormat()));
    }
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
  }
  const StepRecord record = RecordAnswerSteps(store);
  const std::string_view message = SolveMessageText(record.Message);
  if (pivots) {
    Print(stdout, PivotListText(record));
    // The pivot list is followed by the solver's message on stderr; the other two branches hand
    // the whole record to PlainStepsText instead.
    if (!message.empty()) Print(stderr, std::string(message) + "\n");
  } else if (fractions) {
    // The replay is needed for fractions only; the decimal branch passes nullptr and prints from
    // the record itself.
    const ExactReplay replay = ReplayExact(record);
    Print(stdout, PlainStepsText(record, &replay, NumberMode::kFraction, UserFormat()));
  } else {
    Print(stdout, PlainStepsText(record, nullptr, NumberMode::kDecimal, UserFormat()));
  }
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace tarnel
