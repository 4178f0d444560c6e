// The observer that fills a StepRecord while the engine solves.
#pragma once

#include "core/solver/SolveObserver.h"
#include "core/steps/StepRecord.h"

namespace tarnel {

class StepRecorder : public SolveObserver {
 public:
  explicit StepRecorder(StepRecord& record) : record_(record) {}

  void Observe(const SolverState& state, const SolveEvent& event) override;

 private:
  void Record(const SolverState& state, const SolveEvent& event);
  void AddStep(const SolverState& state, const SolveEvent& event, StepKind kind);

  StepRecord& record_;
  int32_t phase_ = 0;
  bool phase_start_ = false;
  bool seen_start_ = false;
};

}  // namespace tarnel
