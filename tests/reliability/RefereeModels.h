// Seeded random linear programs for the referee: sizes 1..30 (or larger), every relation,
// negative right-hand sides, free variables, Max and Min, and families built
// to be degenerate, infeasible or unbounded on purpose, so that every outcome
// class turns up often.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/model/ModelStore.h"

namespace tarnel::testing {

enum class RefereeFamily {
  kRandom,      // independent random data: mostly infeasible or unbounded
  kFeasible,    // right-hand sides built around a known feasible point
  kDegenerate,  // zero right-hand sides, repeated rows and columns, equal costs
  kInfeasible,  // a feasible model with a contradicting row added
  kUnbounded,   // a feasible model with a ray along which the objective grows
  kFractional,  // coefficients whose divisions round in every pivot
};

inline constexpr int kRefereeFamilyCount = 6;

[[nodiscard]] std::string_view FamilyName(RefereeFamily family);

// The family the model of a seed comes from (seeds cycle through them).
[[nodiscard]] RefereeFamily FamilyOfSeed(uint64_t seed);

// The model of a seed: the same seed always gives the same model. Counts
// are drawn from 1..max_size (30 for the usual referee; the same seed with
// another max_size gives another model).
[[nodiscard]] ModelStore RefereeModel(uint64_t seed, int32_t max_size = 30);

// A model of the degenerate family with n variables and m rows.
[[nodiscard]] ModelStore DegenerateModelOfSize(uint64_t seed, int32_t n, int32_t m);

}  // namespace tarnel::testing
