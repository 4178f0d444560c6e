// The desktop program's command line: "tarnel [选项] [文件]".
#pragma once

#include <QString>
#include <QStringList>

namespace tarnel {

struct StartArguments {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action What = Action::kRun;
  QString File;   // the model file to open at start; empty for none
  QString Error;  // for kUsageError: what was wrong, in Chinese
};

// arguments as QCoreApplication::arguments() gives them (the program first).
// --help wins over --version, and both over any usage error.
[[nodiscard]] StartArguments ParseStartArguments(const QStringList& arguments);

[[nodiscard]] QString StartHelpText();
[[nodiscard]] QString StartVersionText();

}  // namespace tarnel
