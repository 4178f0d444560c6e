// The sensitivity analysis window ("灵敏度分析"): two tables of the current
// model's optimum, variables and constraints, in the report's number texts,
// with a note above them (a degenerate optimum, or why there is no
// analysis). Non-modal; Ctrl+C copies the selected cells of a table as
// tab-separated text; "导出 CSV" writes both tables as tarnel-cli ranges
// --csv does.
//
// Right after a Compute the solver state holds the final basis, and the
// window keeps a copy of it (a few arrays). After an Open there is no basis
// (a model file does not hold one), so the window solves a copy of the
// current model again: the same model gives the same basis bit for bit. It
// refreshes while shown whenever the main window reports another model or
// outcome, and forgets its figures while hidden, so it never shows figures
// of another model.
//
// Components carry object names: Note, VariableTable, ConstraintTable, ExportCsv.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "core/analysis/Sensitivity.h"
#include "ui/AppState.h"
#include "ui/platform/dialogs/Dialogs.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarnel {

class SensitivityWindow : public QWidget {
  Q_OBJECT

 public:
  SensitivityWindow(const AppState& app, Dialogs& dialogs, QWidget* parent);

  // Shows the window, with figures of the current model (computed now when
  // it holds none yet). solver_holds_basis: the solver state holds the final
  // basis of the current model (no Open or stopped Compute since its solve).
  void Open(bool solver_holds_basis);

  // Solves a copy of the current model and shows its analysis, or why there
  // is none. A long solve shows the progress dialog.
  void Refresh();

  // The main window shows another model or outcome: refresh when shown,
  // forget the figures when hidden.
  void ModelChanged(bool solver_holds_basis);

  // The selected cells of the table as tab-separated lines (rows of the
  // selection's bounding box, cells outside the selection empty).
  [[nodiscard]] static QString SelectionText(const QTableWidget& table);

  // Asks for a file name and writes both tables as CSV.
  void ExportCsv();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeBasis(bool solver_holds_basis);
  void Clear(const QString& why);
  void Fill(const SensitivityReport& report);
  void WidenToTables();
  void CopySelection(const QTableWidget& table);

  const AppState& app_;
  Dialogs& dialogs_;
  QLabel* note_ = nullptr;
  QTableWidget* variables_ = nullptr;
  QTableWidget* constraints_ = nullptr;
  QPushButton* export_ = nullptr;
  std::optional<SensitivityReport> report_;
  bool current_ = false;  // the tables or the note belong to the current model
  // The final basis of the current model's solve, when the solver had it.
  std::optional<SolverState> basis_;
  QString export_dir_;
};

}  // namespace tarnel
