// tarnel-cli: solves a saved model, or shows the report stored with it,
// without the desktop window. A thin layer over the core: the report lines
// are exactly those the main window shows, one per line, in UTF-8.
//
//   tarnel-cli solve MODEL.lpd [-o OUT.lpd] [--verify] [--nodes] [--node-limit N] [--time-limit S]
//   tarnel-cli show MODEL.lpd
//   tarnel-cli ranges MODEL.lpd [--csv]   (RangesCommand.h)
//   tarnel-cli explain MODEL.lpd [--certificate]   (ExplainCommand.h)
//   tarnel-cli steps MODEL.lpd [--fractions] [--pivots] [--dual]   (StepsCommand.h)
//   tarnel-cli plot MODEL.lpd -o FILE.svg|FILE.png   (PlotCommand.h)
//   tarnel-cli convert IN OUT        (ConvertCommand.h)
//   tarnel-cli dual MODEL.lpd [-o DUAL.lpd]   (DualCommand.h)
//   tarnel-cli cuts MODEL.lpd [--tableaux]   (CutsCommand.h)
//
// Any command takes "--time-limit SECONDS" (1..86400): how long the exact LP
// solver may run where rounding defeats the floating-point rules (600 unless
// given; when it runs out the command says so, "精确求解已达到时间限制…"),
// and for a model with integer or binary variables how long the branch and
// bound may search (no limit unless given).
//
// MODEL may also be a ".lp" (CPLEX LP) or ".mps" (free MPS) file, imported
// as tarnel-cli convert reads it; show then prints the model with no result.
//
// Exit codes: 0 done (a solver message such as "可行域可能只含一个点" still
// counts as done), 1 the model could not be read or the result not saved
// (also when -o names the model file itself), 2 wrong usage, 4 the integer
// search stopped (node limit, time limit) before it could prove its answer.
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ConvertCommand.h"
#include "cli/CutsCommand.h"
#include "cli/DualCommand.h"
#include "cli/ExplainCommand.h"
#include "cli/ModelInput.h"
#include "cli/PlotCommand.h"
#include "cli/RangesCommand.h"
#include "cli/StepsCommand.h"
#include "core/exact/ExactNumber.h"
#include "core/explain/VerifyOptimum.h"
#include "core/files/ModelFile.h"
#include "core/integer/IntegerSolve.h"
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
constexpr int kExitStopped = 4;

constexpr std::string_view kUsage =
    "用法：\n"
    "  tarnel-cli solve MODEL.lpd [-o OUT.lpd] [--nodes] [--node-limit N] [--time-limit S]\n"
    "                                            求解模型并输出报告；-o 把求解结果另存为 OUT.lpd\n"
    "      整数或0-1变量的模型用精确的分支定界法求解：\n"
    "      --nodes           另外输出搜索树，每个节点一行：\n"
    "                        node K parent P bound(S) lp VALUE status STATUS\n"
    "                        K 节点号（按求解顺序从 0 起），P 父节点号（根为 -），\n"
    "                        S 该节点新加的界（如 x2<=1；唯一性证明的根如 x1=3,x2>=1），\n"
    "                        VALUE 节点线性规划的精确最优值（按模型本身的 Max/Min，\n"
    "                        分数写作 p/q；无可行解为 infeasible，无界为 unbounded；\n"
    "                        较大的模型中节点用浮点对偶单纯形重新优化，此时写作\n"
    "                        <=V（Max）或 >=V（Min）：已用有理数证明的最优值的界），\n"
    "                        STATUS 为 branch xJ、integer、pruned、infeasible、unbounded\n"
    "                        或 second optimum\n"
    "      --node-limit N    最多求解 N 个节点（默认 100000）\n"
    "      --time-limit S    最多用 S 秒\n"
    "      达到节点或时间上限而停止时退出码为 4\n"
    "  tarnel-cli solve MODEL.lpd --verify       求解后用精确算术验证最优解（结果输出到 stderr）\n"
    "  tarnel-cli show MODEL.lpd                 输出文件中保存的模型和结果，不求解\n"
    "  tarnel-cli ranges MODEL.lpd [--csv]       求解模型并输出灵敏度分析；--csv 输出 CSV\n"
    "  tarnel-cli explain MODEL.lpd [--certificate]\n"
    "                                            求解模型，说明无可行解或无界解的原因；\n"
    "                                            --certificate 只输出精确的证明数据\n"
    "  tarnel-cli steps MODEL.lpd [--fractions]  逐步输出求解时的单纯形表；--fractions 用精确分数\n"
    "  tarnel-cli steps MODEL.lpd --pivots       只输出主元序列（列,行 从 0 起）和迭代次数\n"
    "  tarnel-cli steps MODEL.lpd --dual         用对偶单纯形法从松弛变量的初始表求解并逐步输出\n"
    "                                            （初始表须所有检验数 σ ≤ 0 且右端有负数，\n"
    "                                            不含等式约束；可加 --fractions、--pivots）\n"
    "  tarnel-cli plot MODEL.lpd -o FILE.svg|FILE.png  画出两个变量模型的图解法图形\n"
    "  tarnel-cli plot MODEL.lpd -o FILE --lattice      另画出可行域内的整数点和整数最优解\n"
    "  tarnel-cli convert IN OUT                 按扩展名在 .lpd、.lp、.mps 之间转换模型\n"
    "  tarnel-cli dual MODEL.lpd [-o DUAL.lpd]   "
    "求解模型并输出对偶问题、对偶最优解和互补松弛条件；\n"
    "                                            -o 把对偶问题保存为模型文件 DUAL.lpd\n"
    "  tarnel-cli cuts MODEL.lpd [--tableaux]    用割平面法（Gomory 分数割）求解纯整数规划：\n"
    "                                            "
    "变量全为整数或0-1变量且\">=0\"，系数和右端项为整数；\n"
    "                                            "
    "按精确分数输出线性松弛的解，每个割平面（单纯形表中\n"
    "                                            的形式和用原变量表示的形式）、对偶单纯形法的每次\n"
    "                                            "
    "换基和得到的解；最后一行是报告中的结果行（整数最优解\n"
    "                                            或没有整数解），或说明停止的原因（超过单纯形表 60 "
    "列、\n"
    "                                            40 行，40 个割平面，或分数过长）；--tableaux "
    "另输出每个单纯形表\n"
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
  bool Verify = false;               // solve: check the optimum exactly
  bool Nodes = false;                // print the node log
  std::optional<int64_t> NodeLimit;  // --node-limit
};

// A whole positive decimal number, nothing else.
std::optional<int64_t> PositiveCount(std::string_view text) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value <= 0) return std::nullopt;
  return value;
}

// "node K parent P BOUNDS lp VALUE status STATUS" (the format --help gives).
// The entry's value is already in the model's own sense (Max or Min).
std::string NodeLogLine(const NodeLogEntry& entry) {
  std::string value;
  switch (entry.LpStatus) {
    case NodeLogEntry::Lp::kOptimal:
      value = RationalText(entry.Value);
      // A proved bound of the node's optimum in place of the optimum.
      if (entry.ValueIsBound) value = (entry.Minimise ? ">=" : "<=") + value;
      break;
    case NodeLogEntry::Lp::kUnbounded:
      value = "unbounded";
      break;
    case NodeLogEntry::Lp::kInfeasible:
      value = "infeasible";
      break;
  }
  return "node " + std::to_string(entry.Id) + " parent " +
         (entry.Parent < 0 ? std::string("-") : std::to_string(entry.Parent)) + " " + entry.Bounds +
         " lp " + value + " status " + entry.Status;
}

// Nothing when the arguments do not form one of the two commands.
std::optional<Command> ParseArguments(std::span<const std::string_view> args) {
  if (args.empty() || (args[0] != "solve" && args[0] != "show")) return std::nullopt;
  Command command;
  command.Solve = args[0] == "solve";
  for (size_t k = 1; k < args.size(); ++k) {
    if (args[k] == "-o" && command.Solve && !command.OutPath && k + 1 < args.size()) {
      command.OutPath = std::string(args[++k]);
    } else if (args[k] == "--verify" && command.Solve && !command.Verify) {
      command.Verify = true;
    } else if (args[k] == "--nodes" && command.Solve && !command.Nodes) {
      command.Nodes = true;
    } else if (args[k] == "--node-limit" && command.Solve && !command.NodeLimit &&
               k + 1 < args.size()) {
      command.NodeLimit = PositiveCount(args[++k]);
      if (!command.NodeLimit) return std::nullopt;
    } else if (!args[k].empty() && args[k][0] != '-' && command.ModelPath.empty()) {
      command.ModelPath = std::string(args[k]);
    } else {
      return std::nullopt;
    }
  }
  if (command.ModelPath.empty()) return std::nullopt;
  return command;
}

// The exact check of the answer: "verified", or why not on stderr; a wrong
// answer is replaced by the exact path's, as the desktop program does.
void VerifyForCommand(ModelStore& store, SolverState& state) {
  const CheckedAnswer checked = CheckAnswer(store, state);
  if (checked.Check.Status == VerifyStatus::kVerified) {
    PrintLine(stderr, "verified");
    return;
  }
  PrintLine(stderr, checked.Check.Reason);
  if (checked.Replaced) PrintLine(stderr, SolveMessageText(SolveMessage::kExactAnswer));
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
    IntegerOptions options;
    if (command.NodeLimit) options.NodeLimit = *command.NodeLimit;
    if (settings.TimeLimit) options.TimeLimit = *settings.TimeLimit;
    if (command.Nodes) {
      options.Log = [](const NodeLogEntry& entry) { PrintLine(stdout, NodeLogLine(entry)); };
    }
    const std::string_view message =
        SolveMessageText(SolveForCommand(store, state, settings, options));
    if (!message.empty()) PrintLine(stderr, message);
    if (command.Verify && !HasIntegerVariables(store)) VerifyForCommand(store, state);
  }

  ReportState report;
  for (const std::string& line : ShowReport(report, store, OutcomeOf(state), UserNumberFormat())) {
    PrintLine(stdout, line);
  }
  if (std::fflush(stdout) != 0) return kExitFailed;

  const bool stopped = command.Solve && HasIntegerVariables(store) &&
                       store.Integer.Status == IntegerStatus::kStopped;
  if (command.OutPath) {
    // The store now carries the column widths the report just computed.
    std::string out_path = *command.OutPath;
    const FileResult written = WriteModelFile(out_path, store, OutcomeOf(state));
    if (!written) {
      PrintFileFailure(kSaveFailed, out_path, written.Reason());
      return kExitFailed;
    }
  }
  return stopped ? kExitStopped : kExitOk;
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
    {"plot", RunPlotCommand, true}, {"convert", RunConvert},        {"dual", RunDualCommand},
    {"cuts", RunCutsCommand},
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
