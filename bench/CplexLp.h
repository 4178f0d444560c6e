// Writes a model in the CPLEX LP format that glpsol and clp read, so the
// same LP can be timed in other solvers.
#pragma once

#include <cstdio>
#include <string>

#include "core/model/ModelStore.h"

namespace tarnel::bench {

inline bool WriteCplexLp(const ModelStore& s, const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  auto term = [out](double coef, int32_t j) { std::fprintf(out, " %+.17g x%d", coef, j + 1); };
  std::fprintf(out, "%s\n obj:", IsMinimise(s) ? "Minimize" : "Maximize");
  for (int32_t j = 0; j < s.VarCount; ++j) {
    term(s.CostVec[j], j);
    if (j % 8 == 7) std::fprintf(out, "\n");
  }
  std::fprintf(out, "\nSubject To\n");
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    std::fprintf(out, " c%d:", i + 1);
    for (int32_t j = 0; j < s.VarCount; ++j) {
      if (s.CoefMatrix[j][i] != 0.0) term(s.CoefMatrix[j][i], j);
      if (j % 8 == 7) std::fprintf(out, "\n");
    }
    std::fprintf(out, " %s %.17g\n", RelationText(s.ConsType[i]).data(), s.RhsVec[i]);
  }
  std::fprintf(out, "Bounds\n");
  for (int32_t j = 0; j < s.VarCount; ++j) {
    if (IsFree(s, j)) std::fprintf(out, " x%d free\n", j + 1);
  }
  std::fprintf(out, "End\n");
  return std::fclose(out) == 0;
}

}  // namespace tarnel::bench
