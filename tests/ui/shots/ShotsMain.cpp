// tarnel-ui-shots OUT_DIR: pictures of the windows as a user sees them, for a
// person to look at (not a test). Run it under a real X server, e.g.
//   xvfb-run -a -s "-screen 0 1024x768x24" build/tests/ui/shots/tarnel-ui-shots /tmp/shots
// and again with QT_SCALE_FACTOR=2 for a 192 DPI screen. It writes page 2 of
// the wizard with 16 variables, page 3 with a long number, the progress
// dialog of a solve that exact arithmetic has taken over, the save question,
// an open dialog over a folder of model files, and the main window.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>

#include "ObjectNames.h"
#include "ui/AppState.h"
#include "ui/main/Pictures.h"
#include "ui/main/TForm1.h"
#include "ui/platform/controls/StringGrid.h"
#include "ui/platform/dialogs/QtDialogs.h"
#include "ui/platform/dialogs/QtTranslations.h"
#include "ui/shared/SolveProgressDialog.h"
#include "ui/wizard/TForm2.h"

namespace {

QString out_dir;

void Save(QWidget* widget, const char* name) {
  const QString path = out_dir + QLatin1Char('/') + QLatin1String(name);
  const bool ok = widget->grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
}

// Grabs the next modal window after `wait_ms`, then closes it.
void GrabNextModal(const char* name, int wait_ms) {
  QTimer::singleShot(wait_ms, [name] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      std::printf("no modal window for %s\n", name);
      return;
    }
    Save(modal, name);
    modal->close();
  });
}

void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tarnel"));
  QApplication::setWindowIcon(tarnel::ProgramIcon());
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  tarnel::InstallQtTranslations(application);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tarnel-ui-shots OUT_DIR\n");
    return 2;
  }
  out_dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out_dir);

  tarnel::AppState app;
  tarnel::QtDialogs dialogs;
  tarnel::TForm1 form1(app, dialogs);
  form1.show();
  QTest::qWait(300);
  Save(&form1, "main-window.png");

  {
    tarnel::TForm2 wizard(app, dialogs, &form1);
    wizard.show();
    QTest::qWait(200);
    Type(wizard.findChild<QLineEdit*>(QString::fromLatin1(tarnel::testing::kVarCountEdit)),
         QStringLiteral("16"));
    wizard.findChild<QPushButton*>(QString::fromLatin1(tarnel::testing::kWizardNext))->click();
    QTest::qWait(200);
    Save(&wizard, "wizard-page2-16-variables.png");
    wizard.findChild<QPushButton*>(QString::fromLatin1(tarnel::testing::kWizardNext))->click();
    auto* grid = wizard.findChild<tarnel::StringGrid*>(
        QString::fromLatin1(tarnel::testing::kConstraintGrid));
    grid->SetCell(1, 2, QStringLiteral("-123456.789012345"));
    grid->SetCell(2, 2, QStringLiteral("0.333333333333333"));
    QTest::qWait(200);
    Save(&wizard, "wizard-page3-long-numbers.png");
  }

  {
    tarnel::SolveProgress progress;
    progress.Exact.store(true);
    progress.Pivots.store(1234);
    const std::atomic<bool> finished{false};
    tarnel::SolveProgressDialog dialog(progress, finished, false, tarnel::NumberFormat{},
                                       std::chrono::steady_clock::now() - std::chrono::seconds(75),
                                       &form1);
    dialog.show();
    QTest::qWait(300);
    Save(&dialog, "exact-progress.png");
  }

  {
    tarnel::SolveProgress progress;
    progress.Pivots.store(312);
    progress.HasIncumbent.store(true);
    progress.Objective.store(38.0);
    progress.Bound.store(40.0);
    const std::atomic<bool> finished{false};
    tarnel::SolveProgressDialog dialog(progress, finished, false, tarnel::NumberFormat{},
                                       std::chrono::steady_clock::now() - std::chrono::seconds(3),
                                       &form1, true);
    dialog.show();
    QTest::qWait(300);
    Save(&dialog, "integer-progress.png");
  }

  GrabNextModal("save-question.png", 400);
  dialogs.AskYesNoCancel(&form1, QStringLiteral("/home/user/模型/例题.lpd 文件中的模型已经改动。") +
                                     QStringLiteral("\n\r想保存文件吗？"));

  QTemporaryDir folder;
  QDir(folder.path()).mkdir(QStringLiteral("子文件夹"));
  for (const char* name : {"例题一.lpd", "production-plan.lpd"}) {
    QFile file(folder.path() + QLatin1Char('/') + QString::fromUtf8(name));
    if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(200, '\0'));
  }
  GrabNextModal("open-dialog.png", 1200);
  (void)dialogs.GetOpenFileName(&form1, folder.path() + QLatin1Char('/'), QString());
  GrabNextModal("save-dialog.png", 1200);
  (void)dialogs.GetSaveFileName(&form1, folder.path() + QLatin1Char('/'),
                                QStringLiteral("无工程名"));
  return 0;
}
