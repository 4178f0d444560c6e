// The modelling wizard: three pages (counts and direction; objective
// coefficients and variable signs; the constraint table) and Compute, which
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
  // Outer size of the window, frame included.
  static constexpr int kOuterWidth = 460;
  static constexpr int kOuterHeight = 430;

  // Creating the window clears WizardAccepted and fills the controls from
  // the model store when a model exists.
  TForm2(AppState& app, Dialogs& dialogs, QWidget* parent = nullptr);
  ~TForm2() override;

  // The pages, by what they hold (the values of Page).
  static constexpr int32_t kSizePage = 1;        // counts and direction
  static constexpr int32_t kCostPage = 2;        // costs and sign conditions
  static constexpr int32_t kConstraintPage = 3;  // the constraint grid

  // Columns of the constraint grid after the n coefficient columns.
  [[nodiscard]] static constexpr int32_t RelationColumn(int32_t n) { return n + 1; }
  [[nodiscard]] static constexpr int32_t RhsColumn(int32_t n) { return n + 2; }

  [[nodiscard]] int CurrentPage() const { return Page; }

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

  // The solve of Compute; kept apart so that a longer-running variant (with
  // progress and a worker thread) can take its place.
  virtual SolveMessage RunSolve();

 private:
  // Window and controls (TForm2Layout.cpp).
  void CreateControls();
  void SetTabOrder();
  void FitOuterSize();
  void CentreOverOwner();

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
  void DefaultConstraints();
  void VL2GetPickList(const QString& key, QStringList& values);
  void VL2Validate(int row, const QString& key, const QString& value);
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

  // The controls, under their designer names (also their object names).
  QTextEdit* Memo = nullptr;
  QGroupBox* GB1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QComboBox* CB1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QGroupBox* GB2 = nullptr;
  ValueListEditor* VL1 = nullptr;
  QPushButton* Cancel = nullptr;
  QPushButton* Pre = nullptr;
  QPushButton* Next = nullptr;
  QPushButton* Count = nullptr;
  QGroupBox* GB4 = nullptr;
  ValueListEditor* VL2 = nullptr;
  QGroupBox* GB5 = nullptr;
  StringGrid* SG = nullptr;

 private:
  // The wizard's own state, one set per run.
  int32_t Page = 1;
  int32_t WizVarCount = 0;
  int32_t WizConsCount = 0;
  int32_t WizOptType = 0;
  bool VarCountChanged = false;
  bool ConsCountChanged = false;
  bool OptTypeChanged = false;
  QStringList HintPage1;
  QStringList HintPage2;
  QStringList HintPage3;

  // The grid's numbers as the last successful CheckPage3 read them, column by
  // column (coefficient columns 1..n, then the right-hand sides), so that
  // Compute converts each of up to a million cells once, not three times.
  std::vector<double> checked_numbers_;
};

}  // namespace tarnel
