// The additions to "工程" after the project items: the recent-files menu,
// opening a model file dropped on the window, and the report on paper
// (print preview), as PDF and as UTF-8 text.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTimer>
#include <QUrl>

#include "ui/main/ReportBox.h"
#include "ui/main/TForm1.h"
#include "ui/output/ReportPages.h"
#include "ui/shared/ReportFont.h"

namespace tarnel {
namespace {

// The single local ".lpd" file a drag carries, or an empty text.
QString DroppedModelFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return {};
  const QString path = urls.constFirst().toLocalFile();
  if (!path.endsWith(QStringLiteral(".lpd"), Qt::CaseInsensitive)) return {};
  return path;
}

// Menu texts read "&" as the mark of an accelerator; a path shows as it is.
QString MenuText(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return escaped;
}

}  // namespace

void TForm1::CreateOutputItems(QMenu* project) {
  project->addSeparator();
  RecentMenu_ = project->addMenu(QStringLiteral("最近打开的文件"));
  RecentMenu_->setObjectName(QStringLiteral("RecentMenu"));
  // Files deleted since the menu was last built disappear before it shows.
  connect(RecentMenu_, &QMenu::aboutToShow, this, &TForm1::RebuildRecentMenu);
  RebuildRecentMenu();

  project->addSeparator();
  const auto add_item = [this, project](const char* name, const QString& caption,
                                        void (TForm1::*handler)()) {
    auto* item = new QAction(caption, this);
    item->setObjectName(QString::fromLatin1(name));
    item->setEnabled(false);  // until a report is shown
    connect(item, &QAction::triggered, this, handler);
    project->addAction(item);
    return item;
  };
  PrintItem_ = add_item("PrintItem", QStringLiteral("打印…"), &TForm1::PrintClick);
  PrintItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  PrintItem_->setShortcutContext(Qt::WindowShortcut);
  ExportPdfItem_ = add_item("ExportPdfItem", QStringLiteral("导出为PDF…"), &TForm1::ExportPdfClick);
  ExportTextItem_ =
      add_item("ExportTextItem", QStringLiteral("导出为文本…"), &TForm1::ExportTextClick);
}

void TForm1::RebuildRecentMenu() {
  RecentMenu_->clear();
  const QStringList paths = recent_.Existing();
  for (qsizetype k = 0; k < paths.size(); ++k) {
    const QString path = paths.at(k);
    auto* item = RecentMenu_->addAction(QStringLiteral("%1 %2").arg(k + 1).arg(MenuText(path)));
    item->setObjectName(QStringLiteral("RecentFile%1").arg(k + 1));
    item->setData(path);
    // Run after the menu has closed: opening may show modal dialogs.
    connect(item, &QAction::triggered, this,
            [this, path] { QTimer::singleShot(0, this, [this, path] { OpenFile(path); }); });
  }
  RecentMenu_->menuAction()->setEnabled(!paths.isEmpty());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedModelFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DroppedModelFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // The drag ends first; the save question and the read come after it.
  QTimer::singleShot(0, this, [this, path] { OpenFile(path); });
}

QStringList TForm1::ReportLines() const { return Memo1_->Lines(); }

// The project's name with the export's suffix, next to the project's file.
QString TForm1::ExportName(const QString& suffix) const {
  const QString directory = DialogDirectory();
  QString base = ProjectName;
  if (base.endsWith(QStringLiteral(".lpd"), Qt::CaseInsensitive)) base.chop(4);
  return QDir::cleanPath(directory + QLatin1Char('/') + base + QLatin1Char('.') + suffix);
}

void TForm1::PrintClick() {
  const QStringList lines = ReportLines();
  const QFont font = ReportPrintFont(ReportFont());
  dialogs_.PrintPreview(
      this, [lines, font](QPrinter& printer) { PaintReportPages(printer, lines, font); });
}

void TForm1::ExportPdfClick() {
  const std::optional<QString> path = dialogs_.GetReportExportFileName(
      this, QStringLiteral("导出为PDF"), QStringLiteral("PDF 文件 (*.pdf)"), ExportName("pdf"),
      "pdf");
  if (!path) return;
  if (!WriteReportPdf(*path, ReportLines(), ReportPrintFont(ReportFont()), windowTitle())) {
    dialogs_.Prompt(this, QStringLiteral("文件保存失败"));
  }
}

void TForm1::ExportTextClick() {
  const std::optional<QString> path = dialogs_.GetReportExportFileName(
      this, QStringLiteral("导出为文本"), QStringLiteral("文本文件 (*.txt)"), ExportName("txt"),
      "txt");
  if (!path) return;
  if (!WriteReportText(*path, ReportLines())) {
    dialogs_.Prompt(this, QStringLiteral("文件保存失败"));
  }
}

}  // namespace tarnel
