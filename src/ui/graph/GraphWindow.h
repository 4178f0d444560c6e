// The graph window: the picture of the graphical method for the current
// two-variable model, drawn to the window's size, with buttons to export it
// as PNG or SVG and to copy it to the clipboard.
//
// Object names: GraphWindow, GraphCanvas, ExportPngButton, ExportSvgButton,
// CopyButton, LatticeSwitch (the check box "整数点": the integer points of
// the region and the integer optimum, off at first), BranchSwitch (the check
// box "分支区域": the branch strips of one node of the branch-and-bound tree,
// for a model with integer variables; off at first) and BranchNode (that
// node's number). The tree is solved again on a thread of its own
// (TreeBuild.h) when the strips are first asked for.
#pragma once

#include <QWidget>

class QCheckBox;
class QSpinBox;

#include <memory>

#include "ui/AppState.h"
#include "ui/bbtree/TreeBuild.h"
#include "ui/graph/GraphPainter.h"
#include "ui/platform/dialogs/Dialogs.h"

namespace tarnel {

class GraphCanvas : public QWidget {
 public:
  GraphCanvas(const GraphPicture& picture, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const GraphPicture& picture_;
};

class GraphWindow : public QWidget {
 public:
  GraphWindow(AppState& app, Dialogs& dialogs, QWidget* parent);

  // Draws the model now in the store (the one the report shows).
  void Refresh();

  [[nodiscard]] const GraphPicture& Picture() const { return picture_; }

  // The commands of the buttons.
  void ExportPng();
  void ExportSvg();
  void CopyToClipboard();
  void ShowLattice(bool show);
  void ShowBranches(bool show);
  void SetBranchNode(int node);
  // The tree the strips come from, once built.
  [[nodiscard]] bool BranchTreeReady() const { return tree_data_ != nullptr; }

 private:
  void Export(const QString& suffix, const QString& filter);

  AppState& app_;
  Dialogs& dialogs_;
  GraphPicture picture_;
  GraphCanvas* canvas_ = nullptr;
  QCheckBox* lattice_ = nullptr;
  QCheckBox* branches_ = nullptr;
  QSpinBox* branch_node_ = nullptr;
  TreeBuild tree_build_;
  std::shared_ptr<const TreeData> tree_data_;

  void ApplyBranches();
};

}  // namespace tarnel
