// The window "原因分析": why the current model has no feasible solution or
// an unbounded objective, as the core's exact explanation writes it. Not
// modal; it follows the main window's model (Refresh on ReportShown) and
// closes when the outcome has nothing to explain. The exact computation runs
// off the GUI thread, so a big model does not freeze the program; a new
// model or closing the window cancels it and returns at once.
//
// Components: ExplainText (the read-only text), CopyButton ("复制", copies
// the whole text), CloseButton ("关闭").
#pragma once

#include <functional>

#include "ui/AppState.h"
#include "ui/shared/TextReportWindow.h"

namespace tarnel {

class BackgroundWork;

class ExplainWindow : public TextReportWindow {
  Q_OBJECT

 public:
  ExplainWindow(const AppState& app, QWidget* parent = nullptr);

  // True when the outcome of the model the report shows is one the window
  // explains.
  [[nodiscard]] static bool CanExplain(const AppState& app);

  // Starts the explanation of the current model, or closes the window when
  // its outcome has nothing to explain.
  void Refresh();

  // True while an explanation is computed.
  [[nodiscard]] bool Working() const;

  // Tests: called on the worker before each explanation (a slow one).
  void SetWorkPause(std::function<void()> pause) { pause_ = std::move(pause); }

 private:
  const AppState& app_;
  BackgroundWork* work_ = nullptr;
  std::function<void()> pause_;
};

}  // namespace tarnel
