// tarnel-ui-layout-shots OUT_DIR: pictures of the windows whose layout
// depends on the model, for a person to look at (not a test): the main
// window with a report wider than the box and the same report as a PDF
// (report-long.pdf; look at it with pdftoppm), the wizard enlarged with a
// 30 x 20 model, and the sensitivity, simplex-table and graph windows. Run
// it under a real X server, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/ui/shots/tarnel-ui-layout-shots /tmp/shots
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <string>

#include "ObjectNames.h"
#include "core/files/ModelFile.h"
#include "core/solver/Solve.h"
#include "ui/AppState.h"
#include "ui/main/Pictures.h"
#include "ui/main/TForm1.h"
#include "ui/output/ReportBreaks.h"
#include "ui/output/ReportPages.h"
#include "ui/platform/dialogs/QtDialogs.h"
#include "ui/platform/dialogs/QtTranslations.h"
#include "ui/shared/ReportFont.h"
#include "ui/wizard/TForm2.h"

namespace {

namespace testing = tarnel::testing;

QString out_dir;

void Save(QWidget* widget, const char* name) {
  const QString path = out_dir + QLatin1Char('/') + QLatin1String(name);
  const bool ok = widget->grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
}

// A model solved and written as a model file in the output directory.
QString WriteSolved(tarnel::ModelStore store, const char* name) {
  tarnel::SolverState state;
  (void)tarnel::Solve(store, state);
  std::string path =
      QFile::encodeName(out_dir + QLatin1Char('/') + QLatin1String(name)).toStdString();
  (void)tarnel::WriteModelFile(path, store, tarnel::OutcomeOf(state));
  return QFile::decodeName(QByteArray::fromStdString(path));
}

tarnel::ModelStore Model(int n, int m) {
  tarnel::ModelStore s;
  s.VarCount = n;
  s.ConsCount = m;
  s.OptType = tarnel::Direction::kMax;
  tarnel::AllocModel(s);
  for (int j = 0; j < n; ++j) s.VarSign[j] = tarnel::Sign::kNonNeg;
  for (int i = 0; i < m; ++i) s.ConsType[i] = tarnel::Relation::kLessEqual;
  return s;
}

// Twelve variables with long coefficients: every line wider than the box.
tarnel::ModelStore LongModel() {
  tarnel::ModelStore s = Model(12, 6);
  for (int j = 0; j < 12; ++j) {
    s.CostVec[j] = 5.20302030718483 + j;
    for (int i = 0; i < 6; ++i) {
      s.CoefMatrix[j][i] = (i + j) % 4 == 0 ? 0.0 : 1.0 / (1 + i + j) - (j % 3 == 0 ? 2 : 0);
    }
  }
  for (int i = 0; i < 6; ++i) s.RhsVec[i] = 100 + 7.25 * i;
  return s;
}

// Sensitivity figures with many digits and unlimited ranges.
tarnel::ModelStore ThirdsModel() {
  tarnel::ModelStore s = Model(3, 3);
  s.CostVec = {1.0 / 3, 2.0 / 7, 1.0 / 9};
  s.CoefMatrix = {{1.0 / 3, 1, 0}, {1, 1.0 / 7, 1}, {0, 1, 1.0 / 11}};
  s.RhsVec = {10.0 / 3, 12.0 / 7, 5};
  return s;
}

// Max x1 + x2 with x1 + x2 <= 4, x1 <= 3, x2 <= 3: the optimal edge from
// (1, 3) to (3, 1).
tarnel::ModelStore EdgeModel() {
  tarnel::ModelStore s = Model(2, 3);
  s.CostVec = {1, 1};
  s.CoefMatrix = {{1, 1, 0}, {1, 0, 1}};
  s.RhsVec = {4, 3, 3};
  return s;
}

// Max 3x1 + 5x2 with x1 <= 4, 2x2 <= 12, 3x1 + 2x2 <= 18.
tarnel::ModelStore TextbookModel() {
  tarnel::ModelStore s = Model(2, 3);
  s.CostVec = {3, 5};
  s.CoefMatrix = {{1, 0, 3}, {0, 2, 2}};
  s.RhsVec = {4, 12, 18};
  return s;
}

template <typename Widget>
Widget* Child(QWidget* parent, const char* name) {
  return parent->findChild<Widget*>(QString::fromLatin1(name));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tarnel"));
  QApplication::setWindowIcon(tarnel::ProgramIcon());
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  tarnel::InstallQtTranslations(application);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tarnel-ui-layout-shots OUT_DIR\n");
    return 2;
  }
  out_dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out_dir);

  tarnel::AppState app;
  tarnel::QtDialogs dialogs;
  tarnel::TForm1 form1(app, dialogs);
  form1.show();
  QTest::qWait(300);

  // The long report on screen and on paper.
  form1.OpenFile(WriteSolved(LongModel(), "long.lpd"));
  QTest::qWait(300);
  Save(&form1, "report-long.png");
  const QString report =
      tarnel::WithoutBreakMarks(Child<QPlainTextEdit>(&form1, testing::kReportBox)->toPlainText());
  const QString pdf = out_dir + QStringLiteral("/report-long.pdf");
  const bool written =
      tarnel::WriteReportPdf(pdf, report.split(QLatin1Char('\n')),
                             tarnel::ReportPrintFont(tarnel::ReportFont()), form1.windowTitle());
  std::printf("%s %s\n", written ? "wrote" : "FAILED", qPrintable(pdf));

  // The wizard with 30 variables and 20 constraints, enlarged.
  {
    tarnel::AppState fresh;
    tarnel::TForm2 wizard(fresh, dialogs, &form1);
    wizard.show();
    QTest::qWait(200);
    auto* n = Child<QLineEdit>(&wizard, testing::kVarCountEdit);
    n->setText(QStringLiteral("30"));
    Child<QLineEdit>(&wizard, testing::kConsCountEdit)->setText(QStringLiteral("20"));
    wizard.resize(1000, 720);
    QTest::qWait(200);
    Save(&wizard, "wizard-enlarged-page1.png");
    Child<QPushButton>(&wizard, testing::kWizardNext)->click();
    QTest::qWait(200);
    Save(&wizard, "wizard-enlarged-page2.png");
    Child<QPushButton>(&wizard, testing::kWizardNext)->click();
    QTest::qWait(200);
    Save(&wizard, "wizard-enlarged-page3.png");
    wizard.resize(460, 430);
    QTest::qWait(200);
    Save(&wizard, "wizard-least-page3.png");
  }

  // The analysis windows.
  form1.OpenFile(WriteSolved(ThirdsModel(), "thirds.lpd"));
  QTest::qWait(200);
  form1.SensitivityClick();
  QTest::qWait(500);
  if (QWidget* window = Child<QWidget>(&form1, testing::kSensitivityWindow)) {
    Save(window, "sensitivity.png");
    window->close();
  }

  form1.OpenFile(WriteSolved(TextbookModel(), "textbook.lpd"));
  QTest::qWait(200);
  form1.StepsItemClick();
  QTest::qWait(300);
  if (QWidget* window = Child<QWidget>(&form1, testing::kStepsWindow)) {
    Save(window, "steps-1.png");
    Child<QPushButton>(window, testing::kStepNext)->click();
    QTest::qWait(200);
    Save(window, "steps-2.png");
    Child<QPushButton>(window, testing::kStepNext)->click();
    QTest::qWait(200);
    Save(window, "steps-3.png");
    window->close();
  }

  for (const auto& [model, name] : {std::pair{EdgeModel(), "graph-edge.png"},
                                    std::pair{TextbookModel(), "graph-textbook.png"}}) {
    form1.OpenFile(WriteSolved(model, "graph.lpd"));
    QTest::qWait(200);
    Child<QAction>(&form1, testing::kMenuGraph)->trigger();
    QTest::qWait(300);
    if (QWidget* window = Child<QWidget>(&form1, testing::kGraphWindow)) {
      Save(window, name);
      window->close();
    }
  }
  return 0;
}
