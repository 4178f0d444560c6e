// The plot command of a build without Qt (TARNEL_BUILD_UI=OFF): it says so.
#include <cstdio>

#include "cli/PlotCommand.h"

namespace tarnel {

int RunPlotCommand(std::span<const std::string_view> /*args*/, const SolveSettings& /*settings*/) {
  std::fputs("此版本不含图解法作图功能\n", stderr);
  return 1;
}

}  // namespace tarnel
