// The seam between the windows and the platform's modal dialogs. The program
// uses QtDialogs; tests use a scripted implementation that records what was
// shown and answers as the test says.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace tarnel {

enum class SaveAnswer { kYes, kNo, kCancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Message box owned by owner: caption "提示", the text, one OK button, no icon.
  virtual void Prompt(QWidget* owner, const QString& text) = 0;

  // Simple message dialog: the application's title as caption, one OK button.
  virtual void SimpleMessage(QWidget* owner, const QString& text) = 0;

  // Warning with Yes, No and Cancel; Yes is the default, Esc and the close box
  // answer Cancel. Centred on the screen.
  virtual SaveAnswer AskYesNoCancel(QWidget* owner, const QString& text) = 0;

  // File-open dialog with the filter "LP Files (*.lpd)"; the chosen file must
  // exist. Returns the full path, or nothing when cancelled.
  virtual std::optional<QString> GetOpenFileName(QWidget* owner, const QString& initialDir,
                                                 const QString& fileName) = 0;

  // File-save dialog with the same filter; asks before replacing the file
  // named as typed. Returns the full path, or nothing when cancelled.
  virtual std::optional<QString> GetSaveFileName(QWidget* owner, const QString& initialDir,
                                                 const QString& fileName) = 0;

  // File-save dialog for exported tables, filter "CSV 文件 (*.csv)"; ".csv" is
  // added to a name typed without it, and replacing a file is asked first.
  virtual std::optional<QString> GetCsvSaveFileName(QWidget* owner, const QString& initialDir,
                                                    const QString& fileName) = 0;

  // File-save dialog for an exported picture or text: the name filter given
  // (for example "PNG 图像 (*.png)"), starting at fileName; asks before
  // replacing the file chosen. Returns the full path, or nothing when cancelled.
  virtual std::optional<QString> GetExportFileName(QWidget* owner, const QString& fileName,
                                                   const QString& filter) = 0;

  // Asks whether an existing file (the name with ".lpd" added) may be replaced.
  virtual bool ConfirmReplace(QWidget* owner, const QString& path) = 0;

  // File-save dialog for a copy of the report in another format: the title,
  // a single filter such as "PDF 文件 (*.pdf)", the suggested full path and
  // the suffix added to a name typed without one. Asks before replacing an
  // existing file. Returns the full path, or nothing when cancelled.
  virtual std::optional<QString> GetReportExportFileName(QWidget* owner, const QString& title,
                                                         const QString& filter,
                                                         const QString& suggested,
                                                         const QString& suffix) = 0;

  // Print preview of the pages paint draws; the user prints from there.
  virtual void PrintPreview(QWidget* owner, const std::function<void(QPrinter&)>& paint) = 0;
  // Model files of other LP programs. The open dialog offers "*.lp *.mps",
  // "*.lp" and "*.mps" and returns an existing file; the save dialog offers
  // "*.lp" and "*.mps", asks before replacing, and gives a typed name
  // without either extension the one of the chosen filter. Nothing when
  // cancelled.
  virtual std::optional<QString> GetImportFileName(QWidget* owner, const QString& initialDir) = 0;
  virtual std::optional<QString> GetModelExportFileName(QWidget* owner, const QString& initialDir,
                                                        const QString& fileName) = 0;
};

}  // namespace tarnel
