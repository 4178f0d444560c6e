// Grabs the branch-and-bound views to PNG files, for a look by eye at what
// users see: the tree window (a knapsack's tree of some dozens of nodes, and
// the textbook tree), a node's dual simplex steps in the step window, the
// graph window's branch strips over the lattice picture, and a linear
// program's dual simplex steps.
//   QT_QPA_PLATFORM=offscreen tarnel-tree-shots OUT_DIR
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <cstdio>

#include "ObjectNames.h"
#include "TreeFixture.h"
#include "core/integer/IntegerSolve.h"
#include "ui/AppState.h"
#include "ui/bbtree/TreeWindow.h"
#include "ui/graph/GraphWindow.h"
#include "ui/platform/dialogs/QtDialogs.h"
#include "ui/steps/StepsWindow.h"

namespace {

using namespace tarnel;

// CoefMatrix is indexed by variable first, then by constraint: five columns of one entry each, so
// {7} is the weight of x2 in the only row. The two counts come before AllocModel, which is given
// nothing but the store to size its arrays from.
ModelStore Knapsack() {
  // max 8x1 + 11x2 + 6x3 + 4x4 + 7x5, 5x1 + 7x2 + 4x3 + 3x4 + 6x5 <= 14, binary.
  ModelStore s;
  s.VarCount = 5;
  s.ConsCount = 1;
  s.OptType = Direction::kMax;
  AllocModel(s);
  s.CostVec = {8, 11, 6, 4, 7};
  s.CoefMatrix = {{5}, {7}, {4}, {3}, {6}};
  s.ConsType = {Relation::kLessEqual};
  s.RhsVec = {14};
  s.VarSign.assign(5, Sign::kNonNeg);
  s.VarKinds.assign(5, VarKind::kBinary);
  return s;
}

// Every cost is non-negative in a minimisation, so the slack start is dual feasible though both
// right-hand sides are violated at x = 0. The dual method then needs two pivots and ends at (11/5,
// 2/5, 0) with 28/5.
ModelStore TextbookMin() {
  ModelStore s;
  s.VarCount = 3;
  s.ConsCount = 2;
  s.OptType = Direction::kMin;
  AllocModel(s);
  s.CostVec = {2, 3, 4};
  s.RhsVec = {3, 4};
  s.ConsType = {Relation::kGreaterEqual, Relation::kGreaterEqual};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg, Sign::kNonNeg};
  s.CoefMatrix = {{1, 2}, {2, -1}, {1, 3}};
  return s;
}

// The widget is rendered by grab(), so this also works on the offscreen platform. The path is
// printed for the user to find the picture.
void Save(QWidget& widget, const QString& dir, const QString& name) {
  widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
  std::printf("%s/%s.png\n", qPrintable(dir), qPrintable(name));
}

// The tree window of model; then the steps of node in the step window.
void ShootTree(const ModelStore& model, const QString& dir, const QString& name, int32_t node,
               QSize size) {
  // The state and the dialogs are declared before the windows built on them, so they are destroyed
  // after them.
  AppState app;
  app.Store = model;
  static_cast<void>(SolveModel(app.Store, app.Solver));
  app.Flags.HaveModel = true;
  QtDialogs dialogs;
  TreeWindow tree(app, dialogs);
  StepsWindow steps(app, dialogs);
  // The tree window knows nothing of the step window; this connection carries the chosen node
  // across. Both live on one thread, so OpenNode below has filled the steps by the time it
  // returns.
  QObject::connect(&tree, &TreeWindow::NodeStepsChosen, &steps, [&steps](const NodeSteps& chosen) {
    steps.ShowSequence(chosen.Record, chosen.Exact, QString::fromStdString(chosen.Title));
  });
  tree.resize(size);
  tree.show();
  tree.Refresh();
  (void)QTest::qWaitFor([&tree] { return tree.HasTree(); }, 60000);
  // The tree arrives through the event loop, which the wait above keeps running; fitting the zoom
  // and counting nodes mean something only once it is there.
  tree.ZoomToFit();
  std::printf("%s: %d nodes\n", qPrintable(name), tree.NodeCount());
  Save(tree, dir, name + QStringLiteral("-tree"));
  tree.findChild<QRadioButton*>(QString::fromLatin1(testing::kTreeFractions))->click();
  Save(tree, dir, name + QStringLiteral("-tree-fractions"));
  tree.OpenNode(node);
  steps.resize(980, 600);
  steps.show();
  steps.findChild<QRadioButton*>(QString::fromLatin1(testing::kStepFractions))->click();
  steps.ShowStep(0);
  Save(steps, dir,
       name + QStringLiteral("-node") + QString::number(node) + QStringLiteral("-step1"));
  // The number of tableaux differs from node to node, so the button is used to reach the final one
  // instead of a fixed index.
  steps.findChild<QPushButton*>(QString::fromLatin1(testing::kStepLast))->click();
  Save(steps, dir,
       name + QStringLiteral("-node") + QString::number(node) + QStringLiteral("-last"));
}

void ShootStrips(const QString& dir) {
  AppState app;
  app.Store = testing::TextbookIntegerModel();
  static_cast<void>(SolveModel(app.Store, app.Solver));
  app.Flags.HaveModel = true;
  QtDialogs dialogs;
  GraphWindow graph(app, dialogs, nullptr);
  graph.resize(820, 680);
  graph.show();
  graph.Refresh();
  graph.ShowLattice(true);
  // Switching the strips on needs a branch tree, hence the wait before the first picture. No node
  // has been chosen by then, and the strips shown are those of node 0.
  graph.ShowBranches(true);
  (void)QTest::qWaitFor([&graph] { return graph.BranchTreeReady(); }, 60000);
  Save(graph, dir, QStringLiteral("strips-node0"));
  graph.SetBranchNode(2);
  Save(graph, dir, QStringLiteral("strips-node2"));
  graph.SetBranchNode(6);
  Save(graph, dir, QStringLiteral("strips-node6"));
}

void ShootDualSteps(const QString& dir) {
  AppState app;
  app.Store = TextbookMin();
  static_cast<void>(Solve(app.Store, app.Solver));
  app.Flags.HaveModel = true;
  QtDialogs dialogs;
  StepsWindow steps(app, dialogs);
  steps.resize(980, 560);
  steps.show();
  steps.Refresh();
  // Refresh first loads the model's own steps; the switch then replaces the simplex sequence by
  // the dual one, whose three tableaux are steps 0 to 2. File names count from 1.
  steps.SetDualMethod(true);
  steps.ShowStep(0);
  Save(steps, dir, QStringLiteral("lp-dual-step1-decimals"));
  steps.SetFractions(true);
  // In this second tableau S1 leaves with b = -1; the ratios are 8/5 for X2 and 2 for S2, so X2
  // enters.
  steps.ShowStep(1);
  Save(steps, dir, QStringLiteral("lp-dual-step2-fractions"));
  steps.ShowStep(2);
  Save(steps, dir, QStringLiteral("lp-dual-step3-fractions"));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Checked after QApplication is built, because its constructor removes the options Qt itself
  // understands from argc and argv; what remains is the program's own arguments.
  if (argc < 2) {
    std::fprintf(stderr, "usage: tarnel-tree-shots OUT_DIR\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  // Saving a picture does not create directories, so the whole path is made first; one that
  // already exists is fine.
  QDir().mkpath(dir);
  ShootTree(testing::TextbookIntegerModel(), dir, QStringLiteral("textbook"), 1, QSize(1100, 700));
  ShootTree(Knapsack(), dir, QStringLiteral("knapsack"), 5, QSize(1400, 800));
  ShootStrips(dir);
  ShootDualSteps(dir);
  return 0;
}
