// "单纯形表": a non-modal window that shows the simplex tableaus of the
// current model one at a time, in the textbook layout, as decimals or exact
// fractions, with first / previous / next / last buttons, a step list, the
// export of the whole sequence (HTML, LaTeX) and a tab-separated copy of the
// current step.
//
// The window solves a copy of the current model with the step recorder (the
// model itself and the stored outcome are not touched) whenever Refresh is
// called: on opening and whenever the main window shows another model. Where
// the model's slack start is dual feasible (DualSteps.h), MethodDual shows the
// dual simplex's steps instead. ShowSequence shows steps made elsewhere (a node
// of the branch-and-bound tree) until the next Refresh.
//
// The exact fractions are replayed off the GUI thread, as far as the view
// needs them: until they arrive a step shows its decimals (and the window a
// busy cursor), and what waits for them (the step shown, the copy, an
// export) is done when they come. Refresh and closing the window cancel the
// replay and return at once.
//
// Object names: StepList, StepTable, StepNotes, SequenceNotes, FirstButton,
// PrevButton, NextButton, LastButton, DecimalsButton, FractionsButton,
// ExportHtmlButton, ExportLatexButton, CopyButton, MethodSimplex, MethodDual.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/steps/ExactReplay.h"
#include "core/steps/StepRecord.h"
#include "core/steps/StepTable.h"
#include "ui/AppState.h"
#include "ui/platform/dialogs/Dialogs.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarnel {

class BackgroundWork;

class StepsWindow : public QWidget {
  Q_OBJECT

 public:
  StepsWindow(AppState& app, Dialogs& dialogs, QWidget* parent = nullptr);

  // Solves a copy of the current model again and shows its first step.
  void Refresh();

  // Shows a finished sequence (its exact values complete) under title.
  void ShowSequence(StepRecord record, ExactReplay exact, const QString& title);
  // The dual simplex's steps instead of the simplex method's (when offered).
  void SetDualMethod(bool dual);

  // The step shown (0-based), -1 when there is none.
  [[nodiscard]] int32_t CurrentStep() const { return current_; }
  void ShowStep(int32_t index);
  void SetFractions(bool fractions);

  void ExportHtml();
  void ExportLatex();
  void CopyStep();

  // True while the exact replay is computed.
  [[nodiscard]] bool Replaying() const;
  // Tests: called on the worker before each replayed step (a slow replay).
  void SetReplayPause(std::function<void()> pause) { replay_pause_ = std::move(pause); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct ReplayWait {
    int32_t Through;  // step index, -1 for all
    std::function<void(const ExactReplay&)> Then;
  };

  void CreateControls();
  void ShowMessage(const QString& text);
  void ShowRecord(const QStringList& extra_notes);
  [[nodiscard]] QString WindowTitle() const;
  void FillList();
  void ReserveNoteLines();
  // Steps where the engine's doubles drifted from the exact values turn red.
  void MarkDriftInList(const ExactReplay& replay);
  void FillTable(const StepTable& table);
  void UpdateButtons();
  [[nodiscard]] NumberMode Mode() const;
  // True when the replay has (or will never have) the fractions of step
  // index (all steps for -1).
  [[nodiscard]] bool ReplayCovers(int32_t index) const;
  // Calls then with the replay through step index (all steps for -1): at
  // once when it is there, else when the worker has computed it (never when
  // the replay is cancelled first).
  void WithReplay(int32_t index, std::function<void(const ExactReplay&)> then);
  void StartReplay();
  void ReplayArrived(ExactReplay&& replay);
  void CancelReplay();
  void WriteExport(const QString& path, bool latex, const ExactReplay* replay);
  void Export(const QString& suffix, const QString& filter, bool latex);

  AppState& app_;
  Dialogs& dialogs_;
  std::shared_ptr<const StepRecord> record_;  // shared with the replay's worker
  std::optional<ExactReplay> replay_;         // with the worker while it runs
  BackgroundWork* replay_work_ = nullptr;
  std::vector<ReplayWait> replay_waits_;
  std::function<void()> replay_pause_;
  int32_t current_ = -1;
  bool fractions_ = false;

  QLabel* sequence_notes_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* notes_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* first_ = nullptr;
  QPushButton* prev_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* last_ = nullptr;
  QRadioButton* decimals_ = nullptr;
  QRadioButton* fractions_button_ = nullptr;
  QPushButton* export_html_ = nullptr;
  QPushButton* export_latex_ = nullptr;
  QPushButton* copy_ = nullptr;
  QWidget* methods_ = nullptr;
  QRadioButton* method_simplex_ = nullptr;
  QRadioButton* method_dual_ = nullptr;
  bool dual_method_ = false;
  QString given_title_;  // a shown sequence's title; empty for the model's own steps
};

}  // namespace tarnel
