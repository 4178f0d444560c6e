#include "ui/main/AnswerCheck.h"

#include <QMetaObject>
#include <utility>

namespace tarnel {

AnswerCheck::AnswerCheck(QObject* parent) : QObject(parent) {}

AnswerCheck::~AnswerCheck() {
  Cancel();
  Join();
}

void AnswerCheck::Join() {
  if (worker_.joinable()) worker_.join();
}

bool AnswerCheck::Cancel() {
  const bool was_running = running_;
  ++generation_;
  running_ = false;
  if (progress_) progress_->CancelRequested.store(true, std::memory_order_relaxed);
  return was_running;
}

void AnswerCheck::Start(const ModelStore& store, const SolverState& state) {
  Cancel();
  Join();
  auto job_store = std::make_shared<ModelStore>(store);
  auto job_state = std::make_shared<SolverState>(state);
  progress_ = std::make_shared<SolveProgress>();
  running_ = true;
  const uint64_t generation = generation_;
  worker_ = std::thread([this, generation, job_store, job_state, progress = progress_] {
    auto answer =
        std::make_shared<CheckedAnswer>(CheckAnswer(*job_store, *job_state, progress.get()));
    // Delivered on the GUI thread; dropped there when a newer check started
    // or this one was cancelled (the destructor joins before this object
    // goes, and a queued call to a deleted object is discarded).
    QMetaObject::invokeMethod(
        this,
        [this, generation, answer, job_store, job_state] {
          if (generation != generation_) return;
          running_ = false;
          emit Finished(*answer, *job_store, *job_state);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace tarnel
