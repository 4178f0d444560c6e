// Grabs the step window to PNG files, for a look by eye at what users see:
// a two-phase model with a free variable and a single-phase one, in decimals
// and in fractions.
//   QT_QPA_PLATFORM=offscreen tarnel-steps-shot OUT_DIR
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QTextBrowser>
#include <cstdio>

#include "EventLoop.h"
#include "ObjectNames.h"
#include "core/solver/Solve.h"
#include "core/steps/ExactReplay.h"
#include "core/steps/StepExport.h"
#include "core/steps/StepSolve.h"
#include "ui/AppState.h"
#include "ui/platform/dialogs/QtDialogs.h"
#include "ui/steps/StepsWindow.h"

namespace {

using namespace tarnel;

ModelStore FreeTwoPhase() {
  // Min -x1 + 2x2 + 0.5x3, x1 + x2 <= 4, x1 - x3 = 1.5, x3 free.
  ModelStore s;
  s.VarCount = 3;
  s.ConsCount = 2;
  s.OptType = Direction::kMin;
  AllocModel(s);
  s.CostVec = {-1, 2, 0.5};
  s.RhsVec = {4, 1.5};
  s.ConsType = {Relation::kLessEqual, Relation::kEqual};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg, Sign::kFree};
  s.CoefMatrix = {{1, 1}, {1, 0}, {0, -1}};
  return s;
}

ModelStore Thirds() {
  // Max 2x1 + x2 + x3, 3x1 + x2 + x3 <= 2, x1 + 3x2 <= 2, x1 + x2 + 2x3 >= 1.
  ModelStore s;
  s.VarCount = 3;
  s.ConsCount = 3;
  s.OptType = Direction::kMax;
  AllocModel(s);
  s.CostVec = {2, 1, 1};
  s.RhsVec = {2, 2, 1};
  s.ConsType = {Relation::kLessEqual, Relation::kLessEqual, Relation::kGreaterEqual};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg, Sign::kNonNeg};
  s.CoefMatrix = {{3, 1, 1}, {1, 3, 1}, {1, 0, 2}};
  return s;
}

void Shoot(const ModelStore& model, const QString& dir, const QString& name, int step) {
  AppState app;
  app.Store = model;
  static_cast<void>(Solve(app.Store, app.Solver));  // as a Compute leaves it
  app.Flags.HaveModel = true;
  QtDialogs dialogs;
  StepsWindow window(app, dialogs);
  window.Refresh();
  window.show();
  window.ShowStep(step);
  window.grab().save(dir + QStringLiteral("/") + name + QStringLiteral("-decimals.png"));
  window.findChild<QRadioButton*>(QString::fromLatin1(tarnel::testing::kStepFractions))->click();
  // The fractions are replayed off the GUI thread.
  tarnel::testing::WaitUntil([&window] { return !window.Replaying(); });
  window.grab().save(dir + QStringLiteral("/") + name + QStringLiteral("-fractions.png"));
}

// The HTML export as Qt's rich text shows it (browsers apply more of its style).
void ShootHtml(const ModelStore& model, const QString& dir, const QString& name) {
  const StepRecord record = RecordSteps(model);
  const ExactReplay replay = ReplayExact(record);
  QTextBrowser browser;
  browser.setHtml(QString::fromStdString(HtmlStepsText(record, &replay, NumberMode::kFraction)));
  browser.resize(700, 1000);
  browser.show();
  browser.grab().save(dir + QStringLiteral("/") + name + QStringLiteral("-export.png"));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tarnel-steps-shot OUT_DIR\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(dir);
  Shoot(FreeTwoPhase(), dir, QStringLiteral("free-two-phase-step2"), 1);
  Shoot(FreeTwoPhase(), dir, QStringLiteral("free-two-phase-step3"), 2);
  Shoot(Thirds(), dir, QStringLiteral("thirds-step1"), 0);
  Shoot(Thirds(), dir, QStringLiteral("thirds-step3"), 2);
  ShootHtml(FreeTwoPhase(), dir, QStringLiteral("free-two-phase"));
  return 0;
}
