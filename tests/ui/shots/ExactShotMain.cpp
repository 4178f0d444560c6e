// tarnel-ui-exact-shot OUT_DIR MODEL.lpd: opens a model that the
// floating-point rules refuse, computes it through the wizard as a user
// would (建模 > 通过向导, 下一步, 下一步, 计算) and saves pictures of the note
// about the exact answer and of the main window with the report, for a
// person to look at (not a test). Run it under a real X server with the
// exact LP helper (tarnel-exact) copied beside it, e.g.
//   xvfb-run -a -s "-screen 0 1024x768x24" tarnel-ui-exact-shot /tmp/shots m.lpd
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "ObjectNames.h"
#include "ui/AppState.h"
#include "ui/main/Pictures.h"
#include "ui/main/TForm1.h"
#include "ui/platform/dialogs/QtDialogs.h"
#include "ui/platform/dialogs/QtTranslations.h"

namespace {

namespace testing = tarnel::testing;

void Save(QWidget* widget, const QString& dir, const char* name) {
  const QString path = dir + QLatin1Char('/') + QLatin1String(name);
  const bool ok = widget->grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
}

// Waits up to timeout_ms for a modal window other than skip (with boxes_only,
// a message box: the progress dialog of the solve is passed over).
QWidget* NextModal(QWidget* skip, int timeout_ms, bool boxes_only = false) {
  for (int waited = 0; waited < timeout_ms; waited += 50) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != skip && (!boxes_only || qobject_cast<QMessageBox*>(modal)))
      return modal;
    QTest::qWait(50);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tarnel"));
  QApplication::setWindowIcon(tarnel::ProgramIcon());
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  tarnel::InstallQtTranslations(application);
  if (argc < 3) {
    std::fprintf(stderr, "usage: tarnel-ui-exact-shot OUT_DIR MODEL.lpd\n");
    return 2;
  }
  const QString out_dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out_dir);

  tarnel::AppState app;
  tarnel::QtDialogs dialogs;
  tarnel::TForm1 form1(app, dialogs);
  form1.show();
  form1.OpenFile(QString::fromLocal8Bit(argv[2]));
  QTest::qWait(300);

  int result = 1;
  // 计算 runs the solve and shows its note in nested event loops, so the note
  // is looked for by a timer started before the click.
  QTimer::singleShot(300, [&] {
    QWidget* wizard = NextModal(nullptr, 5000);
    if (wizard == nullptr) return;
    for (const char* name : {testing::kWizardNext, testing::kWizardNext}) {
      QTest::qWait(200);
      wizard->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    QTest::qWait(200);
    QTimer::singleShot(0, [&, wizard] {
      QWidget* note = NextModal(wizard, 60000, true);
      if (note == nullptr) return;
      QTest::qWait(300);
      Save(note, out_dir, "exact-answer-note.png");
      note->close();
      result = 0;
    });
    wizard->findChild<QPushButton*>(QString::fromLatin1(testing::kWizardCompute))->click();
  });
  form1.findChild<QAction*>(QString::fromLatin1(testing::kMenuWizard))->trigger();
  QTest::qWait(500);
  Save(&form1, out_dir, "exact-answer-report.png");
  return result;
}
