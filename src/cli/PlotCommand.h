// tarnel-cli plot MODEL.lpd -o FILE.svg|FILE.png: the picture of the
// graphical method for a two-variable model, as the desktop window draws it.
#pragma once

#include <span>
#include <string_view>

#include "cli/ModelInput.h"

namespace tarnel {

// args: what follows "plot". Exit codes: 0 written, 1 the model could not be
// read or the picture not written, 2 wrong usage, 3 the model does not have
// exactly two variables (or has numbers that cannot be drawn).
int RunPlotCommand(std::span<const std::string_view> args, const SolveSettings& settings);

// The usage lines of the command, for the program's help text.
inline constexpr std::string_view kPlotUsage =
    "  tarnel-cli plot MODEL.lpd -o FILE.svg|FILE.png  画出两个变量模型的图解法图形\n"
    "  tarnel-cli plot MODEL.lpd -o FILE --lattice      另画出可行域内的整数点和整数最优解\n";

}  // namespace tarnel
