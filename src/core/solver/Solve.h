// Entry point of the solver: the two-phase simplex method on a dense tableau.
//
// Solve reads the model store, rewrites rows with a negative right-hand side
// in place, builds the standard form and leaves the outcome in the solver
// state (SolveState, ObjValue, IsMin, AnyNonNeg, AnyFree) and in
// store.Solution. The caller sets every Solution entry to 0.0 first.
//
// Arithmetic: every product with the add/subtract that follows it, every
// division and every step of a running sum is evaluated in long double
// (64-bit significand) and rounded to double when stored. No tolerance
// decides a pivot. The result is deterministic to the last bit.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>

#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"
#include "core/solver/StopToken.h"

namespace tarnel {

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the solver needs the 80-bit extended format (64-bit significand)");

// What a solve has to tell the user besides its outcome.
enum class SolveMessage {
  kNone,
  kSinglePoint,        // "可行域可能只含一个点": no more columns than rows
  kTooManyIterations,  // "迭代次数过多，求解已停止": pivot cap reached
  kNumericOverflow,    // "数值超出范围，无法求解": floating-point fault
  kUnreliable,  // "数值误差过大，无法得到可靠的解": rounding made the result meaningless
  kCancelled,  // the user stopped the solve; no text
  // "...精确的有理数算术...": the outcome was computed exactly after the
  // floating-point rules gave up (see core/exact/ExactFallback.h)
  kExactAnswer,
  // "最优解的数值超出双精度数能准确表示的范围，无法可靠地显示": exact
  // arithmetic found an optimum, but the nearest doubles to it are a point
  // that is not optimal or not feasible (core/exact/RoundedAnswer.h); the
  // outcome is "not solved"
  kNotRepresentable,
  // "精确求解已达到时间限制，已停止，未得到结果": the exact solve was stopped
  // at its time limit before it answered; the outcome is "not solved"
  kExactTimedOut,
};

// The message text (UTF-8), empty for kNone and kCancelled.
[[nodiscard]] std::string_view SolveMessageText(SolveMessage message);

// True for the message shown in a "提示" message box; the other messages use
// the simple message dialog with the application's title as caption.
[[nodiscard]] bool SolveMessageUsesPromptBox(SolveMessage message);

// Optional link between a running solve and another thread: progress figures
// it publishes and a request to stop. All fields may be read at any time.
struct SolveProgress {
  std::atomic<int32_t> Phase{0};       // 1 or 2 while two phases run, 0 for a single phase
  std::atomic<int32_t> Pivots{0};      // PivotCount so far
  std::atomic<double> Objective{0.0};  // objective of the current basis (maximisation form)
  std::atomic<bool> CancelRequested{false};
  std::atomic<bool> Exact{false};  // the exact rational solve has taken over
  // The integer search (IntegerSolve.h): Pivots counts nodes, Objective is
  // the best integer point's once HasIncumbent is set, and Bound a proved
  // bound on every integer point's objective (maximisation form; NaN until
  // the relaxation has been solved).
  std::atomic<bool> HasIncumbent{false};
  std::atomic<double> Bound{std::numeric_limits<double>::quiet_NaN()};

  // CancelRequested as the stop token every long computation polls.
  [[nodiscard]] StopToken Stop() const { return StopToken(&CancelRequested); }
};

// The stop request of an optional progress link (never stopped without one).
[[nodiscard]] inline StopToken StopOf(const SolveProgress* progress) {
  return progress != nullptr ? progress->Stop() : StopToken();
}

// How the heavy passes are computed. Both give the same bits; the reference
// is the plain form of the rules, kept as the yardstick for the fast one.
// kFast shares big passes with a helper thread when the machine has a second
// core and updates columns with the faster kernel of this processor;
// kFastTwoThreads shares every pass, even when the helper lags (for tests of
// the shared passes);
// kFastScalar is the fast form on one thread with the x87 kernel, as on
// processors that lack AVX-512.
enum class SolveEngine { kFast, kFastSingleThread, kFastTwoThreads, kFastScalar, kReference };

// The column update of the fast engine (UpdateKernel.h): both kernels give
// the same bits. kMeasured takes the one that is faster on this processor.
enum class UpdateKernel { kMeasured, kX87, kWide };

// Counts of a solve's passes shared with the helper thread, for tests and
// benchmarks; every field may be read while the solve runs.
struct SharedPassStats {
  std::atomic<int64_t> Passes{0};        // passes offered to the helper
  std::atomic<int64_t> SoloPasses{0};    // passes kept on the solving thread (helper lagging)
  std::atomic<int64_t> HelperGroups{0};  // column groups the helper updated
  std::atomic<int64_t> StolenGroups{0};  // groups of the helper's share taken by the solving thread
  std::atomic<bool> Finished{false};     // the helper has been told to stop
};

// Settings of the fast engine that tests and benchmarks choose; the defaults
// are what the program uses.
struct EngineTuning {
  UpdateKernel Kernel = UpdateKernel::kMeasured;
  // Called on the helper thread before it takes each group of columns (tests:
  // a helper that stalls, so that the solving thread must take its share).
  std::function<void()> HelperPause;
  SharedPassStats* Stats = nullptr;  // filled when set
};

class SolveObserver;

// How far a solve goes once the rounding guard has marked one of its pivots
// (an element that is only rounding residue against its column, or a basic
// value driven below zero). From that pivot on the solve can only end "not
// solved": going on decides nothing but the refusal message, which is that
// of whatever ends it (the guard, the pivot cap or an overflow), and can
// take up to the whole pivot cap.
enum class SolveStop {
  kAtEnd,         // run the rules to their end, as the step view and the referees need
  kAtFirstDoubt,  // stop before the marked pivot (or right after the pivot
                  // that drove a value below zero) with kUnreliable and
                  // SolverState::StoppedAtDoubt set
};

// How a solve runs; the defaults are the plain solve of the program.
struct SolveOptions {
  SolveProgress* Progress = nullptr;  // figures for another thread, and its stop request
  SolveEngine Engine = SolveEngine::kFast;
  SolveObserver* Observer = nullptr;   // sees every tableau (SolveObserver.h), changes nothing
  EngineTuning Tuning{};               // the fast engine's settings for tests and benchmarks
  SolveStop Stop = SolveStop::kAtEnd;  // changes nothing in a solve the guard never marks
};

// Solves the model in the store. Returns the message to show (kNone when
// there is none). A cancelled solve returns kCancelled and leaves the store
// and the state partly updated: the caller restores what it saved.
[[nodiscard]] SolveMessage Solve(ModelStore& store, SolverState& state,
                                 const SolveOptions& options = {});

}  // namespace tarnel
