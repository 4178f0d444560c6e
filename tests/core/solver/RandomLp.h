// Seeded random LPs covering every relation, negative right-hand sides, free
// variables, degenerate data (many zeros and repeated values) and fractional
// coefficients whose divisions round.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/model/ModelStore.h"

namespace tarnel::testing {

// n and m fixed; n = 0 or m = 0 draws that count from 1..max_size.
inline ModelStore RandomLpOfSize(uint64_t seed, int32_t n, int32_t m, int32_t max_size = 1) {
  std::mt19937_64 rng(seed);
  auto pick = [&rng](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  ModelStore s;
  s.VarCount = n > 0 ? n : static_cast<int32_t>(pick(1, max_size));
  s.ConsCount = m > 0 ? m : static_cast<int32_t>(pick(1, max_size));
  s.OptType = DirectionFromCode(static_cast<int32_t>(pick(0, 1)));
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
    s.VarSign[j] = pick(1, 100) <= free_share ? Sign::kFree : Sign::kNonNeg;
    for (int32_t i = 0; i < s.ConsCount; ++i) {
      s.CoefMatrix[j][i] = pick(1, 100) <= zero_share ? 0.0 : value(-5, 9);
    }
  }
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    const int64_t r = pick(0, 9);
    s.ConsType[i] = r < 6   ? Relation::kLessEqual
                    : r < 8 ? Relation::kGreaterEqual
                            : Relation::kEqual;
    s.RhsVec[i] = pick(0, 5) == 0 ? 0.0 : value(-10, 60);
  }
  return s;
}

inline ModelStore RandomLp(uint64_t seed, int32_t max_size) {
  return RandomLpOfSize(seed, 0, 0, max_size);
}

// A dense, feasible and bounded model: positive coefficients, right-hand
// sides built around a known point, a few ">=" and "=" rows so that both
// phases run.
inline ModelStore FeasibleDenseLp(uint64_t seed, int32_t n, int32_t m) {
  std::mt19937_64 rng(seed);
  auto pick = [&rng](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  ModelStore s;
  s.VarCount = n;
  s.ConsCount = m;
  s.OptType = Direction::kMax;
  AllocModel(s);
  std::vector<int64_t> point(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    point[j] = pick(0, 5);
    s.CostVec[j] = static_cast<double>(pick(1, 100));
    s.VarSign[j] = Sign::kNonNeg;
  }
  for (int32_t i = 0; i < m; ++i) {
    int64_t at_point = 0;
    for (int32_t j = 0; j < n; ++j) {
      const int64_t a = pick(0, 9) == 0 ? 0 : pick(1, 100);
      s.CoefMatrix[j][i] = static_cast<double>(a);
      at_point += a * point[j];
    }
    const int64_t r = pick(0, 19);
    s.ConsType[i] = r < 17   ? Relation::kLessEqual
                    : r < 19 ? Relation::kGreaterEqual
                             : Relation::kEqual;
    const int64_t slack = r < 17 ? pick(0, 500) : r < 19 ? -pick(0, 500) : 0;
    s.RhsVec[i] = static_cast<double>(at_point + slack);
  }
  return s;
}

// A random model whose rows and columns are scaled by powers of two up to
// 2^+-540: products and quotients leave the range of moderate magnitudes,
// underflow (to zeros of either sign) or overflow.
inline ModelStore RandomScaledLp(uint64_t seed, int32_t max_size) {
  ModelStore s = RandomLp(seed, max_size);
  std::mt19937_64 rng(seed ^ 0x5ca1ed);
  const int exponents[] = {0, 0, 0, 0, -300, -390, -410, -540, 300, 390, 410, 540};
  auto pick = [&rng, &exponents] {
    return exponents[std::uniform_int_distribution<int>(0, 11)(rng)];
  };
  std::vector<int> row_exp(static_cast<size_t>(s.ConsCount));
  for (int& e : row_exp) e = pick();
  for (int32_t j = 0; j < s.VarCount; ++j) {
    const int col_exp = pick() / 2;
    s.CostVec[j] = std::ldexp(s.CostVec[j], pick() / 2);
    for (int32_t i = 0; i < s.ConsCount; ++i) {
      s.CoefMatrix[j][i] = std::ldexp(s.CoefMatrix[j][i], col_exp + row_exp[i]);
    }
  }
  for (int32_t i = 0; i < s.ConsCount; ++i) s.RhsVec[i] = std::ldexp(s.RhsVec[i], row_exp[i]);
  return s;
}

}  // namespace tarnel::testing
