// A Dialogs implementation for GUI tests: every call is recorded, and each
// kind of dialog answers from its own queue of scripted answers. A dialog
// shown without a scripted answer fails the running test and answers as a
// cancelled dialog would, so a test never waits on a real modal window.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/platform/dialogs/Dialogs.h"

namespace tarnel::testing {

enum class DialogKind {
  kPrompt,
  kSimpleMessage,
  kAskYesNoCancel,
  kOpen,
  kSave,
  kConfirmReplace,
  kSaveCsv,
  kExport,
  kReportExport,
  kPrintPreview,
  kImport,
  kModelExport,
};

struct DialogCall {
  DialogKind Kind;
  QWidget* Owner = nullptr;
  QString Text;        // message text, or the path for kConfirmReplace
  QString InitialDir;  // file dialogs only
  QString FileName;    // file dialogs only
  QString Filter;      // export dialog only
};

// What an export dialog was given.
struct ExportCall {
  QString Title;
  QString Filter;
  QString Suggested;  // full path
  QString Suffix;
};

class ScriptedDialogs : public Dialogs {
 public:
  // Answers, consumed front first.
  std::deque<SaveAnswer> YesNoCancelAnswers;
  std::deque<std::optional<QString>> OpenAnswers;  // nullopt = cancelled
  std::deque<std::optional<QString>> SaveAnswers;  // nullopt = cancelled
  std::deque<bool> ReplaceAnswers;
  std::deque<std::optional<QString>> CsvSaveAnswers;       // nullopt = cancelled
  std::deque<std::optional<QString>> ExportAnswers;        // nullopt = cancelled
  std::deque<std::optional<QString>> ReportExportAnswers;  // nullopt = cancelled

  std::vector<ExportCall> Exports;  // every export dialog, in order

  // What the last print preview would draw; a test paints it on a printer.
  std::function<void(QPrinter&)> LastPrint;
  std::deque<std::optional<QString>> ImportAnswers;       // nullopt = cancelled
  std::deque<std::optional<QString>> ModelExportAnswers;  // nullopt = cancelled

  // Everything shown, in order.
  std::vector<DialogCall> Calls;

  void Prompt(QWidget* owner, const QString& text) override {
    Calls.push_back({DialogKind::kPrompt, owner, text, {}, {}, {}});
  }

  void SimpleMessage(QWidget* owner, const QString& text) override {
    Calls.push_back({DialogKind::kSimpleMessage, owner, text, {}, {}, {}});
  }

  SaveAnswer AskYesNoCancel(QWidget* owner, const QString& text) override {
    Calls.push_back({DialogKind::kAskYesNoCancel, owner, text, {}, {}, {}});
    if (YesNoCancelAnswers.empty()) {
      ADD_FAILURE() << "unscripted save question: " << text.toStdString();
      return SaveAnswer::kCancel;
    }
    const SaveAnswer answer = YesNoCancelAnswers.front();
    YesNoCancelAnswers.pop_front();
    return answer;
  }

  std::optional<QString> GetOpenFileName(QWidget* owner, const QString& initialDir,
                                         const QString& fileName) override {
    Calls.push_back({DialogKind::kOpen, owner, {}, initialDir, fileName, {}});
    return Next(OpenAnswers, "open dialog");
  }

  std::optional<QString> GetSaveFileName(QWidget* owner, const QString& initialDir,
                                         const QString& fileName) override {
    Calls.push_back({DialogKind::kSave, owner, {}, initialDir, fileName, {}});
    return Next(SaveAnswers, "save dialog");
  }

  std::optional<QString> GetCsvSaveFileName(QWidget* owner, const QString& initialDir,
                                            const QString& fileName) override {
    Calls.push_back({DialogKind::kSaveCsv, owner, {}, initialDir, fileName, {}});
    return Next(CsvSaveAnswers, "CSV save dialog");
  }

  std::optional<QString> GetExportFileName(QWidget* owner, const QString& fileName,
                                           const QString& filter) override {
    Calls.push_back({DialogKind::kExport, owner, {}, {}, fileName, filter});
    return Next(ExportAnswers, "export dialog");
  }

  std::optional<QString> GetImportFileName(QWidget* owner, const QString& initialDir) override {
    Calls.push_back({DialogKind::kImport, owner, {}, initialDir, {}, {}});
    return Next(ImportAnswers, "import dialog");
  }

  std::optional<QString> GetModelExportFileName(QWidget* owner, const QString& initialDir,
                                                const QString& fileName) override {
    Calls.push_back({DialogKind::kModelExport, owner, {}, initialDir, fileName, {}});
    return Next(ModelExportAnswers, "export dialog");
  }

  bool ConfirmReplace(QWidget* owner, const QString& path) override {
    Calls.push_back({DialogKind::kConfirmReplace, owner, path, {}, {}, {}});
    if (ReplaceAnswers.empty()) {
      ADD_FAILURE() << "unscripted replace question: " << path.toStdString();
      return false;
    }
    const bool answer = ReplaceAnswers.front();
    ReplaceAnswers.pop_front();
    return answer;
  }

  std::optional<QString> GetReportExportFileName(QWidget* owner, const QString& title,
                                                 const QString& filter, const QString& suggested,
                                                 const QString& suffix) override {
    Calls.push_back({DialogKind::kReportExport, owner, title, {}, suggested, filter});
    Exports.push_back({title, filter, suggested, suffix});
    return Next(ReportExportAnswers, "export dialog");
  }

  void PrintPreview(QWidget* owner, const std::function<void(QPrinter&)>& paint) override {
    Calls.push_back({DialogKind::kPrintPreview, owner, {}, {}, {}, {}});
    LastPrint = paint;
  }

  // The calls of one kind, in order.
  [[nodiscard]] std::vector<DialogCall> CallsOf(DialogKind kind) const {
    std::vector<DialogCall> result;
    for (const DialogCall& call : Calls) {
      if (call.Kind == kind) result.push_back(call);
    }
    return result;
  }

  // The kinds shown, in order: compact for comparing a whole sequence.
  [[nodiscard]] std::vector<DialogKind> Kinds() const {
    std::vector<DialogKind> result;
    for (const DialogCall& call : Calls) result.push_back(call.Kind);
    return result;
  }

  // True when every scripted answer was used.
  [[nodiscard]] bool AllAnswersUsed() const {
    return YesNoCancelAnswers.empty() && OpenAnswers.empty() && SaveAnswers.empty() &&
           ReplaceAnswers.empty() && CsvSaveAnswers.empty() && ExportAnswers.empty() &&
           ReportExportAnswers.empty() && ImportAnswers.empty() && ModelExportAnswers.empty();
  }

 private:
  static std::optional<QString> Next(std::deque<std::optional<QString>>& answers,
                                     const char* what) {
    if (answers.empty()) {
      ADD_FAILURE() << "unscripted " << what;
      return std::nullopt;
    }
    // Copied out as a plain QString: gcc's -Wmaybe-uninitialized misreads a
    // copied optional<QString> in some inlining contexts.
    const bool chosen = answers.front().has_value();
    const QString answer = chosen ? *answers.front() : QString();
    answers.pop_front();
    if (!chosen) return std::nullopt;
    return answer;
  }
};

}  // namespace tarnel::testing
