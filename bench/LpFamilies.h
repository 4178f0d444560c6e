// Seeded dense random LPs for the benchmark: maximise c.x, A x <= b, x >= 0,
// with A[i][j] and c[j] uniform integers 1..100.
//   "tight": b[i] = floor(rowsum_i * u / 100), u uniform integer 90..110
//   "pos":   b[i] uniform integer 1000..100000
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "core/model/ModelStore.h"

namespace tarnel::bench {

inline ModelStore MakeFamilyModel(const std::string& family, int32_t n, int32_t m, uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto uniform = [&rng](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  ModelStore s;
  s.VarCount = n;
  s.ConsCount = m;
  s.OptType = 0;
  AllocModel(s);
  for (int32_t j = 0; j < n; ++j) {
    s.CostVec[j] = static_cast<double>(uniform(1, 100));
    s.VarSign[j] = std::string(kSignNonNeg);
  }
  for (int32_t i = 0; i < m; ++i) {
    int64_t rowsum = 0;
    for (int32_t j = 0; j < n; ++j) {
      const int64_t a = uniform(1, 100);
      s.CoefMatrix[j][i] = static_cast<double>(a);
      rowsum += a;
    }
    s.ConsType[i] = std::string(kRelLessEqual);
    if (family == "tight") {
      s.RhsVec[i] = static_cast<double>(rowsum * uniform(90, 110) / 100);
    } else {
      s.RhsVec[i] = static_cast<double>(uniform(1000, 100000));
    }
  }
  return s;
}

}  // namespace tarnel::bench
