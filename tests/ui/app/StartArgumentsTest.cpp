// The desktop program's command line: the file to open at start, --help,
// --version and wrong usage, parsed and as the built program answers them.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "ui/app/StartArguments.h"

namespace tarnel::testing {
namespace {

using Action = StartArguments::Action;

// Each row goes through ParseStartArguments without starting a process, so a wrong result here
// lies in the parsing itself.
TEST(StartArgumentsTest, Table) {
  struct Case {
    QStringList args;  // after the program name
    Action what;
    QString file;
  };
  // Help outranks a file and an unknown option: "--frob --help" gives kHelp, while "--frob" alone
  // gives kUsageError. After "--" a leading dash belongs to the file name. The file is expected
  // only with kRun, so "-h x.lpd" leaves it empty.
  const Case cases[] = {
      {{}, Action::kRun, {}},
      {{QStringLiteral("模型.lpd")}, Action::kRun, QStringLiteral("模型.lpd")},
      {{QStringLiteral("/tmp/a b.lpd")}, Action::kRun, QStringLiteral("/tmp/a b.lpd")},
      {{QStringLiteral("--"), QStringLiteral("-odd.lpd")},
       Action::kRun,
       QStringLiteral("-odd.lpd")},
      {{QStringLiteral("--help")}, Action::kHelp, {}},
      {{QStringLiteral("-h"), QStringLiteral("x.lpd")}, Action::kHelp, {}},
      {{QStringLiteral("--version")}, Action::kVersion, {}},
      {{QStringLiteral("-v")}, Action::kVersion, {}},
      {{QStringLiteral("--frob"), QStringLiteral("--help")}, Action::kHelp, {}},
      {{QStringLiteral("--frob")}, Action::kUsageError, {}},
      // One dash and a word is one option, never a row of letters.
      {{QStringLiteral("-reverse")}, Action::kUsageError, {}},
      {{QStringLiteral("a.lpd"), QStringLiteral("b.lpd")}, Action::kUsageError, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    // The parser takes the whole argument list, so the program name must come first or a row's
    // first argument would stand in its place.
    const StartArguments parsed =
        ParseStartArguments(QStringList{QStringLiteral("tarnel")} + c.args);
    EXPECT_EQ(parsed.What, c.what);
    EXPECT_EQ(parsed.File, c.file);
    // Error must be non-empty exactly when the action is kUsageError; both sides are then false.
    EXPECT_EQ(parsed.Error.isEmpty(), c.what != Action::kUsageError);
  }
  EXPECT_EQ(ParseStartArguments({QStringLiteral("tarnel"), QStringLiteral("--frob")}).Error,
            QStringLiteral("未知选项：frob"));
}

struct ProgramRun {
  // Stays -1 when the program does not finish in time or does not start, which matches neither of
  // the codes expected below, 0 and 2.
  int ExitCode = -1;
  QString Out;
  QString Err;
};

// The built program, without a display: --help and --version must not need one.
ProgramRun RunProgram(const QStringList& args) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(env);
  // The arguments go as a list with no shell between, so they need no quoting. TARNEL_GUI must
  // expand to a string literal for QStringLiteral to accept it.
  program.start(QStringLiteral(TARNEL_GUI), args);
  ProgramRun run;
  if (!program.waitForFinished(30000)) {
    program.kill();
    // Waits for the killed process to end before the QProcess is destroyed.
    program.waitForFinished();
    return run;
  }
  // exitCode() means something only after a normal exit, so a crash is reported as -1.
  run.ExitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  run.Out = QString::fromUtf8(program.readAllStandardOutput());
  run.Err = QString::fromUtf8(program.readAllStandardError());
  return run;
}

TEST(StartArgumentsTest, ProgramAnswersHelpVersionAndWrongUsage) {
  const ProgramRun help = RunProgram({QStringLiteral("--help")});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out, StartHelpText());
  // The comparison above would also hold if both texts changed together; this pins the opening
  // line itself.
  EXPECT_TRUE(help.Out.startsWith(QStringLiteral("用法：tarnel [选项] [文件]\n")));

  const ProgramRun version = RunProgram({QStringLiteral("--version")});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, StartVersionText());
  EXPECT_TRUE(version.Out.startsWith(QStringLiteral("Tarnel " TARNEL_VERSION "\n")));
  EXPECT_TRUE(version.Out.contains(QStringLiteral("GPL-3.0-or-later")));

  // Two files are a usage error: exit code 2, nothing on standard output, and the reason followed
  // by the help text on standard error.
  const ProgramRun wrong = RunProgram({QStringLiteral("a.lpd"), QStringLiteral("b.lpd")});
  EXPECT_EQ(wrong.ExitCode, 2);
  EXPECT_EQ(wrong.Out, QString());
  // (Qt may warn before it about the environment, e.g. XDG_RUNTIME_DIR.)
  EXPECT_TRUE(wrong.Err.endsWith(QStringLiteral("只能打开一个模型文件\n") + StartHelpText()))
      << wrong.Err.toStdString();
}

}  // namespace
}  // namespace tarnel::testing
