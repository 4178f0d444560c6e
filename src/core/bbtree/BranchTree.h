// The branch-and-bound tree of one integer solve, built from its node log
// (IntegerOptions::Log): who is whose parent, the children left to right,
// each node's depth and its fate. Nodes keep the log's order, the order
// they were solved in, so node i is the log's entry with Id i.
//
// Fates: the log's, except that among the integer points of the search for
// the optimum the last one found (the optimum) is the incumbent; the
// earlier ones were each the best so far when found.
//
// The solve may hold more than one search (SolveInteger: an unbounded
// relaxation is followed by a search for any integer point, an optimum by
// the search that proves it unique); each search's roots have no parent,
// so the tree is a forest whose roots come in the order solved.
#pragma once

#include <cstdint>
#include <vector>

#include "core/integer/IntegerSolve.h"

namespace tarnel {

enum class TreeFate {
  kBranched,
  kPruned,
  kInfeasible,
  kInteger,    // an integer point that was later beaten (or found by another search)
  kIncumbent,  // the best integer point: the optimum when the search ended
  kUnbounded,
  kSecondOptimum,
  kCheckFailed,
};

struct BranchTree {
  std::vector<NodeLogEntry> Nodes;             // in the order solved
  std::vector<int32_t> Parent;                 // per node, -1 for a root
  std::vector<std::vector<int32_t>> Children;  // per node, left ("<=" bound) to right
  std::vector<int32_t> Depth;                  // 0 for a root
  std::vector<TreeFate> Fate;
  std::vector<int32_t> Roots;  // in the order solved
  int32_t MaxDepth = 0;
};

// Builds the tree. A parent the log does not hold (never expected) makes
// the node a root.
[[nodiscard]] BranchTree BuildBranchTree(std::vector<NodeLogEntry> log);

// Every bound the node's linear program carries beyond the relaxation: its
// ancestors' additions from the root down, then its own.
[[nodiscard]] std::vector<BoundChange> PathBounds(const BranchTree& tree, int32_t node);

// The nodes from the root down to node (both included).
[[nodiscard]] std::vector<int32_t> PathTo(const BranchTree& tree, int32_t node);

}  // namespace tarnel
