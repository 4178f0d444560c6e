// tarnel-cli dual MODEL [-o DUAL.lpd]: solves the model as the wizard's
// Compute does, then prints its dual in the report's style and what the
// outcome says of it (the dual optimum with complementary slackness, exact).
// -o writes the dual as a model file (not solved) that opens and solves like
// any other; a Y <= 0 is stored negated, which stderr says.
//
// Exit codes: 0 done, 1 the model could not be read or the dual not saved,
// 2 wrong usage.
#pragma once

#include <span>
#include <string_view>

#include "cli/ModelInput.h"

namespace tarnel {

[[nodiscard]] int RunDualCommand(std::span<const std::string_view> args,
                                 const SolveSettings& settings);

}  // namespace tarnel
