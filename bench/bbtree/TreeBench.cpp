// Times the branch-and-bound tree window (goal: a 2,000-node tree opens in
// under 1 s) and a node's step view (goal: under 0.5 s with fractions),
// offscreen: a 2,000-node tree laid out and drawn from a synthetic log, then
// a knapsack whose real tree is solved (for reference), shown, and whose
// deepest node's dual simplex steps are made and tabled in fractions. CPU
// seconds are printed beside the wall-clock seconds, as the machine may be
// shared. Usage: tarnel-tree-bench [NODES]
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "core/bbtree/NodeSteps.h"
#include "core/steps/StepTable.h"
#include "ui/AppState.h"
#include "ui/bbtree/TreeBuild.h"
#include "ui/bbtree/TreeWindow.h"
#include "ui/platform/dialogs/QtDialogs.h"

namespace {

using namespace tarnel;

struct Stopwatch {
  std::chrono::steady_clock::time_point Wall = std::chrono::steady_clock::now();
  std::clock_t Cpu = std::clock();

  void Print(const char* what) const {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Wall).count();
    const double cpu = static_cast<double>(std::clock() - Cpu) / CLOCKS_PER_SEC;
    std::printf("  %-52s %8.3f s  (CPU %.3f s)\n", what, wall, cpu);
    std::fflush(stdout);
  }
};

// max sum v_i x_i, sum w_i x_i <= capacity, x binary: weights and values
// close together, so the tree is large.
ModelStore Knapsack(int items) {
  ModelStore s;
  s.VarCount = items;
  s.ConsCount = 1;
  s.OptType = Direction::kMax;
  AllocModel(s);
  double total = 0;
  for (int j = 0; j < items; ++j) {
    const double w = 40 + (j * 37) % 23;
    s.CoefMatrix[static_cast<size_t>(j)][0] = w;
    s.CostVec[static_cast<size_t>(j)] = w + 1 + (j * 11) % 5;
    total += w;
  }
  s.ConsType = {Relation::kLessEqual};
  s.RhsVec = {static_cast<double>(static_cast<int>(total / 2))};
  s.VarSign.assign(static_cast<size_t>(items), Sign::kNonNeg);
  s.VarKinds.assign(static_cast<size_t>(items), VarKind::kBinary);
  return s;
}

// A tree of count nodes: node i's parent is (i - 1) / 2, with a point and a value each.
std::shared_ptr<const TreeData> Synthetic(int32_t count) {
  auto data = std::make_shared<TreeData>();
  data->Store = Knapsack(2);
  std::vector<NodeLogEntry> log(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    NodeLogEntry& node = log[static_cast<size_t>(i)];
    node.Id = i;
    node.Parent = i == 0 ? -1 : (i - 1) / 2;
    node.Bounds = i == 0 ? "-" : (i % 2 ? "x1<=" : "x1>=") + std::to_string(i / 2);
    node.Added = {BoundChange{0, i % 2 == 1, i / 2}};
    node.Value = mpq_class(1000 * count - i, 7);
    node.Point = {mpq_class(i, 3), mpq_class(2 * i + 1, 9)};
    node.Fate = 2 * i + 1 < count ? NodeFate::kBranched : NodeFate::kPruned;
    node.BranchVar = 0;
  }
  data->Tree = BuildBranchTree(std::move(log));
  data->Layout = LayOutTree(data->Tree);
  return data;
}

void OpenWindow(const std::shared_ptr<const TreeData>& data, const char* what) {
  AppState state;
  state.Store = data->Store;
  state.Flags.HaveModel = true;
  QtDialogs dialogs;
  Stopwatch watch;
  TreeWindow window(state, dialogs);
  window.ShowTree(data);
  window.show();
  QApplication::processEvents();
  watch.Print(what);
  std::printf("  (%d nodes, %d drawn)\n", window.NodeCount(), window.DrawnNodes());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication app(argc, argv);
  const int32_t nodes = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::printf("Branch-and-bound tree window\n");
  {
    Stopwatch watch;
    const std::shared_ptr<const TreeData> data = Synthetic(nodes);
    watch.Print("synthetic log: tree and layout");
    OpenWindow(data, "window opens with the synthetic tree");
  }
  const ModelStore model = Knapsack(14);
  Stopwatch solve;
  const std::shared_ptr<const TreeData> data = BuildTreeData(model);
  solve.Print("knapsack (14 binaries): solve with the log (reference)");
  OpenWindow(data, "window opens with the knapsack's tree");

  // The deepest node of the search for the optimum.
  int32_t deepest = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(data->Tree.Nodes.size()); ++i) {
    if (data->Tree.Nodes[static_cast<size_t>(i)].Search == NodeSearch::kOptimise &&
        data->Tree.Depth[static_cast<size_t>(i)] > data->Tree.Depth[static_cast<size_t>(deepest)]) {
      deepest = i;
    }
  }
  Stopwatch steps_watch;
  const NodeStepMaker maker(data->Store);
  const NodeSteps steps = maker.StepsOf(data->Tree, deepest);
  for (int32_t s = 0; s < static_cast<int32_t>(steps.Record.Steps.size()); ++s) {
    (void)BuildStepTable(steps.Record, &steps.Exact, s, NumberMode::kFraction);
  }
  steps_watch.Print("deepest node's steps, every table in fractions");
  std::printf("  (node %d at depth %d: %zu tableaux%s%s)\n", deepest,
              data->Tree.Depth[static_cast<size_t>(deepest)], steps.Record.Steps.size(),
              steps.Error.empty() ? "" : "; ", steps.Error.c_str());
  return 0;
}
