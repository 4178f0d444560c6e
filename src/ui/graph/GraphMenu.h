// The item "图解法" of the analysis menu and the graph window it opens.
#pragma once

#include "ui/AppState.h"
#include "ui/platform/dialogs/Dialogs.h"

class QAction;
class QMenu;

namespace tarnel {

class TForm1;

// Adds the item (objectName "GraphItem") to menu. It is enabled while the
// report shows a model with exactly two variables, and says why otherwise.
// Whenever the form shows another model, an open graph window draws it, or
// closes when it has no picture.
QAction* AddGraphItem(TForm1& form, QMenu& menu, AppState& app, Dialogs& dialogs);

}  // namespace tarnel
