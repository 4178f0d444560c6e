// Small LPs written inline, row by row, for the solver tests.
#pragma once

#include <string>
#include <vector>

#include "core/model/ModelStore.h"

namespace tarnel::testing {

struct Lp {
  int OptType = 0;                     // 0 Max, 1 Min
  std::vector<double> Cost;            // objective coefficients
  std::vector<std::string> Signs{};    // empty: every variable ">=0"
  std::vector<std::vector<double>> A;  // constraint rows
  std::vector<std::string> Rel;
  std::vector<double> Rhs;
};

inline ModelStore MakeStore(const Lp& lp) {
  ModelStore s;
  s.VarCount = static_cast<int32_t>(lp.Cost.size());
  s.ConsCount = static_cast<int32_t>(lp.A.size());
  s.OptType = lp.OptType;
  AllocModel(s);
  for (int32_t j = 0; j < s.VarCount; ++j) {
    s.CostVec[j] = lp.Cost[j];
    s.VarSign[j] = lp.Signs.empty() ? std::string(kSignNonNeg) : lp.Signs[j];
    for (int32_t i = 0; i < s.ConsCount; ++i) s.CoefMatrix[j][i] = lp.A[i][j];
  }
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    s.ConsType[i] = lp.Rel[i];
    s.RhsVec[i] = lp.Rhs[i];
  }
  return s;
}

}  // namespace tarnel::testing
