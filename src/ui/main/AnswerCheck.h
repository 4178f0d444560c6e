// The exact check of the optimum the report shows, off the GUI thread
// (BackgroundWork): CheckAnswer (core/explain/VerifyOptimum.h) on a copy of
// the model and the solver state. Finished arrives on the GUI thread, unless
// the check was cancelled or a newer one started meanwhile. The GUI thread
// never waits for the check: a cancelled one stops on its own (it polls
// between pivots) and its result is dropped.
#pragma once

#include <QObject>

#include "core/explain/VerifyOptimum.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"

namespace tarnel {

class BackgroundWork;

class AnswerCheck : public QObject {
  Q_OBJECT

 public:
  explicit AnswerCheck(QObject* parent = nullptr);
  AnswerCheck(const AnswerCheck&) = delete;
  AnswerCheck& operator=(const AnswerCheck&) = delete;

  // Checks a copy of the answer; a running check is cancelled first.
  void Start(const ModelStore& store, const SolverState& state);
  // Stops a running check; its result is dropped. True when one was running.
  bool Cancel();
  [[nodiscard]] bool Running() const;

 signals:
  // The check's result; when answer.Replaced, store and state hold the
  // exact path's answer to take over.
  void Finished(const CheckedAnswer& answer, const ModelStore& store, const SolverState& state);

 private:
  BackgroundWork* work_ = nullptr;
};

}  // namespace tarnel
