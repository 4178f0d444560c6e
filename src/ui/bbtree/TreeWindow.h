// "分支定界树": a non-modal window that shows the branch-and-bound tree of
// the current integer model: the tree drawn (each node with its number and
// added bounds, its LP value and point in decimals or exact fractions, its
// fate; zoom with the buttons or Ctrl + wheel, pan by dragging), and the
// plain node list. Beyond kListFirstNodes nodes the list comes first; beyond
// kMaxDrawnNodes the tree is not drawn. Clicking a node (or activating its
// row) asks for its tableaux: NodeStepsChosen carries them to the step
// window. The tree exports as SVG or PNG, the log as text.
//
// Refresh solves a copy of the model again with the node log on a thread of
// its own (TreeBuild.h); the model and its outcome are not touched.
//
// Object names: TreeWindow, TreeSummary, TreeMessage, TreeTabs, TreeView,
// NodeList, TreeDecimalsButton, TreeFractionsButton, ZoomInButton,
// ZoomOutButton, ZoomFitButton, ExportPictureButton, ExportLogButton.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/bbtree/NodeSteps.h"
#include "core/steps/StepTable.h"
#include "ui/AppState.h"
#include "ui/bbtree/TreeBuild.h"
#include "ui/platform/dialogs/Dialogs.h"

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace tarnel {

class NodeListModel;

inline constexpr int32_t kListFirstNodes = 300;
inline constexpr int32_t kMaxDrawnNodes = 5000;

class TreeWindow : public QWidget {
  Q_OBJECT

 public:
  TreeWindow(AppState& app, Dialogs& dialogs, QWidget* parent = nullptr);

  // Builds the tree of the current model again (or says why there is none).
  void Refresh();
  // Shows a finished build.
  void ShowTree(std::shared_ptr<const TreeData> data);

  [[nodiscard]] bool HasTree() const { return data_ != nullptr; }
  [[nodiscard]] bool Building() const;
  [[nodiscard]] int32_t NodeCount() const;
  [[nodiscard]] int32_t DrawnNodes() const { return drawn_; }
  [[nodiscard]] const TreeData* Data() const { return data_.get(); }
  // Exact fractions rather than decimals (the step window follows it when a node opens).
  [[nodiscard]] bool Fractions() const { return fractions_; }

  // Works out the node's tableaux and sends them (NodeStepsChosen), or says
  // in TreeMessage why there are none.
  void OpenNode(int32_t node);
  void SetFractions(bool fractions);
  void ZoomBy(double factor);
  void ZoomToFit();
  void ExportPicture();
  void ExportLog();

 signals:
  void NodeStepsChosen(const tarnel::NodeSteps& steps);

 private:
  void CreateControls();
  void ShowText(const QString& text);
  void Redraw();
  void UpdateButtons();
  [[nodiscard]] NumberMode Mode() const;

  AppState& app_;
  Dialogs& dialogs_;
  TreeBuild build_;
  std::shared_ptr<const TreeData> data_;
  std::shared_ptr<const BranchTree> tree_;  // data_'s tree, shared with the list
  std::optional<NodeStepMaker> steps_;
  bool fractions_ = false;
  int32_t drawn_ = 0;

  QLabel* summary_ = nullptr;
  QLabel* message_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QGraphicsScene* scene_ = nullptr;
  QGraphicsView* view_ = nullptr;
  QTableView* list_ = nullptr;
  NodeListModel* list_model_ = nullptr;
  QRadioButton* decimals_ = nullptr;
  QRadioButton* fractions_button_ = nullptr;
  QPushButton* zoom_in_ = nullptr;
  QPushButton* zoom_out_ = nullptr;
  QPushButton* zoom_fit_ = nullptr;
  QPushButton* export_picture_ = nullptr;
  QPushButton* export_log_ = nullptr;
};

}  // namespace tarnel
