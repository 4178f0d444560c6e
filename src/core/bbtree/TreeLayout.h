// Where each node of a branch-and-bound tree is drawn: a tidy layout in
// slot units. Rows are depths (Y = depth); leaves take consecutive slots
// from left to right in the order of a depth-first walk (children left to
// right, roots in order), and a parent stands midway between its first and
// last child, so no two nodes share a place and no edges cross.
#pragma once

#include <cstdint>
#include <vector>

#include "core/bbtree/BranchTree.h"

namespace tarnel {

struct TreeLayout {
  std::vector<double> X;   // per node, in slots (0 .. Width - 1)
  std::vector<int32_t> Y;  // per node: its depth
  int32_t Width = 0;       // slots used (the number of leaves)
  int32_t Height = 0;      // rows used (MaxDepth + 1, 0 for an empty tree)
};

[[nodiscard]] TreeLayout LayOutTree(const BranchTree& tree);

}  // namespace tarnel
