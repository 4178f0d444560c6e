// The program's dialogs: real Qt message boxes and file dialogs behind the
// Dialogs seam. Every message box shows its text as plain text, so a path
// that happens to look like markup is shown as it is.
#pragma once

#include "ui/platform/dialogs/Dialogs.h"

namespace tarnel {

// The text as the message boxes draw it: a line feed followed by a carriage
// return (the line end the program's messages carry) is one line break, not
// two. The message itself keeps both characters.
[[nodiscard]] QString MessageBoxText(const QString& text);

class QtDialogs : public Dialogs {
 public:
  void Prompt(QWidget* owner, const QString& text) override;
  void SimpleMessage(QWidget* owner, const QString& text) override;
  SaveAnswer AskYesNoCancel(QWidget* owner, const QString& text) override;
  std::optional<QString> GetOpenFileName(QWidget* owner, const QString& initialDir,
                                         const QString& fileName) override;
  std::optional<QString> GetSaveFileName(QWidget* owner, const QString& initialDir,
                                         const QString& fileName) override;
  std::optional<QString> GetCsvSaveFileName(QWidget* owner, const QString& initialDir,
                                            const QString& fileName) override;
  bool ConfirmReplace(QWidget* owner, const QString& path) override;
  std::optional<QString> GetExportFileName(QWidget* owner, const QString& fileName,
                                           const QString& filter) override;
  std::optional<QString> GetReportExportFileName(QWidget* owner, const QString& title,
                                                 const QString& filter, const QString& suggested,
                                                 const QString& suffix) override;
  void PrintPreview(QWidget* owner, const std::function<void(QPrinter&)>& paint) override;
  std::optional<QString> GetImportFileName(QWidget* owner, const QString& initialDir) override;
  std::optional<QString> GetModelExportFileName(QWidget* owner, const QString& initialDir,
                                                const QString& fileName) override;
};

}  // namespace tarnel
