// Everything the desktop program keeps for its whole run: the model store,
// the solver state, the project flags and the number format. Owned by main()
// and passed by reference to the windows; there are no globals.
#pragma once

#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"
#include "core/text/NumberText.h"

namespace tarnel {

struct ProjectFlags {
  bool ModelChanged = false;    // the model differs from what was last saved or opened
  bool HaveModel = false;       // a model exists (computed or opened)
  bool WizardAccepted = false;  // the wizard run that just ended closed through Compute
  bool Untitled = false;        // made by New and not saved since
  // Untitled because the model came from an import: an imported model is
  // new and unsaved until it is saved, or dropped for a model file opened
  // (which, unlike a model made by New, ends the untitled state).
  bool Imported = false;
};

struct AppState {
  ModelStore Store;
  SolverState Solver;
  ProjectFlags Flags;
  NumberFormat Format;  // decimal separator of the user's locale
};

}  // namespace tarnel
