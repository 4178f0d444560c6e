// A floating-point guess at which rows conflict, so that the exact tests run
// on a few rows instead of the whole model. The guess decides nothing: the
// caller tests the rows it names in exact arithmetic and falls back to all
// rows when they turn out feasible.
//
// It runs phase 1 in double arithmetic on the same standard form as the exact
// test (ExactLp.h) and returns the rows whose phase-1 duals are clearly not 0,
// i.e. the support of a floating-point Farkas certificate.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/explain/ExactLp.h"

namespace tarnel {

// Rows (store indices, ascending) of the guessed conflict; empty when phase 1
// in floating point ends feasible or gives up.
[[nodiscard]] std::vector<int32_t> GuessConflict(const ExactLp& lp, std::span<const int32_t> rows);

// The basic column of each row (columns numbered as in the exact test's
// standard form) where floating-point phase 1 ends feasible; empty when it
// ends infeasible or gives up. A starting point for the exact phase 1.
[[nodiscard]] std::vector<int32_t> GuessFeasibleBasis(const ExactLp& lp,
                                                      std::span<const int32_t> rows);

}  // namespace tarnel
