// tarnel-cli cuts MODEL [--tableaux]: Gomory's fractional cuts on a
// pure-integer model (GomoryCuts.h), in exact fractions: the relaxation's
// point, then per cut the row it comes from, the cut in the tableau's
// columns and in the model's variables, the dual simplex pivots and the
// point reached; --tableaux also prints each tableau. The last line is the
// report's result line of the integer optimum, or of "no integer point" (the
// exact branch and bound's, which must agree with the cuts), or why the cuts
// stopped.
//
// Exit codes: 0 done (also when the cuts stopped or do not apply), 1 the
// model could not be read, or the cuts' verdict differs from the branch and
// bound's (never expected), 2 wrong usage.
#pragma once

#include <span>
#include <string_view>

#include "cli/ModelInput.h"

namespace tarnel {

[[nodiscard]] int RunCutsCommand(std::span<const std::string_view> args,
                                 const SolveSettings& settings);

}  // namespace tarnel
