/*
 * Sorts the command line into help, version, a usage error or a file to open, and supplies the
 * texts for the first two. Nothing is printed and the process is not ended here; the caller acts
 * on the result.
 */
#include "ui/app/StartArguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace tarnel {

StartArguments ParseStartArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  // "-reverse" is one option, not "-r -e -v ..." (which would ask for the version).
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Declared as plain options and read with parse(), because Qt's process() would print and exit
  // by itself.
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);
  parser.addPositionalArgument(QStringLiteral("文件"), QString());
  // The parser reads every argument even when one is wrong, so --help is
  // still seen next to an unknown option.
  const bool parsed = parser.parse(arguments);

  StartArguments result;
  // The order sets the precedence: help beats version, and both beat an error, so "--foo --help"
  // yields help.
  if (parser.isSet(help)) {
    result.What = StartArguments::Action::kHelp;
  } else if (parser.isSet(version)) {
    result.What = StartArguments::Action::kVersion;
  } else if (!parsed) {
    result.What = StartArguments::Action::kUsageError;
    const QStringList unknown = parser.unknownOptionNames();
    // Only the first unknown option is named; a failure without one gets the general text.
    result.Error = unknown.isEmpty() ? QStringLiteral("命令行有误")
                                     : QStringLiteral("未知选项：%1").arg(unknown.constFirst());
  } else if (parser.positionalArguments().size() > 1) {
    result.What = StartArguments::Action::kUsageError;
    result.Error = QStringLiteral("只能打开一个模型文件");
  } else if (!parser.positionalArguments().isEmpty()) {
    result.File = parser.positionalArguments().constFirst();
  }
  return result;
}

QString StartHelpText() {
  return QStringLiteral(
      "用法：tarnel [选项] [文件]\n"
      "Tarnel：线性规划的建模与求解（两阶段单纯形法）。\n"
      "\n"
      "选项：\n"
      "  -h, --help     显示本说明并退出\n"
      "  -v, --version  显示版本和许可证并退出\n"
      "\n"
      "参数：\n"
      "  文件           启动时打开的模型文件（.lpd），与“打开”相同\n");
}

QString StartVersionText() {
  // TARNEL_VERSION must be a string literal, since it is joined to its neighbours at compile time.
  return QStringLiteral("Tarnel " TARNEL_VERSION "\n") +
         QStringLiteral(
             "许可证：GPL-3.0-or-later（GNU 通用公共许可证第 3 版或更高版本）\n"
             "本程序是自由软件，不提供任何担保。\n");
}

}  // namespace tarnel
