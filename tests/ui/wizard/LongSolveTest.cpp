// A Compute whose solve runs long: the progress dialog appears, and its
// Cancel leaves everything as if Compute had not been pressed.
#include <QLabel>
#include <QPushButton>

#include "ModalWatch.h"
#include "ObjectNames.h"
#include "WizardFixture.h"
#include "core/solver/SolverState.h"

namespace tarnel::testing {
namespace {

// A dense model that takes the simplex a few thousand pivots: maximise c.x
// with A x <= b, A and c integers 1..100, b near the row sums.
StoredModel SlowModel(int size) {
  StoredModel model;
  uint64_t state = 12345;
  auto next = [&state](int lo, int hi) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + static_cast<int>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
  };
  for (int j = 0; j < size; ++j) {
    model.Costs.push_back(next(1, 100));
    model.Signs.emplace_back(">=0");
  }
  for (int i = 0; i < size; ++i) {
    std::vector<double> row;
    double sum = 0;
    for (int j = 0; j < size; ++j) {
      row.push_back(next(1, 100));
      sum += row.back();
    }
    model.Rows.push_back(std::move(row));
    model.Relations.emplace_back("<=");
    model.Rhs.push_back(static_cast<double>(static_cast<int64_t>(sum * next(90, 110) / 100)));
  }
  return model;
}

TEST_F(WizardTest, CancelledLongSolveLeavesEverythingAsBeforeCompute) {
  PutModel(app_, SlowModel(700));
  app_.Solver.SolveState = kInfeasible;
  app_.Solver.ObjValue = -7.5;
  app_.Solver.IsMin = true;
  app_.Flags.ModelChanged = false;
  app_.Flags.Untitled = true;
  const ModelStore store_before = app_.Store;
  const SolveOutcome outcome_before = OutcomeOf(app_.Solver);
  const ProjectFlags flags_before = app_.Flags;

  Open();
  Press(kWizardNext);
  TypeCost(1, "42");  // a real change: Compute would set ModelChanged
  Press(kWizardNext);

  QString phase_text;
  QString elapsed_text;
  ModalWatch watch(
      [&phase_text, &elapsed_text](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), QString::fromLatin1(kSolveProgress));
        phase_text = modal->findChild<QLabel*>(QString::fromLatin1(kProgressPhase))->text();
        elapsed_text = modal->findChild<QLabel*>(QString::fromLatin1(kProgressElapsed))->text();
        QTest::mouseClick(modal->findChild<QPushButton*>(QString::fromLatin1(kProgressCancel)),
                          Qt::LeftButton);
      },
      60000);
  Press(kWizardCompute);

  EXPECT_TRUE(watch.Acted()) << "the progress dialog did not appear";
  EXPECT_FALSE(phase_text.isEmpty());
  // How long the solve has run, in whole seconds.
  EXPECT_TRUE(elapsed_text.startsWith(QStringLiteral("已用时间：")) &&
              elapsed_text.endsWith(QStringLiteral(" 秒")))
      << elapsed_text.toStdString();
  EXPECT_TRUE(Wizard().isVisible());
  EXPECT_EQ(Wizard().CurrentPage(), 3);
  EXPECT_TRUE(app_.Store == store_before);
  EXPECT_TRUE(OutcomeOf(app_.Solver) == outcome_before);
  EXPECT_EQ(app_.Flags.ModelChanged, flags_before.ModelChanged);
  EXPECT_EQ(app_.Flags.HaveModel, flags_before.HaveModel);
  EXPECT_EQ(app_.Flags.WizardAccepted, false);
  EXPECT_EQ(app_.Flags.Untitled, flags_before.Untitled);
  EXPECT_TRUE(Prompts().isEmpty());
}

}  // namespace
}  // namespace tarnel::testing
