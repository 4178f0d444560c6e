// The solver's numeric constants in one place, each with the reason for its
// value. None of them decides a pivot: the pivot rules are exact comparisons
// (> 0.0, ==, <). The tolerances below only judge whether a result that the
// rules produced can be trusted; a failed judgement ends the solve as "not
// solved" without changing any pivot.
#pragma once

#include <cstdint>

namespace tarnel::numerics {

// A pivot element smaller than this fraction of the largest magnitude in its
// column is rounding residue of a true zero (values like 1e-33 against 1):
// dividing by it gives meaningless figures (1e33 for an infeasible model).
// Genuine data of this program keeps 15 significant digits, so a true entry
// is never 1e11 times smaller than its column's largest without being noise.
inline constexpr double kTinyPivotRatio = 1e-11;

// Relative size of rounding residue in a sum of products: after many pivots
// of binary64 values stored at every step, errors reach about 1e-12 relative
// to the numbers involved; 1e-9 leaves a thousandfold margin above that and
// still sits far below any difference the user's 15-digit data can express.
// Used, always scaled by max(1, the largest magnitude involved), for
//  - an unbounded verdict whose reduced cost is this small (noise, not a ray),
//  - an infeasible verdict whose phase-1 optimum is this close to zero,
//  - a basic value this far below zero (drift that later pivots amplify),
//  - a constraint or sign condition violated by the final solution.
inline constexpr double kResidueRelative = 1e-9;
// The same tolerance for the checks evaluated in long double.
inline constexpr long double kResidueRelativeExtended = 1e-9L;

// Consecutive degenerate pivots (ratio exactly 0.0) after which Bland's rule
// takes over until a pivot makes progress. Far above the short degenerate
// runs of ordinary models, so they keep the largest-coefficient rule's
// speed; small enough that a cycle ends after a few turns.
inline constexpr int32_t kDegenerateLimit = 50;

// The same limit in the explanations' quick feasibility search on row
// subsets (TableauRules.h, kQuickFeasibility): those tableaus are small and
// solved many times over, and Bland's rule's slower progress costs little.
inline constexpr int32_t kQuickFeasibilityDegenerateLimit = 20;

// The solve stops as "not solved" when the pivot count reaches this factor
// times (columns + rows). The simplex method with Bland's rule cannot cycle,
// so this is only a last guard against drift that defeats the rule; no
// model seen in the tests and benchmarks needs more than about 3 pivots per
// column and row.
inline constexpr int64_t kPivotCapFactor = 50;

}  // namespace tarnel::numerics
