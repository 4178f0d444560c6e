// Small LPs written inline, row by row, for the solver tests.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ModelStore.h"

namespace tarnel::testing {

struct Lp {
  int OptType = 0;                     // 0 Max, 1 Min
  std::vector<double> Cost;            // objective coefficients
  std::vector<std::string> Signs{};    // ">=0" or "无约束"; empty: every variable ">=0"
  std::vector<std::vector<double>> A;  // constraint rows
  std::vector<std::string> Rel;        // "<=", "=" or ">="
  std::vector<double> Rhs;
};

// The texts a test writes, as the store holds them; any other text throws.
inline Relation RelationOfText(std::string_view text) {
  if (auto relation = ParseRelation(text)) return *relation;
  throw std::invalid_argument("not a relation: " + std::string(text));
}
inline Sign SignOfText(std::string_view text) {
  if (auto sign = ParseSign(text)) return *sign;
  throw std::invalid_argument("not a sign: " + std::string(text));
}
inline std::vector<Relation> RelationsOf(const std::vector<std::string>& texts) {
  std::vector<Relation> relations;
  for (const std::string& text : texts) relations.push_back(RelationOfText(text));
  return relations;
}
inline std::vector<Sign> SignsOf(const std::vector<std::string>& texts) {
  std::vector<Sign> signs;
  for (const std::string& text : texts) signs.push_back(SignOfText(text));
  return signs;
}

inline ModelStore MakeStore(const Lp& lp) {
  ModelStore s;
  s.VarCount = static_cast<int32_t>(lp.Cost.size());
  s.ConsCount = static_cast<int32_t>(lp.A.size());
  s.OptType = DirectionFromCode(lp.OptType);
  AllocModel(s);
  for (int32_t j = 0; j < s.VarCount; ++j) {
    s.CostVec[j] = lp.Cost[j];
    s.VarSign[j] = lp.Signs.empty() ? Sign::kNonNeg : SignOfText(lp.Signs[j]);
    for (int32_t i = 0; i < s.ConsCount; ++i) s.CoefMatrix[j][i] = lp.A[i][j];
  }
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    s.ConsType[i] = RelationOfText(lp.Rel[i]);
    s.RhsVec[i] = lp.Rhs[i];
  }
  return s;
}

}  // namespace tarnel::testing
