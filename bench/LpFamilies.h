// Seeded dense random LPs for the benchmark, x >= 0, with A[i][j] and c[j]
// uniform integers 1..100.
//   "tight": maximise c.x, A x <= b, b[i] = floor(rowsum_i * u / 100), u
//            uniform integer 90..110
//   "pos":   maximise c.x, A x <= b, b[i] uniform integer 1000..100000
//   "mixed": closer to what users enter: Max or Min (drawn), relations about
//            70 % "<=", 20 % ">=", 10 % "=" for Max and the reverse mix for
//            Min; b[i] = A[i].x0 for an integer point x0 (entries 0..10),
//            moved away from it by up to rowsum_i on the side the relation
//            allows, except on a quarter of the rows (tight). Feasible
//            (x0) and bounded (Max: every variable sits in "<=" rows with
//            positive coefficients; Min: positive costs). Two phases.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ModelStore.h"

namespace tarnel::bench {

inline ModelStore MakeMixedModel(int32_t n, int32_t m, uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto uniform = [&rng](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  ModelStore s;
  s.VarCount = n;
  s.ConsCount = m;
  s.OptType = DirectionFromCode(static_cast<int32_t>(uniform(0, 1)));
  AllocModel(s);
  std::vector<int64_t> point(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    s.CostVec[j] = static_cast<double>(uniform(1, 100));
    s.VarSign[j] = Sign::kNonNeg;
    point[j] = uniform(0, 10);
  }
  // The usual relation of the direction, the opposite one, and "=".
  const bool max = s.OptType == Direction::kMax;
  const Relation usual = max ? Relation::kLessEqual : Relation::kGreaterEqual;
  const Relation opposite = max ? Relation::kGreaterEqual : Relation::kLessEqual;
  for (int32_t i = 0; i < m; ++i) {
    int64_t rowsum = 0;
    int64_t at_point = 0;
    for (int32_t j = 0; j < n; ++j) {
      const int64_t a = uniform(1, 100);
      s.CoefMatrix[j][i] = static_cast<double>(a);
      rowsum += a;
      at_point += a * point[j];
    }
    const int64_t r = uniform(0, 9);
    const Relation rel = r < 7 ? usual : r < 9 ? opposite : Relation::kEqual;
    s.ConsType[i] = rel;
    const bool tight = uniform(0, 3) == 0;
    const int64_t away = tight || rel == Relation::kEqual ? 0 : uniform(1, rowsum);
    s.RhsVec[i] =
        static_cast<double>(rel == Relation::kLessEqual ? at_point + away : at_point - away);
  }
  return s;
}

inline ModelStore MakeFamilyModel(const std::string& family, int32_t n, int32_t m, uint64_t seed) {
  if (family == "mixed") return MakeMixedModel(n, m, seed);
  std::mt19937_64 rng(seed);
  auto uniform = [&rng](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  ModelStore s;
  s.VarCount = n;
  s.ConsCount = m;
  s.OptType = Direction::kMax;
  AllocModel(s);
  for (int32_t j = 0; j < n; ++j) {
    s.CostVec[j] = static_cast<double>(uniform(1, 100));
    s.VarSign[j] = Sign::kNonNeg;
  }
  for (int32_t i = 0; i < m; ++i) {
    int64_t rowsum = 0;
    for (int32_t j = 0; j < n; ++j) {
      const int64_t a = uniform(1, 100);
      s.CoefMatrix[j][i] = static_cast<double>(a);
      rowsum += a;
    }
    s.ConsType[i] = Relation::kLessEqual;
    if (family == "tight") {
      s.RhsVec[i] = static_cast<double>(rowsum * uniform(90, 110) / 100);
    } else {
      s.RhsVec[i] = static_cast<double>(uniform(1000, 100000));
    }
  }
  return s;
}

}  // namespace tarnel::bench
