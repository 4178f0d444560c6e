// Reading the model a command names: a ".lp" or ".mps" file is imported
// (its notes and any refusal go to stderr), any other name is read as a
// ".lpd" model file, as the commands always have.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"
#include "core/text/NumberText.h"

namespace tarnel {

// True with store and state filled (an imported model carries the outcome
// "not solved"); false, with the reason already printed to stderr, when the
// file cannot be read or is refused.
[[nodiscard]] bool LoadModelForCommand(const std::string& path, ModelStore& store,
                                       SolverState& state);

// Prints one line to a stream (the commands' only output primitive).
void PrintLine(std::FILE* stream, std::string_view text);

// The user's decimal symbol (from the locale), as the report writes numbers.
[[nodiscard]] NumberFormat UserNumberFormat();

}  // namespace tarnel
