// What one running solve carries besides the model store and the solver
// state: the progress link and whether rounding has made the result suspect.
#pragma once

#include "core/model/ModelStore.h"
#include "core/solver/ColumnWorkers.h"
#include "core/solver/Solve.h"
#include "core/solver/SolveObserver.h"
#include "core/solver/SolverState.h"

namespace tarnel {

struct SolveContext {
  ModelStore& Store;
  SolverState& State;
  SolveProgress* Progress = nullptr;
  StopToken Cancel;  // the progress link's stop request
  SolveEngine Engine = SolveEngine::kFast;
  ColumnWorkers* Workers = nullptr;          // helper thread for big passes, if any
  UpdateKernel Kernel = UpdateKernel::kX87;  // of the fast engine; never kMeasured here
  SolveObserver* Observer = nullptr;         // watches every tableau, if any (step view)
  // Set when a pivot used an element that is only rounding residue compared
  // with its column, or left a basic value clearly below zero; the result is
  // not reported. With SolveStop::kAtEnd the solve goes on to the end of its
  // rules, with kAtFirstDoubt it stops there.
  bool Unreliable = false;
  SolveStop Stop = SolveStop::kAtEnd;
};

// Ends a solve early; caught by Solve, which turns it into the "not solved"
// outcome with the message.
struct SolveAbort {
  SolveMessage Why;
};

}  // namespace tarnel
