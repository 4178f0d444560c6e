// The main window: home of the project (its name, its path and the project
// flags in AppState), the commands New, Open, Save, Save As, Edit and About,
// and the report box Memo1 that shows the current model and its outcome.
//
// Window components carry their designer names as objectName: ToolBar1 with
// NewItem / Open / Save / Edit, MainMenu1 with N1..N8, Memo1. After the
// project items, "工程" holds the recent files (RecentMenu) and the report's
// output: PrintItem, ExportPdfItem, ExportTextItem.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "core/text/Report.h"
#include "ui/AppState.h"
#include "ui/main/RecentFiles.h"
#include "ui/platform/dialogs/Dialogs.h"

class QAction;
class QLabel;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QEvent;
class QMenu;
class QToolButton;

namespace tarnel {

class AnswerCheck;
struct CheckedAnswer;
class DualWindow;
class TreeWindow;
class CutWindow;
class ReportBox;
class SensitivityWindow;
class ExplainWindow;
class StepsWindow;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // One modal run of the modelling wizard. The wizard's creation clears
  // WizardAccepted; a Compute that passes its checks commits and solves the
  // model and sets HaveModel, WizardAccepted and ModelChanged.
  using WizardRunner = std::function<void(AppState& app, Dialogs& dialogs, QWidget* owner)>;

  TForm1(AppState& app, Dialogs& dialogs, QWidget* parent = nullptr);

  // Replaces the wizard run used by New and Edit (tests script its outcome).
  void SetWizardRunner(WizardRunner runner);

  // Name shown after "Tarnel-" in the caption: "无工程名" or the file-name
  // part of the current model file's path.
  QString ProjectName;
  // The program's directory (with a trailing separator) until the first
  // successful Open or Save, then the full path of the current model file.
  QString ProjectPath;
  // The report's own state (PadTerms).
  ReportState Report;

  // Command handlers, named as the menu and toolbar items they serve.
  void newItemClick();
  void openClick();
  void saveClick();
  void editClick();
  void N2Click();
  void N3Click();
  void N4Click();
  void N5Click();
  void N7Click();
  void N8Click();
  void SensitivityClick();
  // "分析" > "原因分析": the window that explains an infeasible or unbounded outcome.
  void ExplainClick();
  // "分析" > "单纯形表": opens (or raises) the step window of the current model.
  void StepsItemClick();
  // "分析" > "对偶问题": opens (or raises) the window of the current model's dual.
  void DualItemClick();
  // "分析" > "分支定界树": opens (or raises) the tree window of the current
  // integer model; a node chosen there shows its tableaux in the step window.
  void TreeItemClick();
  // "分析" > "割平面法": opens (or raises) the cut view of a pure-integer model.
  void CutsItemClick();

  // Opens the model file at path as Open does after its dialog: the save
  // question first when the current model is changed or untitled, then the
  // read ("该文件已被非法改动" when it fails). For the file named at start,
  // a dropped file and the recent-files menu.
  void OpenFile(const QString& path);

  // The report on paper and in files.
  void PrintClick();
  void ExportPdfClick();
  void ExportTextClick();
  // "导入…" and "导出模型…": models of other LP programs (TForm1Interchange.cpp).
  void ImportClick();
  void ExportModelClick();

 signals:
  // The report box now shows another model or outcome (after a Compute or an
  // Open). Windows that show figures of the current model refresh or close.
  void ReportShown();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  enum class SaveResult { kWritten, kCancelled, kFailed };

  void CreateMenu();
  void CreateOutputItems(QMenu* project);
  void CreateToolBar();
  void CreateMemo();
  void FormCreate();
  void FormCloseQuery(bool& CanClose);

  bool AskSaveChanges();
  SaveResult SaveProject(bool AsNew);
  std::optional<QString> ChooseSaveFile();
  bool WriteProject();
  void OpenProject();
  bool ReadProject(const QString& path);
  void RebuildRecentMenu();
  [[nodiscard]] QStringList ReportLines() const;
  [[nodiscard]] QString ExportName(const QString& suffix) const;
  // Where the file dialogs start (TForm1Commands.cpp).
  [[nodiscard]] QString DialogStart() const;
  [[nodiscard]] QString DialogDirectory() const;
  void RunWizard();
  void ShowReport();
  void EnableSaving();
  // The one place that names the project: ProjectPath, ProjectName and the
  // caption "Tarnel-" + name. (The writer alone may extend ProjectPath.)
  void SetCurrentFile(const QString& path, const QString& name);

  // The exact check of a computed optimum (TForm1Verify.cpp): started after
  // the report of an accepted Compute, cancelled by any command, its result
  // said in the status bar; a wrong answer is replaced by the exact one.
  void CreateAnswerCheck();
  void StartAnswerCheck();
  void CancelAnswerCheck();
  void AnswerChecked(const CheckedAnswer& answer, const ModelStore& store,
                     const SolverState& state);

  AppState& app_;
  Dialogs& dialogs_;
  WizardRunner wizard_runner_;

  ReportBox* Memo1_ = nullptr;
  QToolButton* NewItem_ = nullptr;
  QToolButton* Open_ = nullptr;
  QToolButton* Save_ = nullptr;
  QToolButton* Edit_ = nullptr;
  QAction* N2_ = nullptr;
  QAction* N3_ = nullptr;
  QAction* N4_ = nullptr;
  QAction* N5_ = nullptr;
  QAction* N7_ = nullptr;
  QAction* N8_ = nullptr;
  QAction* ImportItem_ = nullptr;
  QAction* ExportModelItem_ = nullptr;
  // "分析": the analysis windows of the current model, after "建模".
  QMenu* AnalysisMenu_ = nullptr;
  QAction* SensitivityItem_ = nullptr;
  SensitivityWindow* sensitivity_window_ = nullptr;  // made on first use, owned by this window
  // The solver state holds the final basis of the model shown: set by an
  // accepted Compute, cleared by Open and by every other wizard run.
  bool solver_holds_basis_ = false;
  QAction* ExplainItem_ = nullptr;
  QPointer<ExplainWindow> explain_window_;
  QAction* StepsItem_ = nullptr;
  StepsWindow* steps_window_ = nullptr;  // created on first use, a child of this window
  QAction* DualItem_ = nullptr;
  QPointer<DualWindow> dual_window_;
  QAction* TreeItem_ = nullptr;
  QPointer<TreeWindow> tree_window_;
  // The step window, created on first use.
  StepsWindow& Steps();
  QAction* CutsItem_ = nullptr;
  QPointer<CutWindow> cut_window_;
  QMenu* RecentMenu_ = nullptr;
  QAction* PrintItem_ = nullptr;
  QAction* ExportPdfItem_ = nullptr;
  QAction* ExportTextItem_ = nullptr;
  RecentFiles recent_;
  AnswerCheck* answer_check_ = nullptr;  // a child of this window
  QLabel* VerifyStatus_ = nullptr;       // in the status bar
  bool check_just_started_ = false;      // by the command now running
};

}  // namespace tarnel
