// The window "对偶问题": the dual of the model the report shows, written as
// the report writes a model, and what the outcome says of it: for an optimum
// the dual optimum with complementary slackness row by row in exact
// fractions (computed off the GUI thread from the final basis of a solve of
// a copy of the model; the GUI thread never waits for it), for an infeasible
// or unbounded model what follows for the dual. For an integer model it is
// the dual of the LP relaxation (solved on the worker). Not modal; it follows the
// main window's model (Refresh on ReportShown). Esc closes it.
//
// Components: DualText (the read-only text), CopyButton ("复制", copies the
// whole text), CloseButton ("关闭").
#pragma once

#include "ui/AppState.h"
#include "ui/shared/TextReportWindow.h"

namespace tarnel {

class BackgroundWork;

class DualWindow : public TextReportWindow {
  Q_OBJECT

 public:
  DualWindow(const AppState& app, QWidget* parent = nullptr);

  // Shows the dual of the current model and starts the computation of its
  // optimum; an earlier computation still running is cancelled.
  void Refresh();

 private:
  const AppState& app_;
  BackgroundWork* work_ = nullptr;
};

}  // namespace tarnel
