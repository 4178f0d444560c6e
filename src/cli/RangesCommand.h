// tarnel-cli ranges MODEL.lpd [--csv]: solves the model as `solve` does and
// prints the sensitivity analysis of its optimum, as two aligned tables or,
// with --csv, as CSV. A model without an optimum has no analysis: the
// outcome's message goes to stderr and the exit code is 3.
#pragma once

#include <span>
#include <string_view>

#include "cli/ModelInput.h"

namespace tarnel {

// args are the words after "ranges". Returns the exit code: 0 done, 1 the
// model file cannot be read, 2 wrong usage, 3 no optimum to analyse.
int RunRangesCommand(std::span<const std::string_view> args, const SolveSettings& settings);

}  // namespace tarnel
