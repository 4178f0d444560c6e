#include "cli/ModelInput.h"

#include <clocale>

#include "core/exact/ExactFallback.h"
#include "core/explain/OptimalFace.h"
#include "core/files/FileAccess.h"
#include "core/files/ModelFile.h"
#include "core/interchange/ModelImport.h"
#include "core/interchange/ModelKind.h"

namespace tarnel {

void PrintLine(std::FILE* stream, std::string_view text) {
  // What went to stdout comes first, so that a note never lands inside the
  // last line of a report when both go to one terminal.
  if (stream != stdout) std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

void PrintFileFailure(std::string_view message, std::string_view path, std::string_view reason) {
  PrintLine(stderr, message);
  std::string detail(path);
  detail += ": ";
  detail += reason;
  PrintLine(stderr, detail);
}

bool RefuseOutputOverInput(const std::string& in_path, const std::string& out_path) {
  if (!SameFile(in_path, out_path)) return false;
  PrintLine(stderr, "输出文件就是输入文件，未写入：" + out_path);
  return true;
}

NumberFormat UserNumberFormat() {
  std::setlocale(LC_ALL, "");
  NumberFormat format;
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '\0') format.DecimalSeparator = point;
  return format;
}

std::optional<std::string> ParseModelArguments(std::span<const std::string_view> args,
                                               std::span<const CommandFlag> flags) {
  std::optional<std::string> path;
  for (const std::string_view arg : args) {
    bool known = false;
    for (const CommandFlag& flag : flags) {
      if (arg != flag.Name) continue;
      if (*flag.Set) return std::nullopt;  // given twice
      *flag.Set = true;
      known = true;
    }
    if (known) continue;
    if (arg.empty() || arg[0] == '-' || path) return std::nullopt;
    path = std::string(arg);
  }
  return path;
}

SolveMessage SolveForCommand(ModelStore& store, SolverState& state, const IntegerOptions& options) {
  // Solve writes only the values of the variables that end basic and relies
  // on zeros everywhere else.
  for (double& value : store.Solution) value = 0.0;
  const SolveMessage message = SolveModel(store, state, nullptr, options);
  // "Many optima" only when the optimal face holds a second point.
  if (!HasIntegerVariables(store)) (void)SettleManyOptima(store, state);
  return message;
}

bool LoadModelForCommand(const std::string& path, ModelStore& store, SolverState& state) {
  const ModelFileKind kind = KindOfPath(path);
  if (kind != ModelFileKind::kCplexLp && kind != ModelFileKind::kFreeMps) {
    SolveOutcome outcome;
    const FileResult read = ReadModelFile(path, store, outcome);
    if (!read) {
      PrintFileFailure("该文件已被非法改动", path, read.Reason());
      return false;
    }
    SetOutcome(state, outcome);
    return true;
  }
  ImportResult imported = ImportModel(path, kind);
  if (!imported.Ok) {
    PrintLine(stderr, "无法导入该文件：" + imported.Reason);
    return false;
  }
  for (const std::string& note : imported.Notes) PrintLine(stderr, note);
  store = std::move(imported.Store);
  SetOutcome(state, UnsolvedOutcome(store));
  return true;
}

}  // namespace tarnel
