// tarnel-cli explain MODEL.lpd [--certificate]: solves the model as solve
// does, then prints why it has no feasible solution or an unbounded
// objective (the text of the desktop program's 原因分析 window), or with
// --certificate only the exact certificate lines.
#pragma once

#include <span>
#include <string_view>

#include "cli/ModelInput.h"

namespace tarnel {

// args are the words after "explain". Returns the exit code: 0 done, 1 the
// model could not be read, 2 wrong usage, 3 the outcome has nothing to
// explain (or, with --certificate, exact arithmetic finds no certificate).
int RunExplainCommand(std::span<const std::string_view> args, const SolveSettings& settings);

}  // namespace tarnel
