// The plot command. It is the only part of tarnel-cli that uses Qt (Gui and
// Svg, never Widgets), and it starts Qt on the offscreen platform: drawing
// into a file needs no display, and a missing one must not stop it.
#include "cli/PlotCommand.h"

#include <QGuiApplication>
#include <QString>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/ModelInput.h"
#include "core/files/ModelFile.h"
#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"
#include "ui/graph/GraphExport.h"
#include "ui/graph/GraphPainter.h"

namespace tarnel {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoResult = 3;

struct PlotArguments {
  std::string ModelPath;
  std::string OutPath;
  bool Lattice = false;  // --lattice: the integer points and the integer optimum
};

std::optional<PlotArguments> ParsePlotArguments(std::span<const std::string_view> args) {
  PlotArguments parsed;
  bool have_out = false;
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "-o" && !have_out && k + 1 < args.size() && !args[k + 1].empty()) {
      parsed.OutPath = std::string(args[++k]);
      have_out = true;
    } else if (args[k] == "--lattice" && !parsed.Lattice) {
      parsed.Lattice = true;
    } else if (!args[k].empty() && args[k][0] != '-' && parsed.ModelPath.empty()) {
      parsed.ModelPath = std::string(args[k]);
    } else {
      return std::nullopt;
    }
  }
  if (parsed.ModelPath.empty() || !have_out) return std::nullopt;
  if (GraphFileKindOf(QString::fromStdString(parsed.OutPath)) == GraphFileKind::kUnknown) {
    return std::nullopt;
  }
  return parsed;
}

void PrintLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

// Qt's own notes (for example that XDG_RUNTIME_DIR is unset) are not the
// command's output; only its critical messages get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) PrintLine(text.toStdString());
}

}  // namespace

int RunPlotCommand(std::span<const std::string_view> args) {
  const std::optional<PlotArguments> parsed = ParsePlotArguments(args);
  if (!parsed) {
    std::fputs("用法：\n", stderr);
    std::fwrite(kPlotUsage.data(), 1, kPlotUsage.size(), stderr);
    return kExitUsage;
  }
  if (RefuseOutputOverInput(parsed->ModelPath, parsed->OutPath)) return kExitFailed;
  ModelStore store;
  SolverState state;
  if (!LoadModelForCommand(parsed->ModelPath, store, state)) return kExitFailed;
  const NumberFormat format = UserNumberFormat();

  // Fonts and painting need a QGuiApplication; the offscreen platform is
  // given on its command line so that the environment cannot pick another.
  std::vector<std::string> qt_args = {"tarnel-cli", "-platform", "offscreen"};
  std::vector<char*> qt_argv;
  for (std::string& arg : qt_args) qt_argv.push_back(arg.data());
  qt_argv.push_back(nullptr);
  int qt_argc = static_cast<int>(qt_args.size());
  qInstallMessageHandler(QuietQtMessages);
  QGuiApplication app(qt_argc, qt_argv.data());

  GraphPicture picture = MakeGraphPicture(store, format);
  const QString unavailable = GraphUnavailableText(picture);
  if (!unavailable.isEmpty()) {
    PrintLine(unavailable.toStdString());
    return kExitNoResult;
  }
  ShowIntegerPoints(picture, parsed->Lattice);
  const FileResult written =
      WriteGraphFile(picture, QString::fromStdString(parsed->OutPath), kGraphExportSize);
  if (!written) {
    PrintFileFailure("文件保存失败", parsed->OutPath, written.Reason());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace tarnel
