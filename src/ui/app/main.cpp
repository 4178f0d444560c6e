// The desktop program: one main window over the model store; everything
// else (wizard, About box, dialogs) is created when it is needed.
#include <QApplication>
#include <QLocale>

#include "ui/AppState.h"
#include "ui/main/LocaleFormat.h"
#include "ui/main/Pictures.h"
#include "ui/main/TForm1.h"
#include "ui/platform/dialogs/QtDialogs.h"
#include "ui/platform/dialogs/QtTranslations.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The application's title: the caption of the simple message dialogs.
  // (No display name is set, so window captions stay exactly as written.)
  QApplication::setApplicationName(QStringLiteral("Tarnel"));
  QApplication::setApplicationVersion(QStringLiteral("1.0"));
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
  return QApplication::exec();
}
