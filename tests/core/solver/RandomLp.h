// Seeded random LPs covering every relation, negative right-hand sides, free
// variables, degenerate data (many zeros and repeated values) and fractional
// coefficients whose divisions round.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "core/model/ModelStore.h"

namespace tarnel::testing {

inline ModelStore RandomLp(uint64_t seed, int32_t max_size) {
  std::mt19937_64 rng(seed);
  auto pick = [&rng](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  ModelStore s;
  s.VarCount = static_cast<int32_t>(pick(1, max_size));
  s.ConsCount = static_cast<int32_t>(pick(1, max_size));
  s.OptType = static_cast<int32_t>(pick(0, 1));
  AllocModel(s);
  const int64_t zero_share = pick(0, 80);  // percent of zero coefficients
  const bool fractional = pick(0, 2) == 0;
  const int64_t free_share = pick(0, 2) == 0 ? 0 : pick(5, 50);
  auto value = [&](int64_t lo, int64_t hi) {
    const double v = static_cast<double>(pick(lo, hi));
    return fractional ? v / static_cast<double>(pick(1, 7)) : v;
  };
  for (int32_t j = 0; j < s.VarCount; ++j) {
    s.CostVec[j] = value(-9, 20);
    s.VarSign[j] = pick(1, 100) <= free_share ? std::string(kSignFree) : std::string(kSignNonNeg);
    for (int32_t i = 0; i < s.ConsCount; ++i) {
      s.CoefMatrix[j][i] = pick(1, 100) <= zero_share ? 0.0 : value(-5, 9);
    }
  }
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    const int64_t r = pick(0, 9);
    s.ConsType[i] = std::string(r < 6 ? kRelLessEqual : r < 8 ? kRelGreaterEqual : kRelEqual);
    s.RhsVec[i] = pick(0, 5) == 0 ? 0.0 : value(-10, 60);
  }
  return s;
}

}  // namespace tarnel::testing
