// The modelling wizard: three pages (counts and direction; objective
// coefficients, variable signs and variable types; the constraint table) and
// Compute, which
// checks the entries, commits them into the model store, solves the model and
// closes the window with WizardAccepted set.
//
// The main window creates one wizard per run and shows it modally; it looks
// only at app.Flags.WizardAccepted afterwards. Cancel, Esc and the close box
// end the run with nothing committed.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "core/solver/Solve.h"
#include "ui/AppState.h"
#include "ui/platform/dialogs/Dialogs.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QPushButton;

namespace tarnel {

class StringGrid;
class ValueListEditor;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  // Outer size of the window, frame included: the size it opens at, and the
  // least it can be made. The user may enlarge it; the lists and the grid
  // then grow with it, and the next wizard opens at the size last given.
  static constexpr int kOuterWidth = 460;
  static constexpr int kOuterHeight = 430;
  // Page 2 adds the type list in a box of its own to the right of the sign
  // list: the window grows by kTypePanelWidth while page 2 shows and gives
  // it back when another page shows, so every other control keeps its place.
  static constexpr int kTypeBoxWidth = 150;
  static constexpr int kTypePanelWidth = kTypeBoxWidth + 16;

  // Creating the window clears WizardAccepted and fills the controls from
  // the model store when a model exists.
  TForm2(AppState& app, Dialogs& dialogs, QWidget* parent = nullptr);
  ~TForm2() override;

  // The pages, by what they hold (the values of Page_).
  static constexpr int32_t kSizePage = 1;        // counts and direction
  static constexpr int32_t kCostPage = 2;        // costs and sign conditions
  static constexpr int32_t kConstraintPage = 3;  // the constraint grid

  // Columns of the constraint grid after the n coefficient columns.
  [[nodiscard]] static constexpr int32_t RelationColumn(int32_t n) { return n + 1; }
  [[nodiscard]] static constexpr int32_t RhsColumn(int32_t n) { return n + 2; }

  [[nodiscard]] int CurrentPage() const { return Page_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // The solve of Compute; kept apart so that a longer-running variant (with
  // progress and a worker thread) can take its place.
  virtual SolveMessage RunSolve();

 private:
  // Window and controls (TForm2Layout.cpp).
  void CreateControls();
  void SetTabOrder();
  void FitOuterSize();
  void CentreOverOwner();
  // Sizes and places the controls for the window's size: the design
  // geometry at the least size, the lists and the grid taking what it grows.
  void ArrangeForSize();
  // Grows the window for page 2's type list, or gives the width back.
  void FitPageWidth();

  // Pages and navigation (TForm2.cpp).
  void FormCreate();
  void LoadFromModel();
  void ShowPage1();
  void ShowPage2();
  void ShowPage3();
  void PreClick();
  void NextClick();
  void SetMemoLines(const QStringList& lines);

  // Checks and default entries (TForm2Checks.cpp).
  bool CheckPage1();
  bool CheckPage2();
  bool CheckPage3();
  void DefaultCosts();
  void DefaultSigns();
  void DefaultTypes();
  void DefaultConstraints();
  void VL2GetPickList(const QString& key, QStringList& values);
  void VL2Validate(int row, const QString& key, const QString& value);
  void VL3GetPickList(const QString& key, QStringList& values);
  void VL3Validate(int row, const QString& key, const QString& value);
  void Message(const char* text);
  [[nodiscard]] std::optional<double> ReadNumber(const std::string& text) const;
  [[nodiscard]] double CheckedNumber(int32_t column, int32_t row) const;

  // Change detection, commit and Compute (TForm2Commit.cpp).
  bool ModelDiffers() const;
  void CommitModel();
  void CountClick();
  void ShowSolveMessage(SolveMessage message);

  AppState& app_;
  Dialogs& dialogs_;
  bool shown_ = false;
  QSize fitted_size_;   // the size FitOuterSize gave; another one is the user's
  int page_grown_ = 0;  // the width page 2 added to the window (0 or kTypePanelWidth)

  // The controls, under their designer names (also their object names).
  QTextEdit* Memo_ = nullptr;
  QGroupBox* GB1_ = nullptr;
  QLineEdit* Edit1_ = nullptr;
  QLineEdit* Edit2_ = nullptr;
  QComboBox* CB1_ = nullptr;
  QLabel* Label1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* Label3_ = nullptr;
  QGroupBox* GB2_ = nullptr;
  ValueListEditor* VL1_ = nullptr;
  QPushButton* Cancel_ = nullptr;
  QPushButton* Pre_ = nullptr;
  QPushButton* Next_ = nullptr;
  QPushButton* Count_ = nullptr;
  QGroupBox* GB4_ = nullptr;
  ValueListEditor* VL2_ = nullptr;
  QGroupBox* GB5_ = nullptr;
  StringGrid* SG_ = nullptr;
  // The variable types (page 2, right of the signs): "连续", "整数" or "0-1".
  QGroupBox* GB6_ = nullptr;
  ValueListEditor* VL3_ = nullptr;

 private:
  // The wizard's own state, one set per run.
  int32_t Page_ = 1;
  int32_t WizVarCount_ = 0;
  int32_t WizConsCount_ = 0;
  int32_t WizOptType_ = 0;
  bool VarCountChanged_ = false;
  bool ConsCountChanged_ = false;
  bool OptTypeChanged_ = false;
  QStringList HintPage1_;
  QStringList HintPage2_;
  QStringList HintPage3_;

  // The grid's numbers as the last successful CheckPage3 read them, column by
  // column (coefficient columns 1..n, then the right-hand sides), so that
  // Compute converts each of up to a million cells once, not three times.
  std::vector<double> checked_numbers_;
};

}  // namespace tarnel
