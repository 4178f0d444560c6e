// The item "分支定界树" and its window, driven through the main window with
// the textbook integer program (max 5x1 + 8x2, x1 + x2 <= 6,
// 5x1 + 9x2 <= 45; relaxation 41.25, integer optimum 40 at (0, 5)): the
// tree drawn and listed, decimals and fractions, a click on a node opening
// its dual simplex steps in the step window, the exports, big trees, and
// the branch strips of the graph window.
#include <QCheckBox>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include "ObjectNames.h"
#include "TreeFixture.h"
#include "core/integer/IntegerSolve.h"
#include "main/MainWindowFixture.h"
#include "ui/bbtree/TreeScene.h"
#include "ui/bbtree/TreeWindow.h"
#include "ui/graph/GraphWindow.h"
#include "ui/steps/StepsWindow.h"

namespace tarnel::testing {
namespace {

// Each test computes a model through the wizard item, opens a window through its menu item and
// reads the widgets by object name, so the menu wiring is tested along with the windows.
class TreeWindowTest : public MainWindowTest {
 protected:
  // A Compute of model as the wizard does it: the integer solve.
  void ComputeModel(const ModelStore& model) {
    // The runner captures the model by value, since it stays installed on the form after this call
    // returns. WizardAccepted turns true only when the solve is over and HaveModel is set, so the
    // main window finds a finished result when it looks.
    form_->SetWizardRunner([model](AppState& app, Dialogs&, QWidget*) {
      app.Flags.WizardAccepted = false;
      app.Store = model;
      static_cast<void>(SolveModel(app.Store, app.Solver));
      app.Flags.HaveModel = true;
      app.Flags.WizardAccepted = true;
    });
    Trigger(kMenuWizard);
  }

  TreeWindow* OpenTree() {
    Trigger(kMenuTree);
    auto* window = form_->findChild<TreeWindow*>(QString::fromLatin1(kTreeWindow));
    // The ASSERT macros return void and cannot be used in a function with a result. A failed
    // EXPECT plus a null return takes their place, and callers assert on the pointer.
    EXPECT_NE(window, nullptr);
    if (window == nullptr) return nullptr;
    EXPECT_TRUE(window->isVisible());
    // The menu item returns before the tree is there; qWaitFor runs the event loop until it
    // arrives, for ten seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([window] { return window->HasTree(); }, 10000));
    return window;
  }

  // Both the type and the object name must match; a widget found under the name but of another
  // class counts as missing, and the failure message gives the name.
  template <typename T>
  static T* In(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Null as long as no step window has been created, which is why callers assert after the click
  // that should open it.
  StepsWindow* Steps() const {
    return form_->findChild<StepsWindow*>(QString::fromLatin1(kStepsWindow));
  }

  static QString StepCell(StepsWindow* window, int row, int column) {
    // A table cell that was never given an item yields null here and reads as an empty string.
    const QTableWidgetItem* item = In<QTableWidget>(window, kStepTable)->item(row, column);
    return item ? item->text() : QString();
  }

  // Reads the display text through the model, so it works for rows scrolled out of sight. The
  // tests use column 3 for the branch, 4 for the value, 5 for the point and 6 for the outcome; row
  // n holds node n.
  static QString ListCell(TreeWindow* window, int row, int column) {
    auto* list = In<QTableView>(window, kTreeNodeList);
    return list->model()->index(row, column).data().toString();
  }
};

TEST_F(TreeWindowTest, MenuItemFollowsTheDualItemAndIntegerModels) {
  auto* analysis = Find<QMenu>(kMenuAnalysis);
  QAction* item = Find<QAction>(kMenuTree);
  const QList<QAction*> actions = analysis->actions();
  const qsizetype dual = actions.indexOf(Find<QAction>(kMenuDual));
  // Guards the index dual - 1 below: indexOf gives -1 for an action that is not in the menu, and 0
  // would leave no room for the separator.
  ASSERT_GE(dual, 1);
  EXPECT_TRUE(actions[dual - 1]->isSeparator());
  EXPECT_EQ(actions.indexOf(item), dual + 1);
  EXPECT_EQ(item->text(), QStringLiteral("分支定界树"));
  EXPECT_FALSE(item->isEnabled());
  ComputeModel(TextbookIntegerModel());
  EXPECT_TRUE(item->isEnabled());
  ComputeModel(MaxSample().Store);
  EXPECT_FALSE(item->isEnabled());
}

TEST_F(TreeWindowTest, TextbookTreeDrawnAndListed) {
  ComputeModel(TextbookIntegerModel());
  // Kept to compare with after the tree search, which fixes variables' bounds and must not leak
  // them into the model on the main window.
  const ModelStore before = app_.Store;
  TreeWindow* window = OpenTree();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(app_.Store == before);  // the window solved a copy
  const int32_t count = window->NodeCount();
  EXPECT_EQ(count, static_cast<int32_t>(window->Data()->Tree.Nodes.size()));
  EXPECT_GT(count, 9);
  EXPECT_EQ(window->DrawnNodes(), count);
  EXPECT_EQ(In<QTabWidget>(window, kTreeTabs)->currentIndex(), 0);  // the picture first
  const QString summary = In<QLabel>(window, kTreeSummary)->text();
  EXPECT_TRUE(summary.startsWith(QStringLiteral("共 %1 个节点，按求解顺序编号。").arg(count)));
  EXPECT_TRUE(
      summary.contains(QStringLiteral("此优化问题有唯一整数最优解：Opt(X)=(0，5)，MaxZ=40")))
      << summary.toStdString();

  EXPECT_EQ(ListCell(window, 0, 3), QStringLiteral("根节点"));
  // 5 * 2.25 + 8 * 3.75 = 41.25, or 165/4 once the switch is on fractions. An infeasible node has
  // no value, so row 3 shows the word in the same column.
  EXPECT_EQ(ListCell(window, 0, 4), QStringLiteral("41.25"));
  EXPECT_EQ(ListCell(window, 0, 5), QStringLiteral("(2.25, 3.75)"));
  EXPECT_EQ(ListCell(window, 0, 6), QStringLiteral("分支 x1"));
  EXPECT_EQ(ListCell(window, 8, 6), QStringLiteral("最优整数解"));
  EXPECT_EQ(ListCell(window, 3, 4), QStringLiteral("不可行"));
  In<QRadioButton>(window, kTreeFractions)->click();
  EXPECT_EQ(ListCell(window, 0, 4), QStringLiteral("165/4"));
  // With x1 held at 2 the second constraint gives x2 = (45 - 10) / 9 = 35/9, and the value is 10 +
  // 280/9 = 370/9.
  EXPECT_EQ(ListCell(window, 1, 5), QStringLiteral("(2, 35/9)"));
  // The boxes in the picture follow the switch.
  bool found = false;
  // The scene's items() also lists child items, so the label inside a box turns up here; the cast
  // gives null for boxes and lines.
  for (QGraphicsItem* item : In<QGraphicsView>(window, kTreeView)->scene()->items()) {
    auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
    if (text && NodeOfItem(text) == 1) {
      EXPECT_EQ(text->text(), QStringLiteral("节点 1：x1<=2\nz = 370/9\n(2, 35/9)\n分支 x2"));
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(TreeWindowTest, ClickOnANodeShowsItsDualSimplexSteps) {
  ComputeModel(TextbookIntegerModel());
  TreeWindow* window = OpenTree();
  ASSERT_NE(window, nullptr);
  auto* view = In<QGraphicsView>(window, kTreeView);
  QGraphicsItem* box = nullptr;
  for (QGraphicsItem* item : view->scene()->items()) {
    // A box and the text in it both carry the node's number; only the box has no parent item.
    if (item->parentItem() == nullptr && NodeOfItem(item) == 1) box = item;
  }
  ASSERT_NE(box, nullptr);
  // Scrolling comes before the mapping: viewport coordinates depend on the scroll position, and a
  // point outside the viewport would hit nothing.
  view->centerOn(box);
  const QPoint at = view->mapFromScene(box->sceneBoundingRect().center());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  StepsWindow* steps = Steps();
  ASSERT_NE(steps, nullptr);
  EXPECT_TRUE(steps->isVisible());
  EXPECT_EQ(steps->windowTitle(), QStringLiteral("节点 1 的单纯形表 - 第 1 步（共 2 步）"));
  EXPECT_TRUE(In<QRadioButton>(steps, kStepDecimals)->isChecked());  // as the tree shows them
  In<QRadioButton>(window, kTreeFractions)->click();
  // The click is repeated because the step window takes its number format when a node is opened.
  // The saved point is used again, not the item pointer.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(In<QRadioButton>(steps, kStepFractions)->isChecked());
  // Rows: c_j, names, X1, X2, S3, σ, the dual ratio row.
  auto* table = In<QTableWidget>(steps, kStepTable);
  // The node starts from the relaxation's final tableau plus one row for x1 <= 2. Written in the
  // nonbasic variables, that row has b = 2 - 9/4 = -1/4, which is what makes S3 leave.
  ASSERT_EQ(table->rowCount(), 7);
  EXPECT_EQ(StepCell(steps, 4, 1), QStringLiteral("S3"));
  EXPECT_EQ(StepCell(steps, 4, 2), QStringLiteral("-1/4"));
  EXPECT_EQ(StepCell(steps, 6, 0), QStringLiteral("比值 |σ_j / a_rj|"));
  // Column 5 is S1: |-5/4| / |-9/4| = 5/9. S2 has +1/4 in the leaving row and cannot enter, so S1
  // is the only candidate.
  EXPECT_EQ(StepCell(steps, 6, 5), QStringLiteral("5/9"));
  EXPECT_EQ(StepCell(steps, 4, 5), QStringLiteral("-9/4"));  // the pivot, under S1
  EXPECT_EQ(table->item(4, 5)->font().bold(), true);
  EXPECT_EQ(In<QListWidget>(steps, kStepList)->item(0)->text(),
            QStringLiteral("1. S3 出基，S1 进基"));
  steps->ShowStep(1);
  // The pivot lowers the value by 5/9 * 1/4 = 5/36, from 165/4 to 370/9, the figure in the node's
  // box.
  EXPECT_TRUE(In<QLabel>(steps, kStepNotes)->text().contains(QStringLiteral("z = 370/9")));
  // The list's rows open nodes too; an infeasible node ends on its proof row.
  auto* list = In<QTableView>(window, kTreeNodeList);
  // Emitting the signal stands in for a double click or Enter on the row.
  emit list->activated(list->model()->index(3, 0));
  EXPECT_TRUE(steps->windowTitle().startsWith(QStringLiteral("节点 3 的单纯形表 - ")));
  // The model's own steps come back with the next refresh.
  steps->Refresh();
  EXPECT_TRUE(steps->windowTitle().startsWith(QStringLiteral("单纯形表 - ")));
}

TEST_F(TreeWindowTest, ExportsThePictureAndTheLog) {
  ComputeModel(TextbookIntegerModel());
  TreeWindow* window = OpenTree();
  ASSERT_NE(window, nullptr);
  // Each export takes one queued path as the user's answer, so an answer is pushed before every
  // export and AllAnswersUsed at the end shows that none was skipped.
  dialogs_.ExportAnswers.push_back(PathIn(QStringLiteral("tree.svg")));
  In<QPushButton>(window, kTreeExportPicture)->click();
  EXPECT_TRUE(ReadBytes(PathIn(QStringLiteral("tree.svg"))).contains("<svg"));
  dialogs_.ExportAnswers.push_back(PathIn(QStringLiteral("tree.png")));
  window->ExportPicture();
  // A PNG file starts with byte 0x89 and the letters PNG; the hex escape ends at P, which is not a
  // hex digit.
  EXPECT_TRUE(ReadBytes(PathIn(QStringLiteral("tree.png"))).startsWith("\x89PNG"));
  // The answer has no extension, and the log is read back from tree.txt, so the export must add
  // it.
  dialogs_.ExportAnswers.push_back(PathIn(QStringLiteral("tree")));
  In<QPushButton>(window, kTreeExportLog)->click();
  const QString log = QString::fromUtf8(ReadBytes(PathIn(QStringLiteral("tree.txt"))));
  EXPECT_TRUE(log.startsWith(QStringLiteral("分支定界树：共 %1 个节点").arg(window->NodeCount())));
  // The newlines at both ends make this match one whole line: node 8, child of node 6, reached by
  // x2>=5.
  EXPECT_TRUE(log.contains(QStringLiteral("\n8\t6\t4\tx2>=5\t40\t(0, 5)\t最优整数解\t求最优解\n")));
  // A failed export says so.
  dialogs_.ExportAnswers.push_back(PathIn(QStringLiteral("missing/dir/tree.svg")));
  window->ExportPicture();
  const std::vector<DialogCall> prompts = dialogs_.CallsOf(DialogKind::kPrompt);
  // Exactly one prompt in the whole test also proves that the three exports before were silent.
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].Text, QStringLiteral("文件保存失败"));
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

// A chain of nodes, as a log would hold it.
std::shared_ptr<const TreeData> Chain(int32_t count) {
  // Made without any solving, so that trees of any size cost little. The count must be at least 1,
  // because the root's entry is written unconditionally.
  auto data = std::make_shared<TreeData>();
  data->Store = TextbookIntegerModel();
  std::vector<NodeLogEntry> log(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    log[static_cast<size_t>(i)].Id = i;
    // Node i hangs below (i - 1) / 2: nodes 1 and 2 below 0, 3 and 4 below 1. The tree is
    // therefore binary and shallow, even for large counts.
    log[static_cast<size_t>(i)].Parent = (i - 1) / 2;
    log[static_cast<size_t>(i)].Value = i;
  }
  // Integer division gives (0 - 1) / 2 = 0, which would make the root its own parent; -1 marks it
  // as having none.
  log[0].Parent = -1;
  data->Tree = BuildBranchTree(std::move(log));
  data->Layout = LayOutTree(data->Tree);
  return data;
}

TEST_F(TreeWindowTest, BigTreesOpenOnTheListAndHugeOnesAreNotDrawn) {
  ComputeModel(TextbookIntegerModel());
  TreeWindow* window = OpenTree();
  ASSERT_NE(window, nullptr);
  auto* tabs = In<QTabWidget>(window, kTreeTabs);
  // One node above the first limit: the list comes to the front, but the picture is still drawn
  // and its tab can be chosen.
  window->ShowTree(Chain(kListFirstNodes + 1));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(window->DrawnNodes(), kListFirstNodes + 1);
  EXPECT_TRUE(tabs->isTabEnabled(0));
  // One node above the second limit: nothing is drawn, so the picture's tab and export go, while
  // the list and the log still cover every node.
  window->ShowTree(Chain(kMaxDrawnNodes + 1));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(window->DrawnNodes(), 0);
  EXPECT_FALSE(tabs->isTabEnabled(0));
  EXPECT_FALSE(In<QPushButton>(window, kTreeExportPicture)->isEnabled());
  EXPECT_TRUE(In<QPushButton>(window, kTreeExportLog)->isEnabled());
  EXPECT_EQ(In<QTableView>(window, kTreeNodeList)->model()->rowCount(), kMaxDrawnNodes + 1);
  EXPECT_TRUE(In<QLabel>(window, kTreeSummary)->text().contains(QStringLiteral("不画树形图")));
}

TEST_F(TreeWindowTest, WithoutAnIntegerModel) {
  ComputeModel(TextbookIntegerModel());
  TreeWindow* window = OpenTree();
  ASSERT_NE(window, nullptr);
  // The window stays open across this Compute, so the same pointer is checked for the emptied
  // state.
  ComputeModel(MaxSample().Store);  // the window follows the report
  EXPECT_FALSE(window->HasTree());
  EXPECT_EQ(In<QLabel>(window, kTreeSummary)->text(),
            QStringLiteral("当前模型没有整数变量，没有分支定界树"));
  EXPECT_FALSE(In<QTabWidget>(window, kTreeTabs)->isVisible());
}

TEST_F(TreeWindowTest, GraphWindowDrawsTheBranchStripsOfANode) {
  ComputeModel(TextbookIntegerModel());
  Trigger(kMenuGraph);
  auto* graph = form_->findChild<GraphWindow*>(QString::fromLatin1(kGraphWindow));
  ASSERT_NE(graph, nullptr);
  auto* strips = In<QCheckBox>(graph, kGraphBranchSwitch);
  ASSERT_TRUE(strips->isEnabled());
  EXPECT_TRUE(graph->Picture().Branches.empty());
  // The branch tree is not built until the strips are asked for, so the picture has no branches
  // before this click and only gets them after the wait.
  strips->click();
  ASSERT_TRUE(QTest::qWaitFor([graph] { return graph->BranchTreeReady(); }, 10000));
  const GraphPicture& picture = graph->Picture();
  // Entry 0 is the node's own region, entries 1 and 2 its two branches; at the root x1 = 2.25
  // splits into x1<=2 and x1>=3.
  ASSERT_EQ(picture.Branches.size(), 3u);
  EXPECT_TRUE(picture.Branches[0].Own);
  EXPECT_EQ(picture.Branches[1].Label, QStringLiteral("x1<=2"));
  EXPECT_EQ(picture.Branches[1].Upper[0], 2.0);
  EXPECT_EQ(picture.Branches[1].Lower[0], 0.0);  // the sign condition
  EXPECT_FALSE(picture.Branches[1].Upper[1]);
  EXPECT_EQ(In<QSpinBox>(graph, kGraphBranchNode)->toolTip(), QStringLiteral("x1<=2 | x1>=3"));
  EXPECT_EQ(picture.Branches[2].Lower[0], 3.0);
  EXPECT_TRUE(GraphCaption(picture).endsWith(QStringLiteral("；节点 0 的分支")));
  In<QSpinBox>(graph, kGraphBranchNode)->setValue(6);
  ASSERT_EQ(graph->Picture().Branches.size(), 3u);
  // Bounds gather along the path and the tightest counts: x1<=2 from the first branch has become
  // x1<=1 here. The relaxation is then (1, 40/9), so x2 splits at 4 and 5.
  EXPECT_EQ(graph->Picture().Branches[0].Upper[0], 1.0);  // node 6: x1 <= 1, x2 >= 4
  EXPECT_EQ(graph->Picture().Branches[0].Lower[1], 4.0);
  EXPECT_EQ(graph->Picture().Branches[2].Label, QStringLiteral("x2>=5"));
  In<QSpinBox>(graph, kGraphBranchNode)->setValue(8);
  // Node 8 is a leaf, so the caption names its outcome instead of its branches.
  EXPECT_TRUE(GraphCaption(graph->Picture()).endsWith(QStringLiteral("；节点 8（最优整数解）")));
  strips->click();
  EXPECT_TRUE(graph->Picture().Branches.empty());
  // A linear program has no tree.
  ComputeModel(MaxSample().Store);
  EXPECT_FALSE(strips->isEnabled());
}

}  // namespace
}  // namespace tarnel::testing
