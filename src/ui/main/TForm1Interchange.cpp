// Import and export of models in the formats of other LP programs (CPLEX LP
// and free MPS), through the core's interchange area.
//
// An import is a new model, like New: it goes through the save question,
// becomes the current model untitled and unsaved, and is shown without an
// outcome (not solved; the wizard's Compute solves it). Its untitled state
// ends with a save, or with a model file opened in its place. What the import had
// to rewrite (bounds and range rows made constraints) is shown once as a
// message. An export writes the current model and changes nothing else.
#include <QFile>
#include <QStringList>
#include <string>

#include "core/interchange/ModelExport.h"
#include "core/interchange/ModelImport.h"
#include "core/interchange/ModelKind.h"
#include "ui/main/TForm1.h"

namespace tarnel {
namespace {

// The most notes one message shows; the rest are counted.
constexpr qsizetype kNotesShown = 20;

std::string FileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString NotesMessage(const std::vector<std::string>& notes) {
  QStringList lines{QStringLiteral("导入时作了以下改写：")};
  for (const std::string& note : notes) {
    if (lines.size() > kNotesShown) {
      lines << QStringLiteral("……（共 %1 条）").arg(notes.size());
      break;
    }
    lines << QString::fromStdString(note);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

void TForm1::ImportClick() {
  if ((app_.Flags.ModelChanged || app_.Flags.Untitled) && !AskSaveChanges()) return;
  const std::optional<QString> chosen = dialogs_.GetImportFileName(this, DialogStart());
  if (!chosen) return;
  const std::string path = FileSystemPath(*chosen);
  const ModelFileKind kind = KindOfPath(path);
  if (kind != ModelFileKind::kCplexLp && kind != ModelFileKind::kFreeMps) {
    dialogs_.Prompt(this, QStringLiteral("无法导入该文件：只能导入 .lp 或 .mps 文件"));
    return;
  }
  ImportResult imported = ImportModel(path, kind);
  if (!imported.Ok) {
    dialogs_.Prompt(this,
                    QStringLiteral("无法导入该文件：") + QString::fromStdString(imported.Reason));
    return;
  }
  app_.Store = std::move(imported.Store);
  SetOutcome(app_.Solver, UnsolvedOutcome(app_.Store));
  // The solver's basis belongs to the model shown before.
  solver_holds_basis_ = false;
  SetCurrentFile(ProjectPath, QStringLiteral("无工程名"));
  app_.Flags.HaveModel = true;
  app_.Flags.ModelChanged = true;
  app_.Flags.Untitled = true;
  app_.Flags.Imported = true;
  ShowReport();
  EnableSaving();
  if (!imported.Notes.empty()) dialogs_.Prompt(this, NotesMessage(imported.Notes));
}

void TForm1::ExportModelClick() {
  if (!app_.Flags.HaveModel) return;
  QString name = ProjectName;
  if (name.endsWith(QStringLiteral(".lpd"))) name.chop(4);
  if (app_.Flags.Untitled) name.clear();
  const std::optional<QString> chosen = dialogs_.GetModelExportFileName(this, DialogStart(), name);
  if (!chosen) return;
  const std::string path = FileSystemPath(*chosen);
  const ModelFileKind kind = KindOfPath(path);
  if (kind != ModelFileKind::kCplexLp && kind != ModelFileKind::kFreeMps) {
    dialogs_.Prompt(this, QStringLiteral("只能导出为 .lp 或 .mps 文件"));
    return;
  }
  const ExportResult exported = ExportModel(path, kind, app_.Store);
  if (exported.Ok) return;
  if (!exported.WriteFailure.empty()) {
    qWarning("cannot export %s: %s", path.c_str(), exported.WriteFailure.c_str());
  }
  dialogs_.Prompt(this, QString::fromStdString(exported.Reason));
}

}  // namespace tarnel
