// Runs a solve on a worker thread so that a long one can be followed and
// stopped. A solve that ends within half a second shows nothing; a longer
// one shows a modal progress dialog (phase, pivots so far, current
// objective) whose Cancel button, Esc key or close box stop the solve.
// Either way the caller's windows take no input until the solve is over.
// Where rounding defeats the floating-point rules the exact solve takes over
// (ExactFallback.h) with no time limit; the dialog says so and shows how long
// the solve has run, and its Cancel stops the exact solve too. A model with
// integer or binary variables is solved by the exact branch and bound
// (IntegerSolve.h): the dialog's count is then the node count, and Cancel
// ends the search with the "stopped" outcome, which is kept and shown (the
// message is kNone, not kCancelled).
#pragma once

#include <QWidget>

#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"
#include "core/text/NumberText.h"

namespace tarnel {

// Solves store in state on a worker thread. Returns the solve's message;
// kCancelled when the user stopped it (store and state are then partly
// updated: the caller restores what it saved).
SolveMessage RunSolveWithProgress(ModelStore& store, SolverState& state, QWidget* owner,
                                  const NumberFormat& format);

}  // namespace tarnel
