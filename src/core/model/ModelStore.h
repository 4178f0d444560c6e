// The model store: the one linear program the program works on, with the
// solution vector of its last solve and the column widths of its last report.
//
// Invariant after AllocModel: CostVec, VarSign, Solution and ColWidth hold
// VarCount entries; RhsVec and ConsType hold ConsCount entries; CoefMatrix
// holds VarCount inner arrays of ConsCount entries (variable-major:
// CoefMatrix[j][i] is the coefficient of X(j+1) in constraint i+1).
// Strings are UTF-8; relations and signs are compared byte for byte.
// VarKinds is empty while every variable is continuous (a linear program's
// store is exactly what it always was); once a kind has been set it holds
// VarCount entries, new ones continuous. Integer, the outcome of the last
// integer solve, matters only when some variable is integer or binary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/VarKind.h"

namespace tarnel {

inline constexpr std::string_view kRelLessEqual = "<=";
inline constexpr std::string_view kRelEqual = "=";
inline constexpr std::string_view kRelGreaterEqual = ">=";
inline constexpr std::string_view kSignNonNeg = ">=0";
inline constexpr std::string_view kSignFree = "无约束";

struct ModelStore {
  int32_t VarCount = 0;
  int32_t ConsCount = 0;
  int32_t OptType = 0;  // 0 = Max, 1 = Min
  std::vector<double> CostVec;
  std::vector<double> RhsVec;
  std::vector<std::string> ConsType;
  std::vector<std::string> VarSign;
  std::vector<std::vector<double>> CoefMatrix;
  std::vector<double> Solution;
  std::vector<int32_t> ColWidth;
  std::vector<VarKind> VarKinds;  // empty (all continuous) or VarCount entries
  IntegerResult Integer;          // outcome of the last integer solve

  bool operator==(const ModelStore&) const = default;
};

// Sizes every array from VarCount and ConsCount. The first min(old, new)
// elements keep their values; new elements are 0, 0.0, the empty string or
// continuous (VarKinds is sized only when it holds kinds).
// Throws std::invalid_argument for a negative count and std::bad_alloc when
// memory cannot be had; the store is then left as it was.
void AllocModel(ModelStore& store);

// True when some variable of the store is integer or binary.
[[nodiscard]] bool HasIntegerVariables(const ModelStore& store);

// The kind of variable j (0-based); continuous where the store has no entry.
[[nodiscard]] VarKind KindOf(const ModelStore& store, int32_t j);

}  // namespace tarnel
