// tarnel-cli: solves a saved model, or shows the report stored with it,
// without the desktop window. A thin layer over the core: the report lines
// are exactly those the main window shows, one per line, in UTF-8.
//
//   tarnel-cli solve MODEL.lpd [-o OUT.lpd]
//   tarnel-cli show MODEL.lpd
//   tarnel-cli ranges MODEL.lpd [--csv]   (RangesCommand.h)
//   tarnel-cli explain MODEL.lpd [--certificate]   (ExplainCommand.h)
//   tarnel-cli steps MODEL.lpd [--fractions] [--pivots]   (StepsCommand.h)
//   tarnel-cli plot MODEL.lpd -o FILE.svg|FILE.png   (PlotCommand.h)
//   tarnel-cli convert IN OUT        (ConvertCommand.h)
//
// Any command takes "--time-limit SECONDS" (1..86400, default 600): how long
// the exact LP solver may run where rounding defeats the floating-point
// rules; when it runs out the command says so ("精确求解已达到时间限制…").
//
// MODEL may also be a ".lp" (CPLEX LP) or ".mps" (free MPS) file, imported
// as tarnel-cli convert reads it; show then prints the model with no result.
//
// Exit codes: 0 done (a solver message such as "可行域可能只含一个点" still
// counts as done), 1 the model could not be read or the result not saved
// (also when -o names the model file itself),
// 2 wrong usage.
#include <clocale>
#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ConvertCommand.h"
#include "cli/ExplainCommand.h"
#include "cli/ModelInput.h"
#include "cli/PlotCommand.h"
#include "cli/RangesCommand.h"
#include "cli/StepsCommand.h"
#include "core/files/ModelFile.h"
#include "core/model/ModelStore.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"
#include "core/text/NumberText.h"
#include "core/text/Report.h"

namespace tarnel {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "用法：\n"
    "  tarnel-cli solve MODEL.lpd [-o OUT.lpd]   求解模型并输出报告；-o 把求解结果另存为 OUT.lpd\n"
    "  tarnel-cli show MODEL.lpd                 输出文件中保存的模型和结果，不求解\n"
    "  tarnel-cli ranges MODEL.lpd [--csv]       求解模型并输出灵敏度分析；--csv 输出 CSV\n"
    "  tarnel-cli explain MODEL.lpd [--certificate]\n"
    "                                            求解模型，说明无可行解或无界解的原因；\n"
    "                                            --certificate 只输出精确的证明数据\n"
    "  tarnel-cli steps MODEL.lpd [--fractions]  逐步输出求解时的单纯形表；--fractions 用精确分数\n"
    "  tarnel-cli steps MODEL.lpd --pivots       只输出主元序列（列,行 从 0 起）和迭代次数\n"
    "  tarnel-cli plot MODEL.lpd -o FILE.svg|FILE.png  画出两个变量模型的图解法图形\n"
    "  tarnel-cli convert IN OUT                 按扩展名在 .lpd、.lp、.mps 之间转换模型\n"
    "  （MODEL 也可以是 .lp 或 .mps 文件：导入后求解或显示）\n"
    "  （求解的命令可加 --time-limit SECONDS：精确算术求解的时间上限，1 至 86400 秒，默认 600）\n"
    "  tarnel-cli --help                         显示本说明\n"
    "  tarnel-cli --version                      显示版本和许可证\n";
constexpr std::string_view kVersion =
    "tarnel-cli " TARNEL_VERSION
    "\n"
    "许可证：GPL-3.0-or-later（GNU 通用公共许可证第 3 版或更高版本）\n"
    "本程序是自由软件，不提供任何担保。\n";
constexpr std::string_view kSaveFailed = "文件保存失败";

struct Command {
  bool Solve = false;  // false: show
  std::string ModelPath;
  std::optional<std::string> OutPath;
};

// Nothing when the arguments do not form one of the two commands.
std::optional<Command> ParseArguments(std::span<const std::string_view> args) {
  if (args.empty() || (args[0] != "solve" && args[0] != "show")) return std::nullopt;
  Command command;
  command.Solve = args[0] == "solve";
  for (size_t k = 1; k < args.size(); ++k) {
    if (args[k] == "-o" && command.Solve && !command.OutPath && k + 1 < args.size()) {
      command.OutPath = std::string(args[++k]);
    } else if (!args[k].empty() && args[k][0] != '-' && command.ModelPath.empty()) {
      command.ModelPath = std::string(args[k]);
    } else {
      return std::nullopt;
    }
  }
  if (command.ModelPath.empty()) return std::nullopt;
  return command;
}

int Run(const Command& command, const SolveSettings& settings) {
  if (command.OutPath &&
      RefuseOutputOverInput(command.ModelPath, WithModelFileSuffix(*command.OutPath))) {
    return kExitFailed;
  }
  ModelStore store;
  SolverState state;
  if (!LoadModelForCommand(command.ModelPath, store, state)) return kExitFailed;
  if (command.Solve) {
    // As the wizard's Compute does; where rounding defeats the
    // floating-point rules, the exact solve answers.
    const std::string_view message = SolveMessageText(SolveForCommand(store, state, settings));
    if (!message.empty()) PrintLine(stderr, message);
  }

  ReportState report;
  for (const std::string& line : ShowReport(report, store, OutcomeOf(state), UserNumberFormat())) {
    PrintLine(stdout, line);
  }
  if (std::fflush(stdout) != 0) return kExitFailed;

  if (command.OutPath) {
    // The store now carries the column widths the report just computed.
    std::string out_path = *command.OutPath;
    const FileResult written = WriteModelFile(out_path, store, OutcomeOf(state));
    if (!written) {
      PrintFileFailure(kSaveFailed, out_path, written.Reason());
      return kExitFailed;
    }
  }
  return kExitOk;
}

// The commands that live in files of their own, each a function of its
// arguments (the command name left out) returning the exit code.
struct Subcommand {
  std::string_view Name;
  int (*Run)(std::span<const std::string_view> args, const SolveSettings& settings);
  bool OwnUsage = false;  // prints its own usage text on wrong usage
};

constexpr Subcommand kSubcommands[] = {
    {"ranges", RunRangesCommand},   {"explain", RunExplainCommand}, {"steps", RunStepsCommand},
    {"plot", RunPlotCommand, true}, {"convert", RunConvert},
};

}  // namespace
}  // namespace tarnel

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  for (const std::string_view arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fwrite(tarnel::kUsage.data(), 1, tarnel::kUsage.size(), stdout);
      return tarnel::kExitOk;
    }
    if (arg == "--version") {
      std::fwrite(tarnel::kVersion.data(), 1, tarnel::kVersion.size(), stdout);
      return tarnel::kExitOk;
    }
  }
  tarnel::SolveSettings settings;
  if (!tarnel::TakeSolveSettings(args, settings)) {
    std::fwrite(tarnel::kUsage.data(), 1, tarnel::kUsage.size(), stderr);
    return tarnel::kExitUsage;
  }
  if (!args.empty()) {
    for (const tarnel::Subcommand& sub : tarnel::kSubcommands) {
      if (args[0] != sub.Name) continue;
      try {
        const int code = sub.Run(std::span(args).subspan(1), settings);
        if (code == tarnel::kExitUsage && !sub.OwnUsage) {
          std::fwrite(tarnel::kUsage.data(), 1, tarnel::kUsage.size(), stderr);
        }
        return code;
      } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return tarnel::kExitFailed;
      }
    }
  }
  const std::optional<tarnel::Command> command = tarnel::ParseArguments(args);
  if (!command) {
    std::fwrite(tarnel::kUsage.data(), 1, tarnel::kUsage.size(), stderr);
    return tarnel::kExitUsage;
  }
  try {
    return tarnel::Run(*command, settings);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return tarnel::kExitFailed;
  }
}
