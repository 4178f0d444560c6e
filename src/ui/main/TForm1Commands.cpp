// The project commands of the main window: New, Open, Save, Save As, Edit,
// About and closing, with the save question that guards dropping a changed
// or never-saved model.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtGlobal>
#include <exception>
#include <string>
#include <vector>

#include "core/files/ModelFile.h"
#include "ui/cuts/CutWindow.h"
#include "ui/explain/ExplainWindow.h"
#include "ui/main/ReportBox.h"
#include "ui/main/TAbout.h"
#include "ui/main/TForm1.h"

namespace tarnel {
namespace {

// Paths cross into the core as the file system's own bytes.
std::string FileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromFileSystemPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// The text after the last path separator.
QString FileNamePart(const QString& path) {
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

void TForm1::N2Click() { newItemClick(); }
void TForm1::N3Click() { openClick(); }
void TForm1::N4Click() { SaveProject(false); }
void TForm1::N5Click() { SaveProject(true); }
void TForm1::N7Click() { editClick(); }
void TForm1::saveClick() { SaveProject(false); }

void TForm1::newItemClick() {
  if ((app_.Flags.ModelChanged || app_.Flags.Untitled) && !AskSaveChanges()) return;
  RunWizard();
  if (app_.Flags.WizardAccepted) {
    SetCurrentFile(ProjectPath, QStringLiteral("无工程名"));
    app_.Flags.Untitled = true;
    app_.Flags.Imported = false;
  }
}

void TForm1::openClick() {
  if ((app_.Flags.ModelChanged || app_.Flags.Untitled) && !AskSaveChanges()) return;
  OpenProject();
}

void TForm1::editClick() {
  if (app_.Flags.HaveModel) {
    RunWizard();
  } else {
    newItemClick();
  }
}

void TForm1::N8Click() {
  TAbout about(this);
  about.exec();
}

void TForm1::FormCloseQuery(bool& CanClose) {
  CanClose = !(app_.Flags.ModelChanged || app_.Flags.Untitled) || AskSaveChanges();
}

bool TForm1::AskSaveChanges() {
  // The two sentences are separated by a line feed followed by a carriage
  // return, in that order.
  const QString message = ProjectPath + QStringLiteral(" 文件中的模型已经改动。") +
                          QStringLiteral("\n\r想保存文件吗？");
  switch (dialogs_.AskYesNoCancel(this, message)) {
    case SaveAnswer::kYes:
      // A cancelled save dialog lets the command go on (the user chose not
      // to pick a file), but a write that failed would drop a model the
      // user asked to keep: then the command stops.
      if (SaveProject(false) == SaveResult::kFailed) return false;
      app_.Flags.ModelChanged = false;
      return true;
    case SaveAnswer::kNo:
      return true;
    case SaveAnswer::kCancel:
      break;
  }
  return false;
}

TForm1::SaveResult TForm1::SaveProject(bool AsNew) {
  const QString previous_path = ProjectPath;
  const QString previous_name = ProjectName;
  if (app_.Flags.Untitled || AsNew) {
    const std::optional<QString> chosen = ChooseSaveFile();
    if (!chosen) return SaveResult::kCancelled;
    SetCurrentFile(*chosen, FileNamePart(*chosen));
  }
  if (!WriteProject()) {
    // Nothing was written: the project keeps the name, path and caption it
    // had, so neither the caption nor the next file dialog names a file that
    // does not exist.
    SetCurrentFile(previous_path, previous_name);
    dialogs_.Prompt(this, QStringLiteral("文件保存失败"));
    return SaveResult::kFailed;
  }
  app_.Flags.ModelChanged = false;
  app_.Flags.Untitled = false;
  app_.Flags.Imported = false;
  recent_.Add(ProjectPath);
  RebuildRecentMenu();
  return SaveResult::kWritten;
}

QString TForm1::DialogStart() const {
  // After an Open or a Save: by the project's file.
  if (!ProjectPath.endsWith(QLatin1Char('/'))) return ProjectPath;
  // At start, the program's directory, unless nothing can be saved there
  // (an installed program's, such as /usr/bin): then where the user last
  // kept a model, or the home directory. The save question still names
  // ProjectPath.
  const QFileInfo start(ProjectPath);
  if (start.isDir() && start.isWritable()) return ProjectPath;
  for (const QString& recent : recent_.Existing()) {
    const QFileInfo kept(QFileInfo(recent).absolutePath());
    if (kept.isDir() && kept.isWritable()) return kept.absoluteFilePath() + QLatin1Char('/');
  }
  return QDir::homePath() + QLatin1Char('/');
}

QString TForm1::DialogDirectory() const {
  const QString start = DialogStart();
  return QDir::cleanPath(start.endsWith(QLatin1Char('/')) ? start
                                                          : QFileInfo(start).absolutePath());
}

std::optional<QString> TForm1::ChooseSaveFile() {
  QString initial_dir = DialogStart();
  QString file_name = ProjectName;
  for (;;) {
    std::optional<QString> chosen = dialogs_.GetSaveFileName(this, initial_dir, file_name);
    if (!chosen) return std::nullopt;
    // The dialog asked only about the name as typed; the file actually
    // written carries ".lpd", so replacing that one needs its own question.
    const QString written = *chosen + QString::fromLatin1(kModelFileSuffix);
    if (HasModelFileSuffix(FileSystemPath(*chosen)) || !QFileInfo::exists(written) ||
        dialogs_.ConfirmReplace(this, written)) {
      return chosen;
    }
    // Not replacing: back to the dialog with the name the user typed, as
    // the dialog's own replace question does.
    initial_dir = *chosen;
    file_name = FileNamePart(*chosen);
  }
}

bool TForm1::WriteProject() {
  std::string path = FileSystemPath(ProjectPath);
  const FileResult written = WriteModelFile(path, app_.Store, OutcomeOf(app_.Solver));
  // The writer names the file it wrote (".lpd" appended where missing).
  ProjectPath = FromFileSystemPath(path);
  // The user sees the fixed message; the log says why.
  if (!written) qWarning("cannot save %s: %s", path.c_str(), written.Reason().c_str());
  return written.Ok();
}

void TForm1::OpenProject() {
  CancelAnswerCheck();
  // The dialog offers the project's name only where that file exists: a
  // name that is not there would leave its 打开 button disabled.
  const QString name =
      QFileInfo::exists(QDir(DialogDirectory()).filePath(ProjectName)) ? ProjectName : QString();
  const std::optional<QString> chosen = dialogs_.GetOpenFileName(this, DialogStart(), name);
  if (!chosen) return;
  ReadProject(*chosen);
}

void TForm1::OpenFile(const QString& path) {
  if ((app_.Flags.ModelChanged || app_.Flags.Untitled) && !AskSaveChanges()) return;
  // The open dialog hands over full paths; a name given on the command
  // line is taken relative to the working directory.
  ReadProject(QFileInfo(path).absoluteFilePath());
}

bool TForm1::ReadProject(const QString& path) {
  bool read = false;
  SolveOutcome outcome;
  try {
    const FileResult result = ReadModelFile(FileSystemPath(path), app_.Store, outcome);
    if (!result) qWarning("cannot open %s: %s", qPrintable(path), result.Reason().c_str());
    read = result.Ok();
  } catch (const std::exception&) {
    read = false;  // e.g. no memory for the arrays: the store is left as it was
  }
  if (!read) {
    dialogs_.Prompt(this, QStringLiteral("该文件已被非法改动"));
    // A file that cannot be read is no use in the recent-files menu.
    recent_.Remove(path);
    RebuildRecentMenu();
    return false;
  }
  SetOutcome(app_.Solver, outcome);
  SetCurrentFile(path, FileNamePart(path));
  solver_holds_basis_ = false;
  ShowReport();
  app_.Flags.ModelChanged = false;
  app_.Flags.HaveModel = true;
  // A model made by New stays untitled across an Open; an imported one
  // does not: the file opened is the project now.
  if (app_.Flags.Imported) {
    app_.Flags.Untitled = false;
    app_.Flags.Imported = false;
  }
  EnableSaving();
  recent_.Add(ProjectPath);
  RebuildRecentMenu();
  return true;
}

void TForm1::RunWizard() {
  // The wizard's creation clears the flag as well; clearing it here keeps a
  // stale "accepted" from an earlier run out of this one's result.
  app_.Flags.WizardAccepted = false;
  CancelAnswerCheck();
  // A stopped solve leaves the basis arrays half updated.
  solver_holds_basis_ = false;
  wizard_runner_(app_, dialogs_, this);
  if (app_.Flags.WizardAccepted) {
    solver_holds_basis_ = true;
    ShowReport();
    EnableSaving();
    StartAnswerCheck();
  }
}

void TForm1::ShowReport() {
  // A new report: what the status bar said of the last one is gone.
  VerifyStatus_->clear();
  const std::vector<std::string> lines =
      ::tarnel::ShowReport(Report, app_.Store, OutcomeOf(app_.Solver), app_.Format);
  // All lines at once: appending line by line is far too slow for the 1003
  // long lines of a 1000 x 1000 model.
  QStringList shown;
  shown.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) shown << QString::fromStdString(line);
  Memo1_->SetLines(shown);
  ExplainItem_->setEnabled(ExplainWindow::CanExplain(app_));
  DualItem_->setEnabled(true);
  TreeItem_->setEnabled(HasIntegerVariables(app_.Store));
  CutsItem_->setEnabled(CutWindow::CanShow(app_.Store));
  // A shown report can go on paper and into files.
  PrintItem_->setEnabled(true);
  ExportPdfItem_->setEnabled(true);
  ExportTextItem_->setEnabled(true);
  emit ReportShown();
}

}  // namespace tarnel
