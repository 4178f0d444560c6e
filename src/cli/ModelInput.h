// Reading the model a command names: a ".lp" or ".mps" file is imported
// (its notes and any refusal go to stderr), any other name is read as a
// ".lpd" model file, as the commands always have.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/FileResult.h"
#include "core/integer/IntegerSolve.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"
#include "core/text/NumberText.h"

namespace tarnel {

// True with store and state filled (an imported model carries the outcome
// "not solved"); false, with the reason already printed to stderr, when the
// file cannot be read or is refused.
[[nodiscard]] bool LoadModelForCommand(const std::string& path, ModelStore& store,
                                       SolverState& state);

// One flag a command accepts; Set is raised when the flag is given.
struct CommandFlag {
  std::string_view Name;
  bool* Set;
};

// The model path of "COMMAND MODEL [FLAG...]": exactly one path (not starting
// with "-") and each flag at most once, in any order. Nothing on wrong usage.
[[nodiscard]] std::optional<std::string> ParseModelArguments(std::span<const std::string_view> args,
                                                             std::span<const CommandFlag> flags);

// Solves the model as the wizard's Compute does: from a zero solution, with
// the exact solve where rounding defeats the floating-point rules; a model
// with integer or binary variables by the exact branch and bound (options).
[[nodiscard]] SolveMessage SolveForCommand(ModelStore& store, SolverState& state,
                                           const IntegerOptions& options = {});

// Prints one line to a stream (the commands' only output primitive); stdout
// is flushed before a line goes to any other stream.
void PrintLine(std::FILE* stream, std::string_view text);

// A failed read or write on stderr: the fixed message ("该文件已被非法改动",
// "文件保存失败") on its own line, then "PATH: REASON".
void PrintFileFailure(std::string_view message, std::string_view path, std::string_view reason);

// True, with the refusal printed to stderr, when out_path names the file
// in_path names (the same device and inode, through symbolic links or hard
// links): writing it would destroy the input before it was ever read back.
[[nodiscard]] bool RefuseOutputOverInput(const std::string& in_path, const std::string& out_path);

// The user's decimal symbol (from the locale), as the report writes numbers.
[[nodiscard]] NumberFormat UserNumberFormat();

}  // namespace tarnel
