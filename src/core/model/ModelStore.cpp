#include "core/model/ModelStore.h"

#include <stdexcept>

namespace tarnel {

void AllocModel(ModelStore& store) {
  if (store.VarCount < 0 || store.ConsCount < 0) {
    throw std::invalid_argument("negative model size");
  }
  const auto n = static_cast<size_t>(store.VarCount);
  const auto m = static_cast<size_t>(store.ConsCount);

  // Build the resized arrays aside first so that a failed allocation leaves
  // the store untouched.
  ModelStore sized = store;
  sized.CostVec.resize(n);
  sized.VarSign.resize(n);
  sized.RhsVec.resize(m);
  sized.ConsType.resize(m);
  sized.CoefMatrix.resize(n);
  for (auto& column : sized.CoefMatrix) column.resize(m);
  sized.Solution.resize(n);
  sized.ColWidth.resize(n);
  // No kinds stand for all continuous: a linear program's store stays as it was.
  if (!sized.VarKinds.empty()) sized.VarKinds.resize(n, VarKind::kContinuous);
  if (n == 0) {
    sized.CostVec.shrink_to_fit();
    sized.VarSign.shrink_to_fit();
    sized.CoefMatrix.shrink_to_fit();
    sized.Solution.shrink_to_fit();
    sized.ColWidth.shrink_to_fit();
    sized.VarKinds.shrink_to_fit();
  }
  if (m == 0) {
    sized.RhsVec.shrink_to_fit();
    sized.ConsType.shrink_to_fit();
    for (auto& column : sized.CoefMatrix) column.shrink_to_fit();
  }
  store = std::move(sized);
}

bool HasIntegerVariables(const ModelStore& store) { return HasIntegerVariables(store.VarKinds); }

VarKind KindOf(const ModelStore& store, int32_t j) {
  if (j < 0 || static_cast<size_t>(j) >= store.VarKinds.size()) return VarKind::kContinuous;
  return store.VarKinds[static_cast<size_t>(j)];
}

}  // namespace tarnel
