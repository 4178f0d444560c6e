// The regions of the branch and bound in the plane of a model's variables:
// the box a node's bounds cut out (every bound on its path) and the boxes of
// its children, for the graph window's branch strips ("x1 <= 3 | x1 >= 4").
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bbtree/BranchTree.h"

namespace tarnel {

struct BoundBox {
  // Per variable, the tightest bound (none where the node sets none).
  std::vector<std::optional<mpz_class>> Lower;
  std::vector<std::optional<mpz_class>> Upper;
  std::string Label;  // what the box adds to its parent's, "x1<=3"; "节点 k" for a node's own box
};

// The node's own box.
[[nodiscard]] BoundBox NodeBox(const BranchTree& tree, int32_t node, int32_t var_count);

// The boxes of the node's children, left to right (none when it did not branch).
[[nodiscard]] std::vector<BoundBox> ChildBoxes(const BranchTree& tree, int32_t node,
                                               int32_t var_count);

}  // namespace tarnel
