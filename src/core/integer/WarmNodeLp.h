// Node linear programs reoptimised in binary64 by the dual simplex, every
// verdict checked in rationals.
//
// The root is solved once by the two-phase simplex (Simplex.h) on the
// relaxation with equality rows written as a "<=" and a ">=" row (so that every
// row keeps a slack or surplus column, whose reduced cost gives the row's
// dual value) and the binaries' "x <= 1" rows. A node starts from the last
// node's final tableau when its bounds only tighten that node's, otherwise
// from the root's; each bound it adds is a row appended by AppendRow, and
// DualSimplex (DualSimplex.h) restores feasibility. Only the last and the
// root tableau are kept: a waiting node is its bound changes alone.
//
// What a node reports is exact:
// - "optimal": Value is a rigorous upper bound of the node's optimum
//   (maximisation form), computed in rationals from the floating duals y of
//   the model rows: y^T b + sum_j max over [l_j, u_j] of (c_j - (A^T y)_j) x_j
//   with y's signs forced to the rows' relations and the box of each
//   variable from its sign, the binaries' 0..1 and the node's bounds. Point
//   is the floating optimum (integer variables within 1e-9 of a whole
//   number set to it), a guide for branching, not a claim; Exact is false.
// - "infeasible": the dual simplex's proof row gives multipliers y; the
//   node is infeasible only when, checked in rationals, min over the box of
//   (A^T y)^T x > y^T b.
// Where a check fails (a bound would be infinite, a proof does not hold, the
// floating solve gave up) or the objective is 0 (the search for any integer
// point), the node goes to the exact solve (fallback, with Exact true).
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/integer/NodeLp.h"
#include "core/model/ModelStore.h"
#include "core/solver/Tableau.h"

namespace tarnel {

struct WarmNodeStats {
  int64_t Warm = 0;          // nodes solved from the last node's tableau
  int64_t FromRoot = 0;      // nodes solved from the root's tableau
  int64_t DualPivots = 0;    // pivots of the dual simplex, all nodes
  int64_t Fallbacks = 0;     // nodes sent to the exact solve
  int64_t FarkasProofs = 0;  // infeasible nodes proved by a checked proof
  double RootSeconds = 0;    // the root's solve (exact where it fits)
  double FallbackSeconds = 0;
};

class WarmNodeLp final : public NodeLp {
 public:
  // store as a solve left it; fallback answers what the checks cannot.
  WarmNodeLp(const ModelStore& store, NodeLp& fallback);
  ~WarmNodeLp() override;
  [[nodiscard]] NodeLpResult Solve(const NodeBounds& bounds, bool zero_objective,
                                   std::chrono::steady_clock::time_point deadline,
                                   SolveProgress* progress) override;
  [[nodiscard]] NodeLpResult SolveExact(const NodeBounds& bounds, bool zero_objective,
                                        std::chrono::steady_clock::time_point deadline,
                                        SolveProgress* progress) override;

  [[nodiscard]] const WarmNodeStats& Stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  NodeLp& fallback_;
  WarmNodeStats stats_;
};

// Whether the search uses WarmNodeLp for store (larger models) or the exact
// solve for every node (small ones, where it is fast and every node's value
// is exact).
[[nodiscard]] bool UseWarmNodes(const ModelStore& store);

// Whether the exact solve of the relaxation (for its value in the report,
// after a warm root gave only a bound) is small enough to try.
[[nodiscard]] bool RelaxationFitsExactSolve(const ModelStore& store);

}  // namespace tarnel
