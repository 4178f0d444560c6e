// The exact check of a computed optimum in the main window: it runs after
// the report shows, says so in the status bar, and a wrong floating-point
// answer (planted here) is caught, replaced by the exact one and the user
// told; a command stops a running check, whose result is then dropped.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "MainWindowFixture.h"
#include "ObjectNames.h"
#include "core/solver/Solve.h"
#include "ui/main/AnswerCheck.h"

namespace tarnel::testing {
namespace {

class AnswerCheckTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ComputeBySolving([this](ModelStore& store, SolverState& state) {
      if (plant_) plant_(store, state);
    });
  }

  QString Status() const { return Find<QLabel>(kVerifyStatus)->text(); }

  bool WaitForStatus(const QString& text) const {
    return QTest::qWaitFor([&] { return Status() == text; }, 10000);
  }

  void (*plant_)(ModelStore&, SolverState&) = nullptr;
};

TEST_F(AnswerCheckTest, RightAnswerIsVerified) {
  wizard_model_ = MaxSample();
  Trigger(kMenuWizard);
  ASSERT_TRUE(WaitForStatus(QStringLiteral("结果已用精确算术验证"))) << Status().toStdString();
  EXPECT_EQ(MemoLines(), MaxSample().ReportLines);
  EXPECT_TRUE(dialogs_.Calls.empty());
  // A picture of the window when TARNEL_SCREENSHOT_DIR names a directory.
  const QString dir = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
  if (!dir.isEmpty()) form_->grab().save(dir + QStringLiteral("/main-verified.png"));
}

TEST_F(AnswerCheckTest, PlantedWrongAnswerIsCaughtAndReplaced) {
  wizard_model_ = MaxSample();
  // The vertex (4, 3) with its basis (X1, X2 and the slack of row 2), which
  // is feasible but not optimal.
  plant_ = [](ModelStore& store, SolverState& state) {
    state.BasisCol = {0, 1, 3};
    store.Solution = {4, 3};
    state.ObjValue = 27;
  };
  Trigger(kMenuWizard);
  EXPECT_EQ(MemoLines().back(), QStringLiteral("此优化问题有唯一最优解：Opt(X)=(4，3)，MaxZ=27"));
  ASSERT_TRUE(WaitForStatus(QStringLiteral("结果已用精确算术验证"))) << Status().toStdString();
  EXPECT_EQ(MemoLines(), MaxSample().ReportLines);
  ASSERT_EQ(dialogs_.Calls.size(), 1U);
  EXPECT_EQ(dialogs_.Calls[0].Kind, DialogKind::kSimpleMessage);
  EXPECT_EQ(dialogs_.Calls[0].Text,
            QStringLiteral("舍入误差使常规计算不可靠，此结果已改用精确的有理数算术求得"));
  EXPECT_EQ(app_.Store.Solution, (std::vector<double>{2, 6}));
  EXPECT_EQ(app_.Solver.ObjValue, 36.0);
}

TEST_F(AnswerCheckTest, NoOptimumNoCheck) {
  // X1 >= 7, 2X2 <= 12, 3X1 + 2X2 <= 18: no feasible point.
  SampleModel m = MaxSample();
  m.Store.ConsType = {Relation::kGreaterEqual, Relation::kLessEqual, Relation::kLessEqual};
  m.Store.RhsVec = {7, 12, 18};
  wizard_model_ = m;
  Trigger(kMenuWizard);
  ASSERT_EQ(app_.Solver.SolveState, kInfeasible);
  EXPECT_EQ(Status(), QString());
  EXPECT_FALSE(form_->findChild<AnswerCheck*>()->Running());
}

TEST(AnswerCheckUnitTest, CancelledCheckSaysNothing) {
  ModelStore store = MaxSample().Store;
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  AnswerCheck check;
  QSignalSpy finished(&check, &AnswerCheck::Finished);
  check.Start(store, state);
  EXPECT_TRUE(check.Running());
  EXPECT_TRUE(check.Cancel());
  EXPECT_FALSE(check.Running());
  EXPECT_FALSE(check.Cancel());
  QTest::qWait(300);
  EXPECT_EQ(finished.count(), 0);
  // A new check after the cancel reports.
  check.Start(store, state);
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));
}

}  // namespace
}  // namespace tarnel::testing
