// The linear program of one node of the branch and bound: the model with
// every variable continuous, plus the node's bounds on integer variables.
//
// NodeLp is the seam between the search and the arithmetic that solves a
// node. ExactNodeLp solves each node from scratch with the exact rational
// simplex (core/exact), the bounds added as rows ("X(j+1) >= l" / "<= u"),
// binaries' "<= 1" (and ">= 0" for a binary marked free) added by the node
// LP itself. Every answer is exact: an optimum's value and point are
// rationals, "infeasible" is the exact phase-1 verdict.
#pragma once

#include <gmpxx.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"

namespace tarnel {

// A bound a node puts on an integer variable: lower (x >= Value) or upper
// (x <= Value). Values are integers.
struct BoundChange {
  int32_t Var = 0;
  bool Upper = false;
  mpz_class Value;
};

struct NodeBounds {
  // Per variable, the tightest bounds of the node (none where absent).
  std::vector<std::optional<mpz_class>> Lower;
  std::vector<std::optional<mpz_class>> Upper;
};

enum class NodeLpStatus {
  kOptimal,
  kUnbounded,
  kInfeasible,
  kStopped,  // out of time, cancelled, or too big to solve exactly
};

struct NodeLpResult {
  NodeLpStatus Status = NodeLpStatus::kStopped;
  bool Cancelled = false;        // kStopped: the user asked
  bool OutOfTime = false;        // kStopped: the time budget ran out
  mpq_class Value;               // kOptimal: the maximisation form's optimum
  std::vector<mpq_class> Point;  // kOptimal: VarCount values
  bool ZeroReducedCost = false;  // kOptimal: some non-basic column prices at 0
  // kOptimal: true when Value is the node's exact optimum and Point an exact
  // optimal point; false when Value is only a rigorous upper bound of the
  // optimum and Point a floating guide (WarmNodeLp.h).
  bool Exact = true;
};

class NodeLp {
 public:
  virtual ~NodeLp() = default;
  // Solves the node. zero_objective: maximise 0 instead of the objective
  // (the search for any integer point). deadline: stop when it passes.
  [[nodiscard]] virtual NodeLpResult Solve(const NodeBounds& bounds, bool zero_objective,
                                           std::chrono::steady_clock::time_point deadline,
                                           SolveProgress* progress) = 0;
  // The same node with an exact answer (Exact true).
  [[nodiscard]] virtual NodeLpResult SolveExact(const NodeBounds& bounds, bool zero_objective,
                                                std::chrono::steady_clock::time_point deadline,
                                                SolveProgress* progress) {
    return Solve(bounds, zero_objective, deadline, progress);
  }
};

// Tableaux larger than this are not solved exactly (the search stops).
inline constexpr int64_t kNodeEntryBudget = 4'000'000;

// The exact rational simplex on the whole node problem. store must be as a
// solve left it (rows with a negative right-hand side rewritten).
class ExactNodeLp final : public NodeLp {
 public:
  explicit ExactNodeLp(const ModelStore& store);
  [[nodiscard]] NodeLpResult Solve(const NodeBounds& bounds, bool zero_objective,
                                   std::chrono::steady_clock::time_point deadline,
                                   SolveProgress* progress) override;

 private:
  const ModelStore& store_;
};

// Largest magnitude of a bound the node problems can carry exactly (2^53:
// the bounds travel as doubles into the exact solve).
[[nodiscard]] bool BoundFitsExactly(const mpz_class& value);

}  // namespace tarnel
