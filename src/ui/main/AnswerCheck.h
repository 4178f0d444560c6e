// The exact check of the optimum the report shows, on a thread of its own:
// CheckAnswer (core/explain/VerifyOptimum.h) on a copy of the model and the
// solver state. Finished arrives on the GUI thread, unless the check was
// cancelled or a newer one started meanwhile. The GUI thread never waits for
// the check, except for the moment a cancelled one takes to stop (it polls
// between pivots) when a new one starts or the window goes away.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <thread>

#include "core/explain/VerifyOptimum.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"

namespace tarnel {

class AnswerCheck : public QObject {
  Q_OBJECT

 public:
  explicit AnswerCheck(QObject* parent = nullptr);
  ~AnswerCheck() override;
  AnswerCheck(const AnswerCheck&) = delete;
  AnswerCheck& operator=(const AnswerCheck&) = delete;

  // Checks a copy of the answer; a running check is cancelled first.
  void Start(const ModelStore& store, const SolverState& state);
  // Stops a running check; its result is dropped. True when one was running.
  bool Cancel();
  [[nodiscard]] bool Running() const { return running_; }

 signals:
  // The check's result; when answer.Replaced, store and state hold the
  // exact path's answer to take over.
  void Finished(const CheckedAnswer& answer, const ModelStore& store, const SolverState& state);

 private:
  void Join();

  std::thread worker_;
  std::shared_ptr<SolveProgress> progress_;
  uint64_t generation_ = 0;
  bool running_ = false;
};

}  // namespace tarnel
