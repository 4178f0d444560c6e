#include "ui/wizard/SolveRunner.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "core/integer/IntegerSolve.h"
#include "ui/wizard/SolveProgressDialog.h"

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
  const bool is_min = store.OptType == 1;

  std::thread worker([&] {
    message = SolveModel(store, state, &progress);
    finished.store(true, std::memory_order_release);
  });

  // A short solve is waited for without processing events, so no input
  // reaches any window meanwhile, exactly as if it ran on this thread.
  const auto deadline = std::chrono::steady_clock::now() + kQuietTime;
  while (!finished.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!finished.load(std::memory_order_acquire)) {
    SolveProgressDialog dialog(progress, finished, is_min, format, owner);
    dialog.exec();
  }
  worker.join();
  return message;
}

}  // namespace tarnel
