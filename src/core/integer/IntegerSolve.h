// The solve of a model with integer or binary variables: an exact branch and
// bound over the linear relaxation.
//
// Every claim is exact. Each node's linear program is solved exactly
// (NodeLp.h) or, in larger models, reoptimised in binary64 from a warm start
// with a bound of its optimum proved in rationals (WarmNodeLp.h), so a node
// is pruned only when its exact optimum or its proved bound is no better than
// the best integer point, and "infeasible" is an exact verdict (an exact
// solve, or a Farkas proof checked in rationals). An
// integer point is accepted only after a check in rational arithmetic of
// every row, every sign, the binaries' 0..1, integrality (denominator 1) and
// its objective (c.x equal to the node's value).
//
// Order (the same tree and answer on every run and machine):
// - branching variable: among the integer and binary variables whose value
//   is not a whole number, the one whose fractional part is nearest 1/2,
//   lowest index on ties;
// - children: "x <= floor" (down) and "x >= ceil" (up); the child on the
//   side of the nearer whole number is solved next (down when the fraction
//   is exactly 1/2) and the other waits;
// - the search dives depth first; when a dive ends (a node pruned,
//   infeasible or integral), the waiting node with the best bound (its
//   parent's optimum or proved bound) goes next, the earliest created on ties.
// With the warm start the branching variable is read from the floating
// optimum (an integer variable within 1e-9 of a whole number counts as
// whole); such a whole-number point is taken only after the exact check, and
// in a model with continuous variables, or when its objective leaves the
// node open, the node is solved exactly and the search goes on from that.
// Nodes are numbered from 0 (the root) in the order they are solved.
//
// Pruning: a node is pruned when its exact optimum is no better than the
// best integer point (the uniqueness search: below the optimum). When every
// integer variable has a whole-number cost and every other variable none,
// every integer point's objective is a whole number, and the floor of the
// node's optimum (maximisation form) takes the optimum's place, in pruning
// and in the bound its children carry.
//
// Outcomes: the relaxation infeasible; the relaxation unbounded, then a
// search for any integer point (objective 0) decides between unbounded (a
// point exists: with rational data the objective then grows without end on
// integer points too) and no integer point; otherwise the best integer point,
// or no integer point although the relaxation is feasible. At an optimum z*
// with point x*, a second search proves uniqueness: its roots split
// "x != x*" over the integer variables in order (X_k <= x*_k - 1 or
// X_k >= x*_k + 1 with the earlier ones fixed at x*), pruning nodes whose
// optimum is below z*; an integer point reaching z* is the second optimum.
// In a model with continuous variables too, "the only optimal integer
// point" is about the integer variables: two optima that differ only in
// continuous variables count as one.
// A node limit, a time limit or Cancel ends the search "stopped", with the
// best point found, the proved bound and the gap; never called optimal.
#pragma once

#include <gmpxx.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/exact/ExactHelper.h"
#include "core/integer/NodeLp.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"

namespace tarnel {

struct WarmNodeStats;

// Nodes solved at most, the uniqueness proof included.
inline constexpr int64_t kDefaultNodeLimit = 100000;

// What became of a solved node.
enum class NodeFate {
  kBranched,       // split on BranchVar
  kPruned,         // its optimum cannot beat (or, proving uniqueness, reach) the best point
  kInfeasible,     // its linear program has no solution
  kInteger,        // an integer point, the best so far (or the one the search looked for)
  kUnbounded,      // the relaxation is unbounded
  kSecondOptimum,  // a second integer point reaching the optimum
  kCheckFailed,    // an integer point failed the exact check (never expected)
};

// Which of the solve's searches a node belongs to.
enum class NodeSearch {
  kOptimise,     // the branch and bound proper
  kFeasibility,  // any integer point (objective 0), after an unbounded relaxation
  kUniqueness,   // another integer point reaching the optimum
};

// One solved node, for the node log.
struct NodeLogEntry {
  int64_t Id = 0;
  int64_t Parent = -1;  // -1 for a root
  std::string Bounds;   // what the node adds, e.g. "x2<=1" or "x1=1,x3>=2"; "-" for the root
  enum class Lp { kOptimal, kUnbounded, kInfeasible } LpStatus = Lp::kOptimal;
  mpq_class Value;  // kOptimal: the node's optimum in the model's own sense (MinZ for a minimum)
  bool ValueIsBound = false;  // Value is a proved bound of the optimum (above it for a
                              // maximum, below for a minimum), not the optimum itself
  bool Minimise = false;      // the model minimises (Value is MinZ)
  std::string Status;         // "branch x3", "integer", "integer (no better)", "pruned",
                              // "infeasible", "unbounded", "second optimum"
  // The same, structured: the bounds this node adds to its parent's (all of
  // a root's, an equality as two), its LP point (kOptimal: VarCount values),
  // its fate, the branching variable (kBranched) and its search.
  std::vector<BoundChange> Added;
  std::vector<mpq_class> Point;
  NodeFate Fate = NodeFate::kBranched;
  int32_t BranchVar = -1;
  NodeSearch Search = NodeSearch::kOptimise;
};

// How the nodes' linear programs are solved (NodeLp.h, WarmNodeLp.h): each
// exactly from scratch, or reoptimised in binary64 from the last node's or the
// root's tableau with every verdict checked in rationals; kAuto takes the
// exact solve for small models and the warm start for larger ones. The
// answer is exact either way; the tree may differ where a node's linear
// program has more than one optimal point.
enum class NodeArithmetic { kAuto, kExact, kWarm };

struct IntegerOptions {
  int64_t NodeLimit = kDefaultNodeLimit;
  NodeArithmetic Arithmetic = NodeArithmetic::kAuto;
  WarmNodeStats* Stats = nullptr;          // filled after a search with the warm start (bench)
  std::chrono::milliseconds TimeLimit{0};  // 0: none
  std::function<void(const NodeLogEntry&)> Log;  // called after each node when set
};

// Solves the integer model in store: rewrites rows with a negative
// right-hand side (as Solve does), fills store.Integer and, where a point was
// found, store.Solution; state gets the sign flags and IsMin, with the LP
// outcome "not solved" (SolveState kNotSolved, ObjValue 0), as the model
// file's main block holds it. progress: Pivots shows the node count,
// Objective the best integer objective (maximisation form); Cancel stops the
// search with the stopped outcome (the message is kNone). Returns
// kNumericOverflow, with the outcome "not solved", when the data hold an
// infinity or a NaN.
[[nodiscard]] SolveMessage SolveInteger(ModelStore& store, SolverState& state,
                                        SolveProgress* progress = nullptr,
                                        const IntegerOptions& options = {});

// The LP outcome a solve of store leaves: SolveInteger for a model with an
// integer or binary variable, else the program's LP solve
// (SolveWithExactFallback, its exact LP solver run as helper says).
[[nodiscard]] SolveMessage SolveModel(ModelStore& store, SolverState& state,
                                      SolveProgress* progress = nullptr,
                                      const IntegerOptions& options = {},
                                      const ExactHelperOptions& helper = {});

}  // namespace tarnel
