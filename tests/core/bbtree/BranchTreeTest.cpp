// The tree built from the node log: the textbook tree node by node, the
// fates, the paths of bounds, the layout's promises and the log as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "TreeFixture.h"
#include "core/bbtree/BranchBoxes.h"
#include "core/bbtree/NodeText.h"
#include "core/bbtree/TreeLayout.h"

namespace tarnel {
namespace {

// Checks the branch-and-bound tree rebuilt from a node log, and what is derived from it:
// root-to-node paths, plane layout, log text and the bound boxes of nodes. A tree comes either
// from solving the textbook model or from a handmade log passed to BuildBranchTree. Its Parent,
// Children, Depth and Fate arrays run parallel to Nodes, so one index addresses a node in each of
// them. The nodes of the optimum search come first and form one tree; those of the uniqueness
// proof follow under further roots.
struct NodeCase {
  const char* Bounds;
  // Index into the tree's Nodes, with -1 for a root.
  int32_t Parent;
  const char* Value;  // fractions
  const char* Point;
  const char* Fate;
};

// Worked by hand from the search order documented in IntegerSolve.h.
const NodeCase kTextbookTree[] = {
    {"根节点", -1, "165/4", "(9/4, 15/4)", "分支 x1"},
    {"x1<=2", 0, "370/9", "(2, 35/9)", "分支 x2"},
    {"x2>=4", 1, "41", "(9/5, 4)", "分支 x1"},
    {"x1>=2", 2, "不可行", "", "不可行"},
    {"x1>=3", 0, "39", "(3, 3)", "整数解"},
    {"x2<=3", 1, "34", "(2, 3)", "按界剪枝"},
    {"x1<=1", 2, "365/9", "(1, 40/9)", "分支 x2"},
    {"x2<=4", 6, "37", "(1, 4)", "按界剪枝"},
    {"x2>=5", 6, "40", "(0, 5)", "最优整数解"},
};

TEST(BranchTreeTest, TextbookTreeNodeByNode) {
  ModelStore store = testing::TextbookIntegerModel();
  const BranchTree tree = testing::SolvedTree(store);
  // Strictly greater, because nodes of the uniqueness proof must follow the nine listed here; it
  // also keeps the indexing below in range.
  ASSERT_GT(tree.Nodes.size(), std::size(kTextbookTree));
  for (size_t i = 0; i < std::size(kTextbookTree); ++i) {
    const NodeCase& expected = kTextbookTree[i];
    const NodeLogEntry& node = tree.Nodes[i];
    SCOPED_TRACE("node " + std::to_string(i));
    EXPECT_EQ(node.Search, NodeSearch::kOptimise);
    EXPECT_EQ(NodeBoundsText(node), expected.Bounds);
    EXPECT_EQ(tree.Parent[i], expected.Parent);
    EXPECT_EQ(NodeValueText(node, NumberMode::kFraction), expected.Value);
    EXPECT_EQ(NodePointText(node, NumberMode::kFraction), expected.Point);
    EXPECT_EQ(FateText(tree, static_cast<int32_t>(i)), expected.Fate);
  }
  // The proof of uniqueness follows as a forest of its own roots.
  EXPECT_EQ(tree.Roots.front(), 0);
  EXPECT_GT(tree.Roots.size(), 1u);
  EXPECT_EQ(tree.Nodes[static_cast<size_t>(tree.Roots[1])].Search, NodeSearch::kUniqueness);
  // Node 4 (value 39) was the best integer point until node 8 reached 40, so just node 8 keeps the
  // incumbent fate. Nodes 5 and 7, with 34 and 37, are pruned against the 39.
  EXPECT_EQ(std::count(tree.Fate.begin(), tree.Fate.end(), TreeFate::kIncumbent), 1);
  // Children run left to right from the "<=" side; depths follow parents.
  EXPECT_EQ(tree.Children[0], (std::vector<int32_t>{1, 4}));
  // Sibling order differs from solving order: node 5 (x2<=3) was solved after node 2 (x2>=4) but
  // stands to its left.
  EXPECT_EQ(tree.Children[1], (std::vector<int32_t>{5, 2}));
  EXPECT_EQ(tree.Children[6], (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(tree.Depth[8], 4);
  EXPECT_EQ(NodeValueText(tree.Nodes[0], NumberMode::kDecimal), "41.25");
  // 35/9 is cut to 15 significant digits here, unlike the CSV numbers of the analysis, which
  // round-trip.
  EXPECT_EQ(NodePointText(tree.Nodes[1], NumberMode::kDecimal), "(2, 3.88888888888889)");
}

TEST(BranchTreeTest, PathBoundsRunFromTheRootDown) {
  ModelStore store = testing::TextbookIntegerModel();
  const BranchTree tree = testing::SolvedTree(store);
  EXPECT_EQ(PathTo(tree, 8), (std::vector<int32_t>{0, 1, 2, 6, 8}));
  const std::vector<BoundChange> bounds = PathBounds(tree, 8);
  // Must stop the test on a mismatch, since the loop indexes two arrays of four entries.
  ASSERT_EQ(bounds.size(), 4u);
  // Pairs of zero-based variable and "is an upper bound"; with the values they read x1<=2, x2>=4,
  // x1<=1, x2>=5. The path keeps superseded bounds such as x1<=2 instead of merging them.
  const std::pair<int32_t, bool> expected[] = {{0, true}, {1, false}, {0, true}, {1, false}};
  const int values[] = {2, 4, 1, 5};
  for (size_t k = 0; k < bounds.size(); ++k) {
    EXPECT_EQ(bounds[k].Var, expected[k].first) << k;
    EXPECT_EQ(bounds[k].Upper, expected[k].second) << k;
    EXPECT_EQ(bounds[k].Value, values[k]) << k;
  }
  // A root of the uniqueness proof carries all its bounds itself.
  const NodeLogEntry& second_root = tree.Nodes[static_cast<size_t>(tree.Roots[1])];
  EXPECT_EQ(PathBounds(tree, tree.Roots[1]).size(), second_root.Added.size());
  EXPECT_FALSE(second_root.Added.empty());
}

// A log in which a later integer point beats an earlier one, and a parent
// the log does not hold.
TEST(BranchTreeTest, OnlyTheLastIntegerPointOfTheOptimumSearchIsTheIncumbent) {
  // Entries 0 and 4 keep the default Parent and are expected as roots, just like entry 3 with its
  // unknown parent. Entry 4 is the last integer point in the log, yet it belongs to the uniqueness
  // search, so entry 2 stays the incumbent.
  std::vector<NodeLogEntry> log(5);
  for (int64_t i = 0; i < 5; ++i) log[static_cast<size_t>(i)].Id = i;
  log[1].Parent = 0;
  log[2].Parent = 0;
  log[3].Parent = 77;  // unknown: a root
  log[1].Fate = NodeFate::kInteger;
  log[2].Fate = NodeFate::kInteger;
  log[4].Fate = NodeFate::kInteger;
  log[4].Search = NodeSearch::kUniqueness;
  const BranchTree tree = BuildBranchTree(log);
  EXPECT_EQ(tree.Fate[1], TreeFate::kInteger);
  EXPECT_EQ(tree.Fate[2], TreeFate::kIncumbent);
  EXPECT_EQ(tree.Fate[4], TreeFate::kInteger);
  EXPECT_EQ(tree.Roots, (std::vector<int32_t>{0, 3, 4}));
}

TEST(BranchTreeTest, LayoutKeepsNodesApartAndParentsCentred) {
  ModelStore store = testing::TextbookIntegerModel();
  const BranchTree tree = testing::SolvedTree(store);
  const TreeLayout layout = LayOutTree(tree);
  ASSERT_EQ(layout.X.size(), tree.Nodes.size());
  EXPECT_EQ(layout.Height, tree.MaxDepth + 1);
  std::map<std::pair<int32_t, double>, int32_t> places;
  int32_t leaves = 0;
  for (size_t i = 0; i < tree.Nodes.size(); ++i) {
    // The map serves as a set of (level, X) places: emplace reports false when an earlier node
    // already holds the same place.
    EXPECT_TRUE(places.emplace(std::make_pair(layout.Y[i], layout.X[i]), 0).second)
        << "two nodes at one place: " << i;
    EXPECT_EQ(layout.Y[i], tree.Depth[i]);
    const std::vector<int32_t>& children = tree.Children[i];
    if (children.empty()) {
      ++leaves;
      continue;
    }
    // The parent sits midway between its outermost children; with a single child, front and back
    // coincide and the parent takes that child's X.
    EXPECT_DOUBLE_EQ(layout.X[i], (layout.X[static_cast<size_t>(children.front())] +
                                   layout.X[static_cast<size_t>(children.back())]) /
                                      2);
    for (size_t k = 1; k < children.size(); ++k) {
      EXPECT_LT(layout.X[static_cast<size_t>(children[k - 1])],
                layout.X[static_cast<size_t>(children[k])]);
    }
  }
  // Width counts the leaves of the whole forest, not those of one tree, so roots share one row of
  // leaf places.
  EXPECT_EQ(layout.Width, leaves);
  // The first root's leaves come before the next root's.
  EXPECT_LT(layout.X[0], layout.X[static_cast<size_t>(tree.Roots[1])]);
}

TEST(BranchTreeTest, LayoutOfADeepChainNeedsNoRecursion) {
  // Each entry's parent is the one before it, and entry 0 gets -1, which matches no Id and makes
  // it the root. The single leaf gives width 1, and its X of 0 passes unchanged up 20000 levels, a
  // depth at which a call per level could exhaust the stack.
  std::vector<NodeLogEntry> log(20000);
  for (size_t i = 0; i < log.size(); ++i) {
    log[i].Id = static_cast<int64_t>(i);
    log[i].Parent = static_cast<int64_t>(i) - 1;
  }
  const TreeLayout layout = LayOutTree(BuildBranchTree(std::move(log)));
  EXPECT_EQ(layout.Width, 1);
  EXPECT_EQ(layout.Height, 20000);
  EXPECT_EQ(layout.X.front(), 0.0);
}

TEST(BranchTreeTest, NodeLogText) {
  ModelStore store = testing::TextbookIntegerModel();
  const BranchTree tree = testing::SolvedTree(store);
  const std::string text = NodeLogText(tree, NumberMode::kFraction);
  const std::string head =
      "分支定界树：共 " + std::to_string(tree.Nodes.size()) +
      " 个节点，按求解顺序编号\n"
      "节点\t父节点\t深度\t新增约束\t线性规划最优值\t线性规划最优解\t结果\t搜索\n"
      "0\t-\t0\t根节点\t165/4\t(9/4, 15/4)\t分支 x1\t求最优解\n"
      "1\t0\t1\tx1<=2\t370/9\t(2, 35/9)\t分支 x2\t求最优解\n"
      "2\t1\t2\tx2>=4\t41\t(9/5, 4)\t分支 x1\t求最优解\n"
      "3\t2\t3\tx1>=2\t不可行\t\t不可行\t求最优解\n";
  // The head ends at node 3, whose empty point field still keeps its tab, so the columns stay
  // aligned for infeasible nodes.
  EXPECT_EQ(text.substr(0, head.size()), head);
  // One line per node plus the title and the column header, each ended by a newline.
  EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), tree.Nodes.size() + 2);
  NumberFormat comma;
  comma.DecimalSeparator = ",";
  // With a decimal comma the coordinates are parted by a semicolon, as "(2,25, 3,75)" could not be
  // read unambiguously.
  EXPECT_EQ(NodePointText(tree.Nodes[0], NumberMode::kDecimal, comma), "(2,25; 3,75)");
}

}  // namespace
}  // namespace tarnel

namespace tarnel {
namespace {

TEST(BranchBoxesTest, StripsOfTheTextbookNodes) {
  ModelStore store = testing::TextbookIntegerModel();
  const BranchTree tree = testing::SolvedTree(store);
  // The root: x1 <= 2 | x1 >= 3, unbounded in x2.
  const std::vector<BoundBox> root = ChildBoxes(tree, 0, 2);
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(root[0].Label, "x1<=2");
  EXPECT_EQ(root[0].Upper[0], mpz_class(2));
  // A bound that no branching has set tests as false, so the left strip stays open below in x1.
  EXPECT_FALSE(root[0].Lower[0]);
  EXPECT_FALSE(root[0].Upper[1]);
  EXPECT_EQ(root[1].Lower[0], mpz_class(3));
  // Node 6 (x1 <= 2, x2 >= 4, x1 <= 1): its box keeps the tightest bounds.
  const BoundBox six = NodeBox(tree, 6, 2);
  EXPECT_EQ(six.Label, "节点 6");
  EXPECT_EQ(six.Upper[0], mpz_class(1));
  EXPECT_EQ(six.Lower[1], mpz_class(4));
  EXPECT_FALSE(six.Lower[0]);
  const std::vector<BoundBox> children = ChildBoxes(tree, 6, 2);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0].Upper[1], mpz_class(4));
  // The child inherits x2>=4 from node 6 and adds x2<=4, which shrinks its strip to the line x2 =
  // 4. In the other child the new x2>=5 replaces the inherited 4.
  EXPECT_EQ(children[0].Lower[1], mpz_class(4));
  EXPECT_EQ(children[1].Lower[1], mpz_class(5));
  // Node 8 is a leaf, and a node without children yields no boxes.
  EXPECT_TRUE(ChildBoxes(tree, 8, 2).empty());
}

}  // namespace
}  // namespace tarnel
