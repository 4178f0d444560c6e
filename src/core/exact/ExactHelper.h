// The exact LP solver as a second tier: where the exact rules run out of
// budget, the model goes to tarnel-exact (QSopt_ex, in a process of its own)
// and its exact answer is turned into the outcome the rules would report:
// the class, the exact objective and solution, and "unique" or "many" by the
// same test as the exact rules (ExactOptimumKind) on its exact reduced costs.
//
// The helper is started with posix_spawn (no shell, no PATH lookup) from an
// absolute path: the one given, else beside the running program, else
// ../libexec/tarnel beside it, else the installed location. It gets the
// program on stdin and answers on stdout; it is killed (SIGKILL, and reaped)
// when its time runs out or the user cancels. Any failure leaves no answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/exact/ExactProtocol.h"
#include "core/exact/ExactSolve.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"

namespace tarnel {

// Time given to the helper by default: 10 s, and 60 s for models of more
// than 500 rows.
inline constexpr std::chrono::milliseconds kHelperTimeLimit{10000};
inline constexpr std::chrono::milliseconds kHelperTimeLimitBig{60000};
inline constexpr int32_t kHelperBigRows = 500;
// A time limit that never runs out: the helper runs until it answers or the
// user cancels (the desktop program, which shows its progress).
inline constexpr std::chrono::milliseconds kNoHelperTimeLimit = std::chrono::milliseconds::max();
// The longest the helper itself ever runs (its own alarm, which backs ours
// up should this process die first): a day.
inline constexpr std::chrono::seconds kHelperBackstop{86400};

struct ExactHelperOptions {
  bool Enabled = true;
  std::string Path;  // empty: found as described above
  // 0: by the model's size; kNoHelperTimeLimit: none (at most the backstop).
  std::chrono::milliseconds TimeLimit{0};
  // Hand the floating-point basis over as the starting basis. Off: measured,
  // it slows QSopt_ex down. Refused textbook models: median 148 ms with it,
  // 43 ms without (60 models); degenerate 250 x 1000 models: 2.7 / 1.1 /
  // 40.4 s with it, 3.3 / 1.1 / 5.6 s without. A refusal's basis is often
  // singular in exact arithmetic (a pivot on a residue of 0), and QSopt_ex
  // repairs it before it can start.
  bool StartingBasis = false;
};

enum class HelperStatus {
  kAnswered,   // the helper exited normally with an answer that reads
  kMissing,    // no helper program found
  kFailed,     // it could not start, crashed, exited non-zero or answered malformed
  kTimedOut,   // killed at its time limit
  kCancelled,  // killed at the user's cancel
};

struct HelperRun {
  HelperStatus Status = HelperStatus::kFailed;
  std::string Output;  // what it wrote to stdout (kAnswered)
};

// The helper's absolute path, or empty when none is found.
[[nodiscard]] std::string FindExactHelper(const ExactHelperOptions& options);

// Runs the program at path (absolute) with input on its stdin, for at most
// limit (kNoHelperTimeLimit: until it ends, at most kHelperBackstop);
// a stop request kills it (kCancelled). Its stdout is kept
// (at most kExactLpMaxBytes), its stderr dropped. Never leaves a zombie or
// an open descriptor behind.
[[nodiscard]] HelperRun RunHelperProgram(const std::string& path, const std::string& input,
                                         std::chrono::milliseconds limit, StopToken stop = {});

// The model in store (as a solve left it: rows rewritten) as the helper's
// program, with the basis of float_state as the starting basis when it is
// one of the model's standard form (float_state may be null).
[[nodiscard]] ExactLpProgram HelperProgram(const ModelStore& store, const SolverState* float_state);

// Turns the helper's answer into a finished ExactResult as ExactSolve gives
// it: SolveState, ObjValue (maximisation form), Solution, Sigma and the basis
// in the standard form's columns (Tableau without entries), Start. An
// optimum is checked in rationals first (every row and sign holds, the
// objective is c.x); false, with result unspecified, when the answer is
// "failed" or fails that check.
[[nodiscard]] bool HelperResult(const ModelStore& store, const ExactLpAnswer& answer,
                                ExactResult& result);

struct HelperOutcome {
  HelperStatus Run = HelperStatus::kFailed;
  bool Answered = false;  // Result holds a finished exact result
  ExactResult Result;
};

// The whole second tier on the model in store.
[[nodiscard]] HelperOutcome ExactSolveWithHelper(const ModelStore& store,
                                                 const SolverState* float_state,
                                                 const ExactHelperOptions& options,
                                                 SolveProgress* progress = nullptr);

}  // namespace tarnel
