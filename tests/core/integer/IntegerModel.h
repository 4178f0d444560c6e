// Small integer models written inline for the tests: rows as coefficient
// lists with their relation text, kinds and signs per variable.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/model/ModelStore.h"
#include "core/model/ModelTerms.h"
#include "core/model/VarKind.h"

namespace tarnel::testing {

struct Row {
  std::vector<double> Coef;
  const char* Rel;
  double Rhs;
};

// A model from its rows; kinds and signs per variable (">=0" when none).
inline ModelStore Model(bool minimise, std::vector<double> costs, std::vector<Row> rows,
                        std::vector<VarKind> kinds, std::vector<std::string> signs = {}) {
  ModelStore store;
  store.VarCount = static_cast<int32_t>(costs.size());
  store.ConsCount = static_cast<int32_t>(rows.size());
  store.OptType = minimise ? Direction::kMin : Direction::kMax;
  AllocModel(store);
  store.CostVec = std::move(costs);
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < store.CostVec.size(); ++j) store.CoefMatrix[j][i] = rows[i].Coef[j];
    store.ConsType[i] = ParseRelation(rows[i].Rel).value();
    store.RhsVec[i] = rows[i].Rhs;
  }
  for (size_t j = 0; j < store.CostVec.size(); ++j) {
    store.VarSign[j] = signs.empty() ? Sign::kNonNeg : ParseSign(signs[j]).value();
  }
  store.VarKinds = std::move(kinds);
  return store;
}

}  // namespace tarnel::testing
