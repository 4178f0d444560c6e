// Checks of an exact result against the model in rational arithmetic.
#pragma once

#include <gmpxx.h>

#include <string>

#include "core/exact/ExactNumber.h"
#include "core/exact/ExactSolve.h"
#include "core/model/ModelStore.h"

namespace tarnel::testing {

// Empty when the exact optimum satisfies every row and sign of the model
// exactly and its objective equals c.x exactly; else what fails.
inline std::string ExactOptimumFault(const ModelStore& store, const ExactResult& result) {
  const auto& x = result.Solution;
  if (static_cast<int32_t>(x.size()) != store.VarCount) return "Solution has the wrong size";
  mpq_class objective = 0;
  for (int32_t j = 0; j < store.VarCount; ++j) {
    if (store.VarSign[j] == kSignNonNeg && sgn(x[j]) < 0) {
      return "a variable with sign >=0 is negative: " + std::to_string(j + 1);
    }
    objective += ExactFromDouble(store.CostVec[j]) * x[j];
  }
  if (store.OptType == 1) objective = -objective;
  if (objective != result.ObjValue) return "objective is not c.x";
  for (int32_t i = 0; i < store.ConsCount; ++i) {
    mpq_class lhs = 0;
    for (int32_t j = 0; j < store.VarCount; ++j) {
      lhs += ExactFromDouble(store.CoefMatrix[j][i]) * x[j];
    }
    const mpq_class rhs = ExactFromDouble(store.RhsVec[i]);
    const std::string& rel = store.ConsType[i];
    const bool holds = rel == kRelGreaterEqual ? lhs >= rhs
                       : rel == kRelEqual      ? lhs == rhs
                                               : lhs <= rhs;
    if (!holds) return "row fails: " + std::to_string(i + 1);
  }
  return {};
}

}  // namespace tarnel::testing
