#include "core/bbtree/TreeLayout.h"

#include <utility>

namespace tarnel {

TreeLayout LayOutTree(const BranchTree& tree) {
  TreeLayout layout;
  const auto count = tree.Nodes.size();
  layout.X.assign(count, 0.0);
  layout.Y = tree.Depth;
  layout.Height = count == 0 ? 0 : tree.MaxDepth + 1;
  // A depth-first walk without recursion (a dive can be thousands deep):
  // a node is placed when its last child has been.
  std::vector<std::pair<int32_t, size_t>> stack;  // node, next child to visit
  for (int32_t root : tree.Roots) {
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      const std::vector<int32_t>& children = tree.Children[static_cast<size_t>(node)];
      if (next < children.size()) {
        const int32_t child = children[next++];
        stack.emplace_back(child, 0);
        continue;
      }
      if (children.empty()) {
        layout.X[static_cast<size_t>(node)] = layout.Width++;
      } else {
        layout.X[static_cast<size_t>(node)] = (layout.X[static_cast<size_t>(children.front())] +
                                               layout.X[static_cast<size_t>(children.back())]) /
                                              2.0;
      }
      stack.pop_back();
    }
  }
  return layout;
}

}  // namespace tarnel
