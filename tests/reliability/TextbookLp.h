// Textbook-style linear programs, as a student types them in: integer
// coefficients -10..10 with about 30 % zeros, 2..15 variables and 2..15
// rows, right-hand sides built around an integer point so that many models
// are feasible, mixed relations, Max and Min, and about a third of the
// models with a free variable.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/model/ModelStore.h"

namespace tarnel::testing {

namespace textbook_detail {

// The model of n variables and m rows, drawn from rng.
inline ModelStore Draw(std::mt19937_64& rng, int32_t n, int32_t m) {
  auto pick = [&rng](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  auto coefficient = [&pick] { return pick(1, 100) <= 30 ? 0 : pick(-10, 10); };
  ModelStore s;
  s.VarCount = n;
  s.ConsCount = m;
  s.OptType = DirectionFromCode(static_cast<int32_t>(pick(0, 1)));
  AllocModel(s);
  const bool with_free = pick(0, 2) == 0;
  const int64_t free_var = with_free ? pick(0, s.VarCount - 1) : -1;
  std::vector<int64_t> point(static_cast<size_t>(s.VarCount));
  for (int32_t j = 0; j < s.VarCount; ++j) {
    const bool free = j == free_var;
    s.VarSign[j] = free ? Sign::kFree : Sign::kNonNeg;
    point[j] = free ? pick(-5, 5) : pick(0, 5);
    s.CostVec[j] = static_cast<double>(coefficient());
  }
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    int64_t at_point = 0;
    for (int32_t j = 0; j < s.VarCount; ++j) {
      const int64_t a = coefficient();
      s.CoefMatrix[j][i] = static_cast<double>(a);
      at_point += a * point[j];
    }
    const int64_t r = pick(0, 9);
    const int64_t slack = pick(0, 1) == 0 ? 0 : pick(1, 10);
    if (r < 5) {
      s.ConsType[i] = Relation::kLessEqual;
      s.RhsVec[i] = static_cast<double>(at_point + slack);
    } else if (r < 8) {
      s.ConsType[i] = Relation::kGreaterEqual;
      s.RhsVec[i] = static_cast<double>(at_point - slack);
    } else {
      s.ConsType[i] = Relation::kEqual;
      s.RhsVec[i] = static_cast<double>(at_point);
    }
  }
  return s;
}

}  // namespace textbook_detail

inline ModelStore TextbookLp(uint64_t seed) {
  std::mt19937_64 rng(seed ^ 0x7e87b00c);
  const auto n = static_cast<int32_t>(std::uniform_int_distribution<int64_t>(2, 15)(rng));
  const auto m = static_cast<int32_t>(std::uniform_int_distribution<int64_t>(2, 15)(rng));
  return textbook_detail::Draw(rng, n, m);
}

// The same recipe at a chosen size (for timings beyond textbook sizes).
inline ModelStore TextbookLpOfSize(uint64_t seed, int32_t n, int32_t m) {
  std::mt19937_64 rng(seed ^ 0x7e87b00c);
  return textbook_detail::Draw(rng, n, m);
}

}  // namespace tarnel::testing
