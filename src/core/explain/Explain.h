// Why a model has no feasible solution or an unbounded objective, proved in
// exact rational arithmetic.
//
// No feasible solution: an irreducible infeasible subset (IIS) of the rows,
// i.e. rows that together with the sign conditions admit no point while
// every proper subset does, found by a deletion filter whose every step is
// an exact feasibility test (ExactLp.h); and a Farkas certificate on it: one
// multiplier y_i per row, y_i >= 0 for "<=", y_i <= 0 for ">=", any sign for
// "=", with sum_i y_i a_i >= 0 in each ">=0" variable, = 0 in each free one,
// and sum_i y_i b_i < 0. Adding y_i times row i then gives an inequality
// whose left side is >= 0 at every point with the right signs and whose
// right side is negative. The multipliers are scaled to coprime integers.
//
// Unbounded objective: a feasible point x0 and a direction d with a_i d <= 0
// for "<=", >= 0 for ">=", = 0 for "=", d_j >= 0 for ">=0" variables and
// c.d > 0 for Max (< 0 for Min): x0 + t d is feasible for every t >= 0 and
// the objective grows without end. d is scaled to coprime integers.
//
// Rows are those of the store as it stands (after a solve that is the
// rewritten rows the report shows), numbered from 0 here. Every proof is
// checked against the store's data before it is returned. The floating-point
// outcome only says which question to ask: when exact arithmetic answers
// otherwise (rounding can make a solve call a feasible model infeasible), the
// verdict says so and no proof is invented.
#pragma once

#include <gmpxx.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/explain/ExactLp.h"
#include "core/model/ModelStore.h"
#include "core/model/SolveOutcome.h"
#include "core/solver/StopToken.h"

namespace tarnel {

enum class ExplainVerdict {
  kInfeasible,     // Rows and Multipliers prove that no feasible point exists
  kUnbounded,      // Point and Direction prove that the objective is unbounded
  kFeasible,       // asked why infeasible: exact arithmetic finds Point feasible
  kBounded,        // asked why unbounded: exact arithmetic finds Point optimal
  kNoSuchOutcome,  // the outcome is neither infeasible nor unbounded
  kNotFinite,      // the data hold an infinity or a NaN, which has no exact value
  kCancelled,      // the caller asked to stop
  kUnverified,     // a proof failed its own check (never expected; no proof shown)
};

struct Explanation {
  ExplainVerdict Verdict = ExplainVerdict::kNoSuchOutcome;
  std::vector<int32_t> Rows;           // kInfeasible: the IIS, 0-based, ascending
  std::vector<mpq_class> Multipliers;  // kInfeasible: y_i of Rows[i]
  std::vector<mpq_class> Point;        // kUnbounded: x0; kFeasible / kBounded: the point found
  std::vector<mpq_class> Direction;    // kUnbounded: d
};

// The IIS and its certificate, or kFeasible.
[[nodiscard]] Explanation ExplainInfeasible(const ModelStore& store, StopToken cancel = {});

// The point and ray, or kBounded; kInfeasible (with its proof) when exact
// arithmetic finds no feasible point at all.
[[nodiscard]] Explanation ExplainUnbounded(const ModelStore& store, StopToken cancel = {});

// ExplainInfeasible for SolveState 3, ExplainUnbounded for 2, else
// kNoSuchOutcome.
[[nodiscard]] Explanation ExplainOutcome(const ModelStore& store, OutcomeCode solve_state,
                                         StopToken cancel = {});

// The checks every proof passes, on the exact data of the store.
[[nodiscard]] bool IsFarkasCertificate(const ExactLp& lp, const std::vector<int32_t>& rows,
                                       const std::vector<mpq_class>& y);
[[nodiscard]] bool IsUnboundedRay(const ExactLp& lp, const std::vector<mpq_class>& point,
                                  const std::vector<mpq_class>& direction);

// Multiplies by a positive rational so that the entries are coprime integers
// (all zeros stay zeros).
void ScaleToIntegers(std::vector<mpq_class>& values);

}  // namespace tarnel
