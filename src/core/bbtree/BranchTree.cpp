/*
 * Turns a flat node log into a forest held as parallel arrays indexed by log position: one pass
 * links the nodes, then the incumbent's fate is set and siblings are sorted. PathTo climbs the
 * parent links that pass leaves, and PathBounds gathers the bounds along the path PathTo returns.
 */
#include "core/bbtree/BranchTree.h"

#include <algorithm>
#include <unordered_map>

namespace tarnel {
namespace {

TreeFate FateOf(NodeFate fate) {
  switch (fate) {
    case NodeFate::kBranched:
      return TreeFate::kBranched;
    case NodeFate::kPruned:
      return TreeFate::kPruned;
    case NodeFate::kInfeasible:
      return TreeFate::kInfeasible;
    case NodeFate::kInteger:
      return TreeFate::kInteger;
    case NodeFate::kUnbounded:
      return TreeFate::kUnbounded;
    case NodeFate::kSecondOptimum:
      return TreeFate::kSecondOptimum;
    case NodeFate::kCheckFailed:
      return TreeFate::kCheckFailed;
  }
  return TreeFate::kBranched;
}

// A child whose own bound is an upper one ("x <= floor") goes left.
bool GoesLeft(const NodeLogEntry& node) { return !node.Added.empty() && node.Added.back().Upper; }

}  // namespace

BranchTree BuildBranchTree(std::vector<NodeLogEntry> log) {
  BranchTree tree;
  const auto count = static_cast<int32_t>(log.size());
  tree.Nodes = std::move(log);
  tree.Parent.assign(static_cast<size_t>(count), -1);
  tree.Children.assign(static_cast<size_t>(count), {});
  tree.Depth.assign(static_cast<size_t>(count), 0);
  tree.Fate.resize(static_cast<size_t>(count));
  std::unordered_map<int64_t, int32_t> index;
  index.reserve(static_cast<size_t>(count));
  int32_t incumbent = -1;
  for (int32_t i = 0; i < count; ++i) {
    const NodeLogEntry& node = tree.Nodes[static_cast<size_t>(i)];
    index.emplace(node.Id, i);
    tree.Fate[static_cast<size_t>(i)] = FateOf(node.Fate);
    // Each later hit replaces the earlier one. Which point is last is known only once the loop
    // ends, so the incumbent's fate is written after it.
    if (node.Fate == NodeFate::kInteger && node.Search == NodeSearch::kOptimise) incumbent = i;
    // A parent is found only if its entry came earlier in the log, so its depth is already final
    // when the child's is derived from it.
    const auto parent = node.Parent < 0 ? index.end() : index.find(node.Parent);
    if (parent == index.end()) {
      tree.Roots.push_back(i);
      continue;
    }
    tree.Parent[static_cast<size_t>(i)] = parent->second;
    tree.Children[static_cast<size_t>(parent->second)].push_back(i);
    const int32_t depth = tree.Depth[static_cast<size_t>(parent->second)] + 1;
    tree.Depth[static_cast<size_t>(i)] = depth;
    tree.MaxDepth = std::max(tree.MaxDepth, depth);
  }
  if (incumbent >= 0) tree.Fate[static_cast<size_t>(incumbent)] = TreeFate::kIncumbent;
  for (std::vector<int32_t>& children : tree.Children) {
    // The stable sort keeps log order among siblings on the same side; a child that adds no bound
    // counts as a right one.
    std::stable_sort(children.begin(), children.end(), [&](int32_t a, int32_t b) {
      return GoesLeft(tree.Nodes[static_cast<size_t>(a)]) &&
             !GoesLeft(tree.Nodes[static_cast<size_t>(b)]);
    });
  }
  return tree;
}

std::vector<int32_t> PathTo(const BranchTree& tree, int32_t node) {
  std::vector<int32_t> path;
  // The climb ends at a root's parent of -1 and collects the node first, hence the reversal. A
  // negative node gives an empty path.
  for (int32_t at = node; at >= 0; at = tree.Parent[static_cast<size_t>(at)]) path.push_back(at);
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<BoundChange> PathBounds(const BranchTree& tree, int32_t node) {
  std::vector<BoundChange> bounds;
  // Repeated bounds on one variable are all kept: x1 <= 5 at one level and x1 <= 3 below it give
  // two entries, in that order.
  for (int32_t at : PathTo(tree, node)) {
    const std::vector<BoundChange>& added = tree.Nodes[static_cast<size_t>(at)].Added;
    bounds.insert(bounds.end(), added.begin(), added.end());
  }
  return bounds;
}

}  // namespace tarnel
