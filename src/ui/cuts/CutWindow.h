// The window "割平面法": Gomory's fractional cuts on the model the report
// shows (a pure-integer model with whole-number data; GomoryCuts.h), worked
// out on a worker thread (the GUI thread never waits for it).
//
// Left, the steps: the relaxation's optimal tableau, then for each cut the
// tableau with the cut appended and the one after each dual simplex pivot.
// Right, the selected cut's texts (where it comes from, the cut in the
// tableau's columns and in the model's variables, the pivots, the point
// reached) and the selected tableau (basic columns, values, the rows, the
// reduced costs σ; the pivot of the next step highlighted), in exact
// fractions or decimals. For a two-variable model, the lattice picture of
// the graph window with every cut made so far drawn as a dashed line.
// Not modal; it follows the main window's model (Refresh). Esc closes it.
//
// Object names: CutWindow, CutSummary (the last line: the integer optimum or
// why the cuts stopped), CutSteps (the list of steps), CutText, CutTableau,
// NumberModeBox ("分数" / "小数"), CutPicture (n = 2 only), CloseButton.
#pragma once

#include <QWidget>
#include <memory>

#include "core/cuts/GomoryCuts.h"
#include "ui/AppState.h"
#include "ui/graph/GraphPainter.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace tarnel {

class CutPictureCanvas;

class CutWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CutWindow(const AppState& app, QWidget* parent = nullptr);
  ~CutWindow() override;

  // True when the cut view applies to the model: every variable integer or binary.
  [[nodiscard]] static bool CanShow(const ModelStore& store);

  // Works the cuts out again for the model now in the store.
  void Refresh();

  [[nodiscard]] const CutRun& Run() const { return *run_; }
  // The lattice picture with the cuts of the selected step (n = 2).
  [[nodiscard]] const GraphPicture& Picture() const { return picture_; }

  // Selects step k of the list (0: the relaxation).
  void SelectStep(int k);

 signals:
  // The cuts for the current model are on screen.
  void Finished();

 private:
  struct Step {
    int Cut = -1;     // -1: the relaxation
    int Tableau = 0;  // index into the cut's Tableaux
  };

  void ShowRun(std::shared_ptr<const CutRun> run);
  void ShowStep();
  void FillTableau(const RationalTableau& t, int pivot_row, int pivot_column);
  void UpdatePicture(int cuts_drawn);
  [[nodiscard]] QString Number(const mpq_class& value) const;

  const AppState& app_;
  std::shared_ptr<const CutRun> run_;
  std::vector<Step> steps_;
  int generation_ = 0;
  GraphPicture picture_;
  QLabel* summary_ = nullptr;
  QListWidget* list_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QTableWidget* table_ = nullptr;
  QComboBox* mode_ = nullptr;
  CutPictureCanvas* canvas_ = nullptr;
};

}  // namespace tarnel
