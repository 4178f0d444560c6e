// The window "对偶问题": the dual of the model the report shows, written as
// the report writes a model, and what the outcome says of it: for an optimum
// the dual optimum with complementary slackness row by row in exact
// fractions (computed on a worker thread from the final basis of a solve of
// a copy of the model; the GUI thread never waits for it), for an infeasible
// or unbounded model what follows for the dual. For an integer model it is
// the dual of the LP relaxation (solved on the worker). Not modal; it follows the
// main window's model (Refresh on ReportShown). Esc closes it.
//
// Components: DualText (the read-only text), CopyButton ("复制", copies the
// whole text), CloseButton ("关闭").
#pragma once

#include <QWidget>
#include <memory>

#include "ui/AppState.h"

class QPlainTextEdit;
class QPushButton;

namespace tarnel {

struct SolveProgress;

class DualWindow : public QWidget {
  Q_OBJECT

 public:
  DualWindow(const AppState& app, QWidget* parent = nullptr);
  ~DualWindow() override;

  // Shows the dual of the current model and starts the computation of its
  // optimum; an earlier computation still running is cancelled.
  void Refresh();

  // The text shown, as "复制" copies it.
  [[nodiscard]] QString Text() const;

 signals:
  // The whole text for the current model is on screen.
  void Finished();

 private:
  void Cancel();
  void CopyText();

  const AppState& app_;
  QPlainTextEdit* text_ = nullptr;
  QPushButton* copy_ = nullptr;
  std::shared_ptr<SolveProgress> running_;  // the computation under way, for its cancel
  int generation_ = 0;                      // which Refresh the arriving text belongs to
};

}  // namespace tarnel
