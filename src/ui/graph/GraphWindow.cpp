/*
 * Shows one picture of the graphical method and keeps it in step with the lattice check box, the
 * branch check box and the node number. Refresh rebuilds the picture from the store and puts the
 * switches' choices back on it; the switch handlers change only their own part and repaint. Export
 * and clipboard draw from the same picture, so they carry the strips and points now switched on.
 * The branch strips need a solved tree, which TreeBuild hands over later through Finished, and
 * ApplyBranches copes with the time before that.
 */
#include "ui/graph/GraphWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/bbtree/BranchBoxes.h"
#include "core/bbtree/NodeText.h"
#include "ui/graph/GraphExport.h"
#include "ui/platform/WindowKeys.h"

namespace tarnel {

// The picture is held by reference, not copied: the window changes its own picture_ and calls
// update(), and the next paint shows the change.
GraphCanvas::GraphCanvas(const GraphPicture& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
  setObjectName(QStringLiteral("GraphCanvas"));
  setMinimumSize(360, 280);
  // Qt does not clear the background before paintEvent with this attribute, so PaintGraph has to
  // cover the whole rectangle each time.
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
  branches_ = new QCheckBox(QStringLiteral("分支区域"), this);
  branches_->setObjectName(QStringLiteral("BranchSwitch"));
  branches_->setToolTip(QStringLiteral("画出分支定界树中一个节点的分支区域"));
  connect(branches_, &QCheckBox::toggled, this, &GraphWindow::ShowBranches);
  buttons->addWidget(branches_);
  branch_node_ = new QSpinBox(this);
  branch_node_->setObjectName(QStringLiteral("BranchNode"));
  branch_node_->setPrefix(QStringLiteral("节点 "));
  // Only node 0 can be chosen until a tree has arrived; ApplyBranches then widens the range to the
  // tree's node count.
  branch_node_->setRange(0, 0);
  connect(branch_node_, &QSpinBox::valueChanged, this, &GraphWindow::SetBranchNode);
  buttons->addWidget(branch_node_);
  // The context object this ends the connection with the window. ApplyBranches reads the switches
  // again, so a tree that arrives after the box was unticked is kept but not drawn.
  connect(&tree_build_, &TreeBuild::Finished, this, [this](std::shared_ptr<const TreeData> data) {
    tree_data_ = std::move(data);
    ApplyBranches();
  });
  buttons->addStretch(1);
  buttons->addWidget(MakeCloseButton(*this));
  CloseOnEscape(*this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(canvas_, 1);
  layout->addLayout(buttons);
  resize(760, 620);
}

void GraphWindow::Refresh() {
  // The new picture replaces the old one whole, with its lattice and strips; both are applied
  // again below from the state of the check boxes.
  picture_ = MakeGraphPicture(app_.Store, app_.Format);
  ShowIntegerPoints(picture_, lattice_->isChecked());
  // The strips belong to the tree of the model now shown.
  tree_build_.Cancel();
  // Without the tree ApplyBranches cannot draw strips of the former model; it shows the waiting
  // caption instead.
  tree_data_.reset();
  // The strips are drawn over two axes and come from branching on integer variables, so the switch
  // is enabled only when the model has both.
  const bool integer = app_.Store.VarCount == 2 && HasIntegerVariables(app_.Store);
  branches_->setEnabled(integer);
  branch_node_->setEnabled(integer && branches_->isChecked());
  // With the box unticked nothing is solved here; ShowBranches starts the build when the strips
  // are asked for.
  if (integer && branches_->isChecked()) tree_build_.Start(app_.Store);
  ApplyBranches();
}

void GraphWindow::ShowBranches(bool show) {
  // When the states differ, setChecked emits toggled, and the nested call does the work with equal
  // states. The outer call then goes on and repeats it, which the tests on tree_data_ and
  // Running() allow for.
  if (branches_->isChecked() != show) branches_->setChecked(show);  // calls back here
  branch_node_->setEnabled(show && branches_->isEnabled());
  // Unticking the box keeps the tree, so ticking it again for the same model solves nothing twice.
  if (show && branches_->isEnabled() && !tree_data_ && !tree_build_.Running()) {
    tree_build_.Start(app_.Store);
  }
  ApplyBranches();
}

void GraphWindow::SetBranchNode(int node) {
  // setValue clamps to the range: with nodes 0 to 4, asking for 9 selects 4.
  if (branch_node_->value() != node) branch_node_->setValue(node);  // calls back here
  ApplyBranches();
}

// Clears the old strips first, so a switch that is off or disabled leaves none behind. A missing
// tree gives only a caption, a tree without nodes gives nothing, and the canvas is repainted in
// each case.
void GraphWindow::ApplyBranches() {
  picture_.Branches.clear();
  picture_.BranchCaption.clear();
  if (branches_->isChecked() && branches_->isEnabled()) {
    if (!tree_data_) {
      picture_.BranchCaption = QStringLiteral("；正在建立分支定界树…");
    } else if (!tree_data_->Tree.Nodes.empty()) {
      const BranchTree& tree = tree_data_->Tree;
      {
        // A smaller range can change the value and emit valueChanged, which would run this method
        // again from inside itself. For example, a value of 9 left from an older tree becomes 4
        // when the new one has 5 nodes.
        const QSignalBlocker block(branch_node_);
        branch_node_->setRange(0, static_cast<int>(tree.Nodes.size()) - 1);
      }
      // Read after the range was set, so the number is an index within tree.Nodes.
      const int32_t node = branch_node_->value();
      // The sign conditions and a binary's 0..1 bound the boxes too.
      auto strip_of = [this](const BoundBox& box, bool own) {
        BranchStrip strip;
        for (size_t k = 0; k < 2; ++k) {
          const auto j = static_cast<int32_t>(k);
          const bool binary = KindOf(app_.Store, j) == VarKind::kBinary;
          // The node's own bound comes first, then the bound the variable has by its kind. A
          // binary with only the upper bound 0 gets the strip 0 to 0; a general variable that is
          // not free, with only the lower bound 2, keeps its upper side open.
          if (box.Lower[k]) {
            strip.Lower[k] = box.Lower[k]->get_d();
          } else if (binary || !IsFree(app_.Store, j)) {
            strip.Lower[k] = 0.0;
          }
          if (box.Upper[k]) {
            strip.Upper[k] = box.Upper[k]->get_d();
          } else if (binary) {
            strip.Upper[k] = 1.0;
          }
        }
        strip.Label = QString::fromStdString(box.Label);
        strip.Own = own;
        return strip;
      };
      // The node's own box goes in first, marked as own; the boxes of its children follow.
      picture_.Branches.push_back(strip_of(NodeBox(tree, node, 2), true));
      QStringList labels;
      for (const BoundBox& box : ChildBoxes(tree, node, 2)) {
        picture_.Branches.push_back(strip_of(box, false));
        labels << QString::fromStdString(box.Label);
      }
      // Short: the strips carry their bounds themselves.
      picture_.BranchCaption =
          QStringLiteral("；节点 %1").arg(node) +
          (labels.isEmpty() ? QStringLiteral("（") + QString::fromStdString(FateText(tree, node)) +
                                  QStringLiteral("）")
                            : QStringLiteral(" 的分支"));
      // A node without children has no labels, so this also clears the tip of the node shown
      // before.
      branch_node_->setToolTip(labels.join(QStringLiteral(" | ")));
    }
  }
  canvas_->update();
}

void GraphWindow::ShowLattice(bool show) {
  if (lattice_->isChecked() != show) lattice_->setChecked(show);  // calls back here
  // After setChecked the nested call has already changed the picture, and the outer call ends
  // here.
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
  // The test ignores case: "plot.PNG" stays as it is, "plot" becomes "plot.png", and "plot.svg"
  // chosen for a PNG becomes "plot.svg.png".
  if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
  // The file holds the picture at the size the window shows it.
  const QSize size = canvas_->size().expandedTo(QSize(480, 360));
  // The reason for a failure goes to the log with the path; the user gets a general message.
  const FileResult written = WriteGraphFile(picture_, path, size);
  if (!written) {
    qWarning("cannot export %s: %s", qPrintable(path), written.Reason().c_str());
    dialogs_.Prompt(this, QStringLiteral("文件保存失败"));
  }
}

void GraphWindow::CopyToClipboard() {
  // Uses the canvas size as it is, without the 480 x 360 minimum that Export applies.
  QGuiApplication::clipboard()->setImage(RenderGraphImage(picture_, canvas_->size()));
}

}  // namespace tarnel
