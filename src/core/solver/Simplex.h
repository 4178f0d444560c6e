// The simplex engine on the tableau of StandardForm.h.
//
// Each iteration prices every column in use from scratch (Sigma, reduced
// costs of the maximisation form), stops when none is positive, declares the
// objective unbounded when any column with a positive reduced cost has no
// positive entry, and otherwise pivots by the rules of TableauRules.h (the
// program's rule set): the largest reduced cost enters (lowest index on
// ties), the smallest ratio leaves (lowest row on ties), and after
// kDegenerateLimit degenerate pivots in a row Bland's rule takes over until
// a pivot moves the objective again. All comparisons are exact. Around the
// rules this loop keeps the guards (Numerics.h), the fast engine, the
// observer and the progress link.
#pragma once

#include <cstdint>

#include "core/solver/SolveContext.h"

namespace tarnel {

// One or two phases, then the choice between a unique optimum and many
// optima, then Solution.
void SolveAndExtract(SolveContext& ctx);

// Phase 1, the feasibility decision, phase 2.
void TwoPhase(SolveContext& ctx);

void SetPhase1Costs(SolverState& state);
void SetPhase2Costs(const ModelStore& store, SolverState& state);

// Iterations over the first ColumnsUsed columns until optimal (SolveState 0)
// or unbounded (SolveState 2). Throws SolveAbort on a floating-point fault,
// at the pivot cap or on cancel.
void Iterate(SolveContext& ctx, int32_t ColumnsUsed);

// Pivots artificial columns that phase 1 left basic (at 0.0) out of the
// basis where their row has a non-zero entry in a non-artificial column.
void DriveOutArtificials(SolveContext& ctx);

// The pivot itself: row k divided by the element in column pos, then every
// other row reduced; columns from ColumnsUsed on are not touched.
void Pivot(SolverState& state, int32_t pos, int32_t k, int32_t ColumnsUsed);

}  // namespace tarnel
