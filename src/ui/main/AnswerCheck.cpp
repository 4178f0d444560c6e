/*
 * Runs CheckAnswer on a worker and reports the verdict by a signal. Start copies model and state
 * into the job, and the copies the check worked on travel back with the answer to Finished.
 */
#include "ui/main/AnswerCheck.h"

#include <optional>
#include <utility>

#include "ui/shared/BackgroundWork.h"

namespace tarnel {
namespace {

// What the worker hands back: the verdict and the copies it was made on.
struct CheckResult {
  CheckedAnswer Answer;
  ModelStore Store;
  SolverState State;
};

}  // namespace

AnswerCheck::AnswerCheck(QObject* parent) : QObject(parent), work_(new BackgroundWork(this)) {}

bool AnswerCheck::Running() const { return work_->Running(); }

bool AnswerCheck::Cancel() {
  // Asked before cancelling, because afterwards the work may no longer count as running.
  const bool was_running = work_->Running();
  work_->Cancel();
  return was_running;
}

void AnswerCheck::Start(const ModelStore& store, const SolverState& state) {
  work_->Start<CheckResult>(
      [store, state](SolveProgress& progress) -> std::optional<CheckResult> {
        // The captured copies are const inside this lambda, so the check gets its own changeable
        // ones.
        ModelStore job_store = store;
        SolverState job_state = state;
        CheckedAnswer answer = CheckAnswer(job_store, job_state, &progress);
        return CheckResult{std::move(answer), std::move(job_store), std::move(job_state)};
      },
      [this](CheckResult&& result) { emit Finished(result.Answer, result.Store, result.State); });
}

}  // namespace tarnel
