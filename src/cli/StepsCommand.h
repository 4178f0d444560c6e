// tarnel-cli steps MODEL.lpd [--fractions] [--pivots] [--dual]: the simplex
// tableaus of a solve of the stored model, one plain-text block per step, in
// decimals or exact fractions; with --pivots only the pivot sequence; with
// --dual the dual simplex's steps from the slack start (a linear program
// whose slack start is dual feasible, core/steps/DualSteps.h).
#pragma once

#include <span>
#include <string_view>

#include "cli/ModelInput.h"

namespace tarnel {

// args: what follows "steps". Returns the exit code: 0 done, 1 unreadable
// file, 2 wrong usage, 3 the model is too large for the step view (or, with
// --dual, its slack start is not dual feasible).
int RunStepsCommand(std::span<const std::string_view> args, const SolveSettings& settings);

}  // namespace tarnel
