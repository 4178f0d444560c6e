#include "ui/platform/dialogs/QtDialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMarginsF>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <QTreeView>

namespace tarnel {
namespace {

const QString kModelFileFilter = QStringLiteral("LP Files (*.lpd)");
const QString kLpFilter = QStringLiteral("CPLEX LP 文件 (*.lp)");
const QString kMpsFilter = QStringLiteral("MPS 文件（自由格式） (*.mps)");
const QString kInterchangeFilter = QStringLiteral("LP 或 MPS 文件 (*.lp *.mps)");

// The save question stands in the middle of the screen rather than over
// its owner. Moving it in showEvent happens after the box has sized itself
// and before it is mapped, so it never flashes at another place.
class ScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (const QScreen* where = screen()) {
      const QRect area = where->availableGeometry();
      move(area.center() - QPoint(width() / 2, height() / 2));
    }
  }
};

// Message texts are shown as plain text: a path that happens to contain
// something tag-like must not be rendered as markup.
void Show(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  box.setText(MessageBoxText(box.text()));
  box.exec();
}

// The type column of the file dialogs: model files get a description of
// their own (the MIME database knows ".lpd" only as "unknown"), and folders
// and drives a Chinese one where Qt's catalogue has none.
class ModelFileIconProvider : public QFileIconProvider {
 public:
  QString type(const QFileInfo& info) const override {
    if (info.isFile() && info.suffix().compare(QLatin1String("lpd"), Qt::CaseInsensitive) == 0) {
      return QStringLiteral("LP 模型文件");
    }
    if (info.isRoot()) return QStringLiteral("驱动器");
    if (info.isDir()) return QStringLiteral("文件夹");
    return QFileIconProvider::type(info);
  }
};

// Wide enough for the name, size, type and date columns of a dialog.
constexpr int kFileDialogWidth = 720;
constexpr int kFileDialogHeight = 440;

// The dialogs receive the project's path unchanged: a directory at start,
// the full path of the current model file later. A file path opens the
// dialog in that file's directory.
QString DialogDirectory(const QString& initialDir) {
  const QFileInfo info(initialDir);
  if (initialDir.isEmpty() || info.isDir()) return initialDir;
  return info.absolutePath();
}

// Our own widget-based file dialogs, so their texts come from Qt's Chinese
// translation rather than from whatever desktop the program runs on.
void PrepareFileDialog(QFileDialog& dialog, const QString& initialDir, const QString& fileName,
                       QAbstractFileIconProvider& icons) {
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setIconProvider(&icons);
  dialog.resize(kFileDialogWidth, kFileDialogHeight);
  // Room for whole sizes, types and dates in the detail view.
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = details->header();
    header->setMinimumSectionSize(60);
    header->resizeSection(0, 230);
    header->resizeSection(1, 90);
    header->resizeSection(2, 100);
    header->resizeSection(3, 150);
  }
  dialog.setNameFilter(kModelFileFilter);
  dialog.setDirectory(DialogDirectory(initialDir));
  if (!fileName.isEmpty()) dialog.selectFile(fileName);
}

std::optional<QString> ChosenFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.constFirst();
}

}  // namespace

QString MessageBoxText(const QString& text) {
  QString drawn = text;
  drawn.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  return drawn;
}

void QtDialogs::Prompt(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("提示"), text, QMessageBox::Ok, owner);
  Show(box);
}

void QtDialogs::SimpleMessage(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, owner);
  Show(box);
}

SaveAnswer QtDialogs::AskYesNoCancel(QWidget* owner, const QString& text) {
  ScreenCentredBox box(QMessageBox::Warning, QStringLiteral("警告"), text,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
  box.setDefaultButton(QMessageBox::Yes);
  // Esc and the close box both trigger the escape button.
  box.setEscapeButton(QMessageBox::Cancel);
  Show(box);
  const auto* clicked = box.clickedButton();
  if (clicked == box.button(QMessageBox::Yes)) return SaveAnswer::kYes;
  if (clicked == box.button(QMessageBox::No)) return SaveAnswer::kNo;
  return SaveAnswer::kCancel;
}

std::optional<QString> QtDialogs::GetOpenFileName(QWidget* owner, const QString& initialDir,
                                                  const QString& fileName) {
  ModelFileIconProvider icons;  // outlives the dialog
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  PrepareFileDialog(dialog, initialDir, fileName, icons);
  return ChosenFile(dialog);
}

std::optional<QString> QtDialogs::GetSaveFileName(QWidget* owner, const QString& initialDir,
                                                  const QString& fileName) {
  ModelFileIconProvider icons;  // outlives the dialog
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // No default suffix: the model file writer appends ".lpd" itself, and the
  // window asks separately about replacing a file of the extended name.
  PrepareFileDialog(dialog, initialDir, fileName, icons);
  return ChosenFile(dialog);
}

std::optional<QString> QtDialogs::GetCsvSaveFileName(QWidget* owner, const QString& initialDir,
                                                     const QString& fileName) {
  ModelFileIconProvider icons;  // outlives the dialog
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  PrepareFileDialog(dialog, initialDir, fileName, icons);
  dialog.setNameFilter(QStringLiteral("CSV 文件 (*.csv)"));
  // The dialog adds the suffix before it asks about replacing, so the
  // question is about the file that will be written.
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  return ChosenFile(dialog);
}

std::optional<QString> QtDialogs::GetExportFileName(QWidget* owner, const QString& fileName,
                                                    const QString& filter) {
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  const QFileInfo info(fileName);
  if (!info.path().isEmpty()) dialog.setDirectory(info.absolutePath());
  dialog.selectFile(info.fileName());
  return ChosenFile(dialog);
}

bool QtDialogs::ConfirmReplace(QWidget* owner, const QString& path) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("另存为"),
                  QFileInfo(path).fileName() + QStringLiteral(" 已经存在。\n要替换它吗？"),
                  QMessageBox::Yes | QMessageBox::No, owner);
  // Replacing destroys a file: the safe answer is the default.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  Show(box);
  return box.clickedButton() == box.button(QMessageBox::Yes);
}

std::optional<QString> QtDialogs::GetReportExportFileName(QWidget* owner, const QString& title,
                                                          const QString& filter,
                                                          const QString& suggested,
                                                          const QString& suffix) {
  QFileDialog dialog(owner, title);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  // The dialog adds the suffix before it checks for an existing file, so
  // its replace question names the file that is actually written.
  dialog.setDefaultSuffix(suffix);
  dialog.setDirectory(QFileInfo(suggested).absolutePath());
  dialog.selectFile(QFileInfo(suggested).fileName());
  return ChosenFile(dialog);
}

void QtDialogs::PrintPreview(QWidget* owner, const std::function<void(QPrinter&)>& paint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  QPrintPreviewDialog preview(&printer, owner);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                   [&paint](QPrinter* target) { paint(*target); });
  preview.exec();
}

std::optional<QString> QtDialogs::GetImportFileName(QWidget* owner, const QString& initialDir) {
  // Titled by the command, not by the dialog's kind ("打开").
  QFileDialog dialog(owner, QStringLiteral("导入"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters({kInterchangeFilter, kLpFilter, kMpsFilter});
  dialog.setDirectory(DialogDirectory(initialDir));
  return ChosenFile(dialog);
}

std::optional<QString> QtDialogs::GetModelExportFileName(QWidget* owner, const QString& initialDir,
                                                         const QString& fileName) {
  // Titled by the command, not by the dialog's kind ("另存为").
  QFileDialog dialog(owner, QStringLiteral("导出模型"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters({kLpFilter, kMpsFilter});
  dialog.setDefaultSuffix(QStringLiteral("lp"));
  // The suffix follows the filter the user picks.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) {
                     dialog.setDefaultSuffix(filter == kMpsFilter ? QStringLiteral("mps")
                                                                  : QStringLiteral("lp"));
                   });
  dialog.setDirectory(DialogDirectory(initialDir));
  if (!fileName.isEmpty()) dialog.selectFile(fileName);
  return ChosenFile(dialog);
}

}  // namespace tarnel
