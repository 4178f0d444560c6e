/*
 * Shows one finished build at a time, as a drawing and as a list. Refresh cancels the build in
 * progress, empties the window through ShowText and starts the next; its Finished signal brings
 * the result to ShowTree, which fills summary, list and drawing. Two members steer the rest: a
 * null data_ means there is nothing to show, and drawn_ at 0 means there is no picture, and
 * zooming, exporting and the button states go by them. A click in the drawing and an activated row
 * both end in OpenNode, which emits the node's steps.
 */
#include "ui/bbtree/TreeWindow.h"

#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <span>
#include <string>

#include "core/bbtree/NodeText.h"
#include "core/exact/ExactNumber.h"
#include "core/files/FileAccess.h"
#include "core/text/IntegerReport.h"
#include "ui/bbtree/NodeListModel.h"
#include "ui/bbtree/TreeScene.h"
#include "ui/platform/WindowKeys.h"

namespace tarnel {
namespace {

constexpr double kZoomStep = 1.25;
constexpr int kClickSlop = 4;         // pixels a press may move and still be a click
constexpr double kSmallestFit = 0.6;  // "适合窗口" shrinks no further: the texts stay legible

// The tree's view: drag to pan, Ctrl + wheel to zoom, a click (a press and
// release without moving) on a node reports it.
class TreeCanvas : public QGraphicsView {
 public:
  TreeCanvas(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent) {
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
  }
  std::function<void(int32_t)> NodeClicked;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Kept for the release, which tells a click from a drag by the distance between the two
    // points.
    press_ = event->position().toPoint();
    QGraphicsView::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QGraphicsView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // The Manhattan length adds both axes: 2 right and 2 down make 4, still a click, but 3 right
    // and 2 down make 5, a drag.
    if ((event->position().toPoint() - press_).manhattanLength() > kClickSlop) return;
    const int32_t node = NodeOfItem(itemAt(event->position().toPoint()));
    if (node >= 0 && NodeClicked) NodeClicked(node);
  }
  // With Ctrl held the event ends here, so the view does not scroll while it zooms; a plain wheel
  // turn goes on to the base class and scrolls.
  void wheelEvent(QWheelEvent* event) override {
    if (event->modifiers() & Qt::ControlModifier) {
      const double factor = event->angleDelta().y() > 0 ? kZoomStep : 1.0 / kZoomStep;
      scale(factor, factor);
      event->accept();
      return;
    }
    QGraphicsView::wheelEvent(event);
  }

 private:
  QPoint press_;
};

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TreeWindow::TreeWindow(AppState& app, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), dialogs_(dialogs) {
  setObjectName(QStringLiteral("TreeWindow"));
  setWindowTitle(QStringLiteral("分支定界树"));
  CreateControls();
  connect(&build_, &TreeBuild::Finished, this, &TreeWindow::ShowTree);
  resize(960, 640);
}

void TreeWindow::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("TreeSummary"));
  summary_->setWordWrap(true);
  layout->addWidget(summary_);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("TreeMessage"));
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("color: #a00000"));
  message_->hide();
  layout->addWidget(message_);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("TreeTabs"));
  scene_ = new QGraphicsScene(this);
  auto* canvas = new TreeCanvas(scene_, tabs_);
  canvas->setObjectName(QStringLiteral("TreeView"));
  // TreeCanvas has no Q_OBJECT and so no signals of its own; this callback takes the place of one.
  canvas->NodeClicked = [this](int32_t node) { OpenNode(node); };
  view_ = canvas;
  list_ = new QTableView(tabs_);
  list_->setObjectName(QStringLiteral("NodeList"));
  list_model_ = new NodeListModel(this);
  list_->setModel(list_model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  // The row can be passed as the node index because the list has one row per node in index order
  // and no sorting proxy sits in between.
  connect(list_, &QTableView::activated, this,
          [this](const QModelIndex& index) { OpenNode(index.row()); });
  tabs_->addTab(view_, QStringLiteral("树形图"));
  tabs_->addTab(list_, QStringLiteral("节点列表"));
  layout->addWidget(tabs_, 1);

  auto* buttons = new QHBoxLayout;
  decimals_ = new QRadioButton(QStringLiteral("小数"), this);
  decimals_->setObjectName(QStringLiteral("TreeDecimalsButton"));
  decimals_->setChecked(true);
  fractions_button_ = new QRadioButton(QStringLiteral("分数"), this);
  fractions_button_->setObjectName(QStringLiteral("TreeFractionsButton"));
  // One connection covers both buttons: radio buttons with the same parent exclude each other, so
  // choosing decimals unchecks this one and fires its toggled signal.
  connect(fractions_button_, &QRadioButton::toggled, this, &TreeWindow::SetFractions);
  buttons->addWidget(decimals_);
  buttons->addWidget(fractions_button_);
  buttons->addSpacing(16);
  const auto add_button = [this, buttons](const char* name, const QString& caption, auto handler) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, handler);
    buttons->addWidget(button);
    return button;
  };
  zoom_in_ = add_button("ZoomInButton", QStringLiteral("放大"), [this] { ZoomBy(kZoomStep); });
  zoom_out_ =
      add_button("ZoomOutButton", QStringLiteral("缩小"), [this] { ZoomBy(1.0 / kZoomStep); });
  zoom_fit_ = add_button("ZoomFitButton", QStringLiteral("适合窗口"), [this] { ZoomToFit(); });
  buttons->addStretch(1);
  export_picture_ =
      add_button("ExportPictureButton", QStringLiteral("导出图片…"), [this] { ExportPicture(); });
  export_log_ = add_button("ExportLogButton", QStringLiteral("导出日志…"), [this] { ExportLog(); });
  buttons->addWidget(MakeCloseButton(*this));
  layout->addLayout(buttons);
  CloseOnEscape(*this);
  // Reads the pointers of the tabs and buttons, so it must come after they are all created. With
  // no data yet it hides the tabs and disables the buttons it manages.
  UpdateButtons();
}

bool TreeWindow::Building() const { return build_.Running(); }

int32_t TreeWindow::NodeCount() const {
  return data_ ? static_cast<int32_t>(data_->Tree.Nodes.size()) : 0;
}

// Empties the window down to one line of text. The window holds a build through data_, tree_ and
// the list model's pointer; all three are released here, so a large old tree does not stay in
// memory on their account while the next one is solved.
void TreeWindow::ShowText(const QString& text) {
  data_.reset();
  tree_.reset();
  steps_.reset();
  scene_->clear();
  drawn_ = 0;
  list_model_->SetTree(nullptr, Mode(), app_.Format);
  summary_->setText(text);
  message_->hide();
  UpdateButtons();
}

void TreeWindow::Refresh() {
  // Needed even when no new build follows: otherwise a build of the earlier model could still
  // finish and replace the text set below with its tree.
  build_.Cancel();
  if (!app_.Flags.HaveModel) {
    ShowText(QStringLiteral("当前无模型"));
    return;
  }
  if (!HasIntegerVariables(app_.Store)) {
    ShowText(QStringLiteral("当前模型没有整数变量，没有分支定界树"));
    return;
  }
  ShowText(QStringLiteral("正在求解，建立分支定界树…"));
  build_.Start(app_.Store);
}

void TreeWindow::ShowTree(std::shared_ptr<const TreeData> data) {
  data_ = std::move(data);
  // The aliasing constructor: tree_ points at the tree inside data_ but shares ownership of the
  // whole TreeData. Nothing is copied, and the list's pointer alone keeps the tree valid.
  tree_ = std::shared_ptr<const BranchTree>(data_, &data_->Tree);
  steps_.reset();
  message_->hide();
  const int32_t count = NodeCount();
  QString summary = QStringLiteral("共 %1 个节点，按求解顺序编号。\n").arg(count);
  if (const std::optional<std::string> line =
          IntegerResultLine(data_->Store, OutcomeOf(data_->State), app_.Format)) {
    summary += Text(*line) + QLatin1Char('\n');
  }
  const std::vector<int32_t>& roots = data_->Tree.Roots;
  // Several roots are possible, as the search for uniqueness has its own; the first root of that
  // kind is named and the loop stops.
  for (int32_t root : roots) {
    if (data_->Tree.Nodes[static_cast<size_t>(root)].Search == NodeSearch::kUniqueness) {
      summary += QStringLiteral("节点 %1 起（树形图右侧）是证明整数最优解唯一的搜索。").arg(root);
      break;
    }
  }
  if (count > kMaxDrawnNodes) {
    summary += QStringLiteral("节点超过 %1 个，不画树形图，只列出节点。").arg(kMaxDrawnNodes);
  }
  summary +=
      QStringLiteral("点击节点（或在列表中双击）可在单纯形表窗口中查看该节点的对偶单纯形法步骤。");
  summary_->setText(summary);
  // Must come before UpdateButtons, which reads the drawn_ set here.
  Redraw();
  tabs_->setTabEnabled(0, count <= kMaxDrawnNodes);
  // 300 nodes open on the drawing and 301 on the list, with the drawing one tab away. At 5001 the
  // drawing tab is disabled, and since kListFirstNodes is below kMaxDrawnNodes the list is then
  // the tab chosen.
  tabs_->setCurrentIndex(count > kListFirstNodes ? 1 : 0);
  UpdateButtons();
  if (count <= kMaxDrawnNodes) ZoomToFit();
}

// Makes list and drawing again from data_ in the current number mode. drawn_ stays 0 unless
// DrawTree has run, so without data or beyond kMaxDrawnNodes the scene is left empty and the list
// alone is filled.
void TreeWindow::Redraw() {
  list_model_->SetTree(tree_, Mode(), app_.Format);
  drawn_ = 0;
  scene_->clear();
  if (!data_ || NodeCount() > kMaxDrawnNodes) return;
  DrawTree(*scene_, data_->Tree, data_->Layout, Mode(), app_.Format);
  drawn_ = NodeCount();
}

NumberMode TreeWindow::Mode() const {
  return fractions_ ? NumberMode::kFraction : NumberMode::kDecimal;
}

// Reached from the button's toggled signal and by direct calls. A direct call that differs from
// the button only moves the buttons; the toggled signal this causes enters again with both in
// agreement, and that inner call does the work once.
void TreeWindow::SetFractions(bool fractions) {
  if (fractions_button_->isChecked() != fractions) {
    fractions_button_->setChecked(fractions);  // comes back through toggled
    // This is the line that takes effect on the way back to decimals: a checked radio button in an
    // exclusive set ignores setChecked(false), so checking its sibling is what unchecks it. On the
    // way to fractions it changes nothing.
    decimals_->setChecked(!fractions);
    return;
  }
  fractions_ = fractions;
  // New number texts keep the user's zoom, so the saved transform is put back instead of fitting
  // again as ShowTree does.
  const QTransform transform = view_->transform();
  Redraw();
  view_->setTransform(transform);
}

void TreeWindow::ZoomBy(double factor) { view_->scale(factor, factor); }

void TreeWindow::ZoomToFit() {
  if (drawn_ == 0) return;
  // Fitted, but never so small that the texts cannot be read: a big tree
  // opens at its root and is panned.
  view_->resetTransform();
  const QRectF rect = scene_->sceneRect();
  const QSize port = view_->viewport()->size();
  const double fit = std::min(port.width() / rect.width(), port.height() / rect.height());
  // A 2000 x 1000 scene in a 900 x 500 viewport fits at min(0.45, 0.5) = 0.45 and is shown at 0.6;
  // a small tree that would fit at 1.6 stays at 1.0. The unclamped fit is kept for the test below,
  // which asks whether parts lie outside the view.
  const double scale = std::clamp(fit, kSmallestFit, 1.0);
  view_->scale(scale, scale);
  if (data_ && !data_->Tree.Roots.empty() && fit < kSmallestFit) {
    const QList<QGraphicsItem*> items = scene_->items();
    for (QGraphicsItem* item : items) {
      // Box and text carry the same index; the test for no parent picks the box, whose rectangle
      // is the one to centre on.
      if (item->parentItem() == nullptr && NodeOfItem(item) == data_->Tree.Roots.front()) {
        view_->centerOn(item->sceneBoundingRect().center().x(), item->sceneBoundingRect().top());
        break;
      }
    }
  }
}

void TreeWindow::OpenNode(int32_t node) {
  if (!data_ || node < 0 || node >= NodeCount()) return;
  // Made for the first node opened and reused for later ones. ShowText and ShowTree drop it
  // whenever they change data_, so it belongs to the tree on show.
  if (!steps_) steps_.emplace(data_->Store);
  const NodeSteps steps = steps_->StepsOf(data_->Tree, node);
  if (!steps.Error.empty()) {
    message_->setText(QStringLiteral("节点 %1：").arg(node) + Text(steps.Error));
    message_->show();
    return;
  }
  // Removes the message an earlier node may have left.
  message_->hide();
  emit NodeStepsChosen(steps);
}

void TreeWindow::ExportPicture() {
  if (drawn_ == 0) return;
  const std::optional<QString> chosen = dialogs_.GetExportFileName(
      this, QStringLiteral("分支定界树.svg"), QStringLiteral("SVG 图像 (*.svg);;PNG 图像 (*.png)"));
  if (!chosen) return;
  QString path = *chosen;
  // WriteTreePicture picks the format by the ending and refuses others, so a name with neither
  // gets one: "tree" becomes "tree.svg", and "tree.jpg" becomes "tree.jpg.svg".
  if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) &&
      !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
    path += QStringLiteral(".svg");
  }
  const FileResult result = WriteTreePicture(*scene_, path);
  if (!result.Ok()) {
    // The reason goes to the log output, while the user sees a general message.
    qWarning("%s: %s", qPrintable(path), result.Reason().c_str());
    dialogs_.Prompt(this, QStringLiteral("文件保存失败"));
  }
}

// Needs the data but no drawing, so a tree beyond kMaxDrawnNodes can still be exported as text,
// with numbers in the mode now chosen.
void TreeWindow::ExportLog() {
  if (!data_) return;
  const std::optional<QString> chosen = dialogs_.GetExportFileName(
      this, QStringLiteral("分支定界树.txt"), QStringLiteral("文本文件 (*.txt)"));
  if (!chosen) return;
  QString path = *chosen;
  if (!path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) path += QStringLiteral(".txt");
  const std::string text = NodeLogText(data_->Tree, Mode(), app_.Format);
  const FileResult result =
      ReplaceFileContents(QFile::encodeName(path).toStdString(),
                          std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!result.Ok()) {
    qWarning("%s: %s", qPrintable(path), result.Reason().c_str());
    dialogs_.Prompt(this, QStringLiteral("文件保存失败"));
  }
}

// Has to run after each change of data_ or drawn_. The two differ for a tree of 5001 nodes: number
// mode and log export are on, zoom and picture export off.
void TreeWindow::UpdateButtons() {
  const bool any = data_ != nullptr;
  decimals_->setEnabled(any);
  fractions_button_->setEnabled(any);
  zoom_in_->setEnabled(drawn_ > 0);
  zoom_out_->setEnabled(drawn_ > 0);
  zoom_fit_->setEnabled(drawn_ > 0);
  export_picture_->setEnabled(drawn_ > 0);
  export_log_->setEnabled(any);
  tabs_->setVisible(any);
}

}  // namespace tarnel
