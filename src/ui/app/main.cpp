// The desktop program: one main window over the model store; everything
// else (wizard, About box, dialogs) is created when it is needed.
#include <QApplication>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "ui/AppState.h"
#include "ui/app/StartArguments.h"
#include "ui/main/LocaleFormat.h"
#include "ui/main/Pictures.h"
#include "ui/main/TForm1.h"
#include "ui/platform/dialogs/QtDialogs.h"
#include "ui/platform/dialogs/QtTranslations.h"

namespace {

void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version are answered before the toolkit starts, so they
  // work without a display.
  QStringList raw_arguments;
  for (int k = 0; k < argc; ++k) raw_arguments << QString::fromLocal8Bit(argv[k]);
  switch (tarnel::ParseStartArguments(raw_arguments).What) {
    case tarnel::StartArguments::Action::kHelp:
      Print(stdout, tarnel::StartHelpText());
      return 0;
    case tarnel::StartArguments::Action::kVersion:
      Print(stdout, tarnel::StartVersionText());
      return 0;
    default:
      break;
  }

  QApplication application(argc, argv);
  // What is left once the toolkit has taken its own options (-platform ...).
  const tarnel::StartArguments start = tarnel::ParseStartArguments(QApplication::arguments());
  if (start.What != tarnel::StartArguments::Action::kRun) {
    Print(stderr, start.Error + QLatin1Char('\n') + tarnel::StartHelpText());
    return 2;
  }
  // The application's title: the caption of the simple message dialogs.
  // (No display name is set, so window captions stay exactly as written.)
  QApplication::setApplicationName(QStringLiteral("Tarnel"));
  QApplication::setApplicationVersion(QStringLiteral(TARNEL_VERSION));
  QApplication::setWindowIcon(tarnel::ProgramIcon());

  // Qt's own texts (dialog buttons, file dialogs, the report box's
  // context menu) in Simplified Chinese like the rest of the program, and
  // the dates and sizes its file dialogs show. The decimal separator of our
  // number texts still comes from the user's own regional settings.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  tarnel::InstallQtTranslations(application);

  tarnel::AppState app;
  tarnel::ReadDecimalSeparator(app.Format);
  tarnel::QtDialogs dialogs;
  tarnel::TForm1 form1(app, dialogs);
  form1.show();
  // The file named on the command line opens as Open would open it, once
  // the window is on screen (a failed read shows its message over it).
  if (!start.File.isEmpty()) {
    QTimer::singleShot(0, &form1, [&form1, &start] { form1.OpenFile(start.File); });
  }
  return QApplication::exec();
}
