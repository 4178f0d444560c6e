#include "ui/shared/SolveRunner.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "core/exact/ExactFallback.h"
#include "core/explain/OptimalFace.h"
#include "core/integer/IntegerSolve.h"
#include "ui/shared/SolveProgressDialog.h"

namespace tarnel {
namespace {

// How long a solve runs before the progress dialog appears.
constexpr auto kQuietTime = std::chrono::milliseconds(500);

}  // namespace

SolveMessage RunSolveWithProgress(ModelStore& store, SolverState& state, QWidget* owner,
                                  const NumberFormat& format) {
  SolveProgress progress;
  std::atomic<bool> finished{false};
  SolveMessage message = SolveMessage::kNone;
  const bool is_min = IsMinimise(store);
  const bool integer = HasIntegerVariables(store);

  const auto started = std::chrono::steady_clock::now();
  std::thread worker([&] {
    // No time limit on the exact LP solver here: the dialog shows that it
    // runs and for how long, and its Cancel stops it.
    ExactHelperOptions helper;
    helper.TimeLimit = kNoHelperTimeLimit;
    message = SolveModel(store, state, &progress, {}, helper);
    // "Many optima" only when the optimal face holds a second point.
    if (!HasIntegerVariables(store)) {
      (void)SettleManyOptima(store, state, progress.Stop());
      if (progress.Stop().StopRequested()) message = SolveMessage::kCancelled;
    }
    // An integer search that Cancel ended keeps its "stopped" outcome.
    finished.store(true, std::memory_order_release);
  });

  // A short solve is waited for without processing events, so no input
  // reaches any window meanwhile, exactly as if it ran on this thread.
  const auto deadline = started + kQuietTime;
  while (!finished.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!finished.load(std::memory_order_acquire)) {
    SolveProgressDialog dialog(progress, finished, is_min, format, started, owner, integer);
    dialog.exec();
  }
  worker.join();
  return message;
}

}  // namespace tarnel
