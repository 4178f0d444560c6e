// The textbook integer program of the tree tests: max 5x1 + 8x2,
// x1 + x2 <= 6, 5x1 + 9x2 <= 45, x1, x2 >= 0 integer. Relaxation 165/4 at
// (9/4, 15/4); integer optimum 40 at (0, 5).
#pragma once

#include <vector>

#include "core/bbtree/BranchTree.h"
#include "core/integer/IntegerSolve.h"
#include "core/model/ModelStore.h"

namespace tarnel::testing {

inline ModelStore TextbookIntegerModel() {
  ModelStore s;
  s.VarCount = 2;
  s.ConsCount = 2;
  s.OptType = Direction::kMax;
  AllocModel(s);
  s.CostVec = {5, 8};
  s.CoefMatrix = {{1, 5}, {1, 9}};
  s.ConsType = {Relation::kLessEqual, Relation::kLessEqual};
  s.RhsVec = {6, 45};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
  s.VarKinds = {VarKind::kInteger, VarKind::kInteger};
  return s;
}

// Solves store (left as the solve leaves it) and returns its tree.
inline BranchTree SolvedTree(ModelStore& store) {
  std::vector<NodeLogEntry> log;
  IntegerOptions options;
  options.Log = [&log](const NodeLogEntry& entry) { log.push_back(entry); };
  SolverState state;
  static_cast<void>(SolveInteger(store, state, nullptr, options));
  return BuildBranchTree(std::move(log));
}

}  // namespace tarnel::testing
