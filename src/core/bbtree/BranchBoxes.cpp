/*
 * Folds the bounds along a tree path into one optional lower and upper limit per variable. A
 * child's box is built from its whole path, so it already includes the limits of the node it
 * branched from.
 */
#include "core/bbtree/BranchBoxes.h"

#include "core/bbtree/NodeText.h"

namespace tarnel {
namespace {

BoundBox BoxOfBounds(const std::vector<BoundChange>& bounds, int32_t var_count) {
  BoundBox box;
  box.Lower.assign(static_cast<size_t>(var_count), std::nullopt);
  box.Upper.assign(static_cast<size_t>(var_count), std::nullopt);
  for (const BoundChange& change : bounds) {
    if (change.Var < 0 || change.Var >= var_count) continue;
    auto& slot = change.Upper ? box.Upper[static_cast<size_t>(change.Var)]
                              : box.Lower[static_cast<size_t>(change.Var)];
    // Keeps the tightest bound in whatever order they come: x <= 5 then x <= 3 leaves 3, and a
    // later x <= 4 changes nothing.
    if (!slot || (change.Upper ? change.Value < *slot : change.Value > *slot)) slot = change.Value;
  }
  return box;
}

}  // namespace

BoundBox NodeBox(const BranchTree& tree, int32_t node, int32_t var_count) {
  BoundBox box = BoxOfBounds(PathBounds(tree, node), var_count);
  box.Label = "节点 " + std::to_string(node);
  return box;
}

std::vector<BoundBox> ChildBoxes(const BranchTree& tree, int32_t node, int32_t var_count) {
  std::vector<BoundBox> boxes;
  for (int32_t child : tree.Children[static_cast<size_t>(node)]) {
    BoundBox box = BoxOfBounds(PathBounds(tree, child), var_count);
    box.Label = NodeBoundsText(tree.Nodes[static_cast<size_t>(child)]);
    boxes.push_back(std::move(box));
  }
  return boxes;
}

}  // namespace tarnel
