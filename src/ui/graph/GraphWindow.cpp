#include "ui/graph/GraphWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/graph/GraphExport.h"
#include "ui/platform/WindowKeys.h"

namespace tarnel {

GraphCanvas::GraphCanvas(const GraphPicture& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
  setObjectName(QStringLiteral("GraphCanvas"));
  setMinimumSize(360, 280);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphCanvas::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PaintGraph(painter, QRectF(rect()), picture_);
}

GraphWindow::GraphWindow(AppState& app, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), dialogs_(dialogs) {
  setObjectName(QStringLiteral("GraphWindow"));
  setWindowTitle(QStringLiteral("图解法"));
  canvas_ = new GraphCanvas(picture_, this);

  const auto add_button = [this](const char* name, const QString& caption,
                                 void (GraphWindow::*handler)()) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, handler);
    return button;
  };
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(
      add_button("ExportPngButton", QStringLiteral("导出PNG..."), &GraphWindow::ExportPng));
  buttons->addWidget(
      add_button("ExportSvgButton", QStringLiteral("导出SVG..."), &GraphWindow::ExportSvg));
  buttons->addWidget(
      add_button("CopyButton", QStringLiteral("复制图形"), &GraphWindow::CopyToClipboard));
  lattice_ = new QCheckBox(QStringLiteral("整数点"), this);
  lattice_->setObjectName(QStringLiteral("LatticeSwitch"));
  lattice_->setToolTip(QStringLiteral("画出可行域内的整数点，并标出整数最优解"));
  connect(lattice_, &QCheckBox::toggled, this, &GraphWindow::ShowLattice);
  buttons->addWidget(lattice_);
  buttons->addStretch(1);
  buttons->addWidget(MakeCloseButton(*this));
  CloseOnEscape(*this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(canvas_, 1);
  layout->addLayout(buttons);
  resize(760, 620);
}

void GraphWindow::Refresh() {
  picture_ = MakeGraphPicture(app_.Store, app_.Format);
  ShowIntegerPoints(picture_, lattice_->isChecked());
  canvas_->update();
}

void GraphWindow::ShowLattice(bool show) {
  if (lattice_->isChecked() != show) lattice_->setChecked(show);  // calls back here
  if (picture_.ShowLattice == show) return;
  ShowIntegerPoints(picture_, show);
  canvas_->update();
}

void GraphWindow::ExportPng() {
  Export(QStringLiteral(".png"), QStringLiteral("PNG 图像 (*.png)"));
}

void GraphWindow::ExportSvg() {
  Export(QStringLiteral(".svg"), QStringLiteral("SVG 图像 (*.svg)"));
}

void GraphWindow::Export(const QString& suffix, const QString& filter) {
  const std::optional<QString> chosen = dialogs_.GetExportFileName(
      this, QDir::homePath() + QStringLiteral("/图解法") + suffix, filter);
  if (!chosen) return;
  QString path = *chosen;
  if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
  // The file holds the picture at the size the window shows it.
  const QSize size = canvas_->size().expandedTo(QSize(480, 360));
  const FileResult written = WriteGraphFile(picture_, path, size);
  if (!written) {
    qWarning("cannot export %s: %s", qPrintable(path), written.Reason().c_str());
    dialogs_.Prompt(this, QStringLiteral("文件保存失败"));
  }
}

void GraphWindow::CopyToClipboard() {
  QGuiApplication::clipboard()->setImage(RenderGraphImage(picture_, canvas_->size()));
}

}  // namespace tarnel
