// What the final basis of a solve proves about its optimum, in exact
// rational arithmetic.
//
// The basis the solve ended with (BasisCol of the solver state, or of the
// exact path's answer) is installed on the standard form of the model, each
// stored double taken as its shortest decimal: the rows are solved for the
// basic columns exactly, then the reduced costs of the phase-2 objective
// are priced. That settles two questions.
//
// Is the answer optimal? The basic solution must be feasible (every basic
// value >= 0, an artificial column still basic at 0) and no reduced cost of
// a non-artificial column positive; then the point is optimal and its
// values and objective are exact.
//
// Is the optimum the only one? With z* the optimum, the optimal face is
// {X feasible : c.X = z*}. At an optimal basis its points are exactly the
// feasible points whose non-basic columns with a negative reduced cost stay
// 0: only the columns Z with a reduced cost of 0 may move. A move y >= 0 of
// them changes the basic columns by -A_Z y, which rows at a degenerate value
// 0 forbid when it would go below 0, so the moves form the cone
//   K = { y >= 0 : (A_Z y)_r <= 0 for each basic value 0, = 0 for an artificial }
// and a move changes the decision variables by M y (a copy column counts
// against its variable, a slack not at all). The optimum is unique exactly
// when M y = 0 on all of K: no zero reduced cost at all, or every move leaves
// X where it is (a degenerate vertex: the zero-Sigma column only pivots to
// another basis of the same point). That is decided by one column at a time
// where a column alone proves a move, and otherwise by small exact LPs over
// K with sum(y) <= 1 (ExactLp.h): each component of M y maximised and
// minimised. Any non-zero value proves "many" and gives a second optimal
// point (the far end of the segment along M y) or an optimal ray.
#pragma once

#include <gmpxx.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "core/exact/ExactSolve.h"
#include "core/exact/RationalTableau.h"
#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"
#include "core/solver/StopToken.h"

namespace tarnel {

enum class BasisStatus {
  kOptimal,     // the basic solution is feasible and optimal, exactly
  kNotOptimal,  // exact arithmetic finds a positive reduced cost
  kInfeasible,  // exact arithmetic finds a basic value below 0 (or an artificial above 0)
  kSingular,    // the basis columns are linearly dependent in exact arithmetic
  kNoOptimum,   // the state holds no optimum (or no basis of this model)
  kTooBig,      // beyond the exact entry budget: not tried
  kOutOfTime,   // the time budget ran out
  kCancelled,   // the caller asked to stop
  kNotFinite,   // the data hold an infinity or a NaN
};

struct ExactBudget {
  std::chrono::milliseconds Time = kExactTimeBudget;
  int64_t Entries = kExactEntryBudget;
};

// The final basis in exact arithmetic.
struct ExactBasis {
  BasisStatus Status = BasisStatus::kNoOptimum;
  RationalTableau T;             // the tableau at the basis (phase-2 cost row)
  std::vector<mpq_class> Sigma;  // reduced costs of the first Columns columns
  int32_t Columns = 0;           // columns without the artificial ones
  std::vector<mpq_class> X;      // decision variables at the basis (VarCount)
  mpq_class Objective;           // of the maximisation form
};

// Installs state's final basis on the standard form of store (rows as the
// solve left them) and checks it. Never changes store or state.
[[nodiscard]] ExactBasis ExactFinalBasis(const ModelStore& store, const SolverState& state,
                                         const ExactBudget& budget = {}, StopToken cancel = {});

enum class FaceKind {
  kUnique,     // proved: the optimal face holds one point of X
  kMany,       // proved: a second optimal point (Other) or an optimal ray (Ray)
  kUndecided,  // the basis could not be checked (Basis says why)
};

enum class UniqueReason {
  kNoZeroReducedCost,  // no non-basic column has a reduced cost of 0
  kDegenerateVertex,   // zero reduced costs, but no move changes X
};

struct FaceVerdict {
  FaceKind Kind = FaceKind::kUndecided;
  BasisStatus Basis = BasisStatus::kNoOptimum;
  UniqueReason Reason = UniqueReason::kNoZeroReducedCost;  // kUnique
  std::vector<mpq_class> X;                                // the optimum at the final basis
  mpq_class Objective;                                     // of the maximisation form
  bool IsRay = false;            // kMany: Ray holds the direction, else Other the point
  std::vector<mpq_class> Other;  // kMany, !IsRay: a second optimal point
  std::vector<mpq_class> Ray;    // kMany, IsRay: X + t*Ray is optimal for all t >= 0
};

// Decides whether the optimum at state's final basis is unique.
[[nodiscard]] FaceVerdict DecideOptimalFace(const ModelStore& store, const SolverState& state,
                                            const ExactBudget& budget = {}, StopToken cancel = {});

// After a solve: when the state says "many optima", decides it exactly and
// turns the state into the unique optimum (same Solution and ObjValue) when
// the face holds one point. Any other state, and an undecided face, stay as
// they are. Returns the verdict (kUndecided when nothing was decided).
FaceVerdict SettleManyOptima(const ModelStore& store, SolverState& state, StopToken cancel = {});

}  // namespace tarnel
