// The window "原因分析": why the current model has no feasible solution or
// an unbounded objective, as the core's exact explanation writes it. Not
// modal; it follows the main window's model (Refresh on ReportShown) and
// closes when the outcome has nothing to explain. The exact computation runs
// on a worker thread, so a big model does not freeze the program; a new
// model or closing the window cancels it.
//
// Components: ExplainText (the read-only text), CopyButton ("复制", copies
// the whole text), CloseButton ("关闭").
#pragma once

#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>

#include "core/solver/Solve.h"
#include "ui/AppState.h"

class QPlainTextEdit;
class QPushButton;

namespace tarnel {

class ExplainWindow : public QWidget {
  Q_OBJECT

 public:
  ExplainWindow(const AppState& app, QWidget* parent = nullptr);
  ~ExplainWindow() override;

  // True when the outcome of the model the report shows is one the window
  // explains.
  [[nodiscard]] static bool CanExplain(const AppState& app);

  // Starts the explanation of the current model, or closes the window when
  // its outcome has nothing to explain.
  void Refresh();

  // The text shown, as "复制" copies it.
  [[nodiscard]] QString Text() const;

 signals:
  // The explanation of the current model is on screen.
  void Finished();

 private:
  void StopWorker();
  void CopyText();

  const AppState& app_;
  QPlainTextEdit* text_ = nullptr;
  QPushButton* copy_ = nullptr;
  std::thread worker_;
  std::shared_ptr<SolveProgress> cancel_;  // CancelRequested stops the worker
  int generation_ = 0;                     // which Refresh the arriving text belongs to
};

}  // namespace tarnel
