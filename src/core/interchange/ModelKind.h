// The kinds of model file the program reads and writes, told apart by the
// extension of the name, and the outcome an imported (never solved) model
// carries.
#pragma once

#include <string_view>

#include "core/model/ModelStore.h"
#include "core/model/SolveOutcome.h"

namespace tarnel {

enum class ModelFileKind {
  kLpd,      // the program's own binary ".lpd" image
  kCplexLp,  // CPLEX LP text (".lp")
  kFreeMps,  // free-format MPS text (".mps")
  kUnknown,
};

// ".lpd" exactly (as the model file rules compare it), ".lp" and ".mps" in any
// letter case; anything else is kUnknown.
[[nodiscard]] ModelFileKind KindOfPath(std::string_view path);

// The outcome of a model that has not been solved: SolveState "not solved"
// (the report writes no result line), ObjValue 0, IsMin from OptType and the
// two sign flags from VarSign.
[[nodiscard]] SolveOutcome UnsolvedOutcome(const ModelStore& store);

}  // namespace tarnel
