/*
 * Checks both names before anything is read, then loads the model into a store and a solver state.
 * From there the output name's kind picks one of two writers: the model file writer for ".lpd",
 * which also takes the outcome held in the state, or the exporter for the other two kinds, which
 * gets the store alone. No solve runs on either path.
 */
#include "cli/ConvertCommand.h"

#include <string>

#include "cli/ModelInput.h"
#include "core/files/ModelFile.h"
#include "core/interchange/ModelExport.h"
#include "core/interchange/ModelKind.h"

namespace tarnel {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

bool Known(ModelFileKind kind) { return kind != ModelFileKind::kUnknown; }

}  // namespace

int RunConvert(std::span<const std::string_view> args) {
  // The empty() tests must stay ahead of the [0] tests, because indexing an empty string_view is
  // undefined.
  if (args.size() != 2 || args[0].empty() || args[1].empty() || args[0][0] == '-' ||
      args[1][0] == '-') {
    PrintLine(stderr, "用法：tarnel-cli convert IN OUT（.lpd、.lp 或 .mps）");
    return kExitUsage;
  }
  const std::string in_path(args[0]);
  std::string out_path(args[1]);
  for (const std::string& path : {in_path, out_path}) {
    if (!Known(KindOfPath(path))) {
      PrintLine(stderr, "无法识别的文件类型：" + path + "（应为 .lpd、.lp 或 .mps）");
      return kExitUsage;
    }
  }

  if (RefuseOutputOverInput(in_path, out_path)) return kExitFailed;

  ModelStore store;
  SolverState state;
  if (!LoadModelForCommand(in_path, store, state)) return kExitFailed;

  const ModelFileKind out_kind = KindOfPath(out_path);
  if (out_kind == ModelFileKind::kLpd) {
    const FileResult written = WriteModelFile(out_path, store, OutcomeOf(state));
    if (!written) {
      PrintFileFailure("文件保存失败", out_path, written.Reason());
      return kExitFailed;
    }
    return kExitOk;
  }
  const ExportResult exported = ExportModel(out_path, out_kind, store);
  if (!exported.Ok) {
    // With no WriteFailure, Reason is the whole message; otherwise Reason is the headline and
    // WriteFailure the detail printed after the path.
    if (exported.WriteFailure.empty()) {
      PrintLine(stderr, exported.Reason);
    } else {
      PrintFileFailure(exported.Reason, out_path, exported.WriteFailure);
    }
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace tarnel
