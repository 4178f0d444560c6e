// Checks of an exact result against the model in rational arithmetic.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

#include "core/exact/ExactNumber.h"
#include "core/exact/ExactSolve.h"
#include "core/model/ModelStore.h"

namespace tarnel::testing {

// Empty when x satisfies every row and sign of the model exactly in
// rationals and c.x equals objective (as the model states it, Max or Min);
// else what fails.
inline std::string RationalOptimumFault(const ModelStore& model, const std::vector<mpq_class>& x,
                                        const mpq_class& objective) {
  if (static_cast<int32_t>(x.size()) != model.VarCount) return "solution of the wrong size";
  mpq_class cx = 0;
  for (int32_t j = 0; j < model.VarCount; ++j) {
    if (!IsFree(model.VarSign[j]) && sgn(x[j]) < 0) {
      return "a variable with sign >=0 is negative: " + std::to_string(j + 1);
    }
    cx += ExactFromDouble(model.CostVec[j]) * x[j];
  }
  if (cx != objective) return "c.x is not the objective";
  for (int32_t i = 0; i < model.ConsCount; ++i) {
    mpq_class lhs = 0;
    for (int32_t j = 0; j < model.VarCount; ++j) {
      lhs += ExactFromDouble(model.CoefMatrix[j][i]) * x[j];
    }
    const mpq_class rhs = ExactFromDouble(model.RhsVec[i]);
    const Relation rel = model.ConsType[i];
    const bool holds = rel == Relation::kGreaterEqual ? lhs >= rhs
                       : rel == Relation::kEqual      ? lhs == rhs
                                                      : lhs <= rhs;
    if (!holds) return "row fails: " + std::to_string(i + 1);
  }
  return {};
}

// The same for an exact solve's optimum, whose objective is that of the
// maximisation form.
inline std::string ExactOptimumFault(const ModelStore& store, const ExactResult& result) {
  const mpq_class objective = IsMinimise(store) ? mpq_class(-result.ObjValue) : result.ObjValue;
  return RationalOptimumFault(store, result.Solution, objective);
}

}  // namespace tarnel::testing
