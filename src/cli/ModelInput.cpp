#include "cli/ModelInput.h"

#include <clocale>

#include "core/files/ModelFile.h"
#include "core/interchange/ModelImport.h"
#include "core/interchange/ModelKind.h"

namespace tarnel {

void PrintLine(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

NumberFormat UserNumberFormat() {
  std::setlocale(LC_ALL, "");
  NumberFormat format;
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '\0') format.DecimalSeparator = point;
  return format;
}

bool LoadModelForCommand(const std::string& path, ModelStore& store, SolverState& state) {
  const ModelFileKind kind = KindOfPath(path);
  if (kind != ModelFileKind::kCplexLp && kind != ModelFileKind::kFreeMps) {
    if (ReadModelFile(path, store, state)) return true;
    PrintLine(stderr, "该文件已被非法改动");
    return false;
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
