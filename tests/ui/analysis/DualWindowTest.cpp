// The 对偶问题 window from the main window's 分析 menu: after a separator,
// enabled once a model is shown; the dual of the shown model with its exact
// optimum, following the main window's model; Esc closes it.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include "MainWindowFixture.h"
#include "ObjectNames.h"
#include "ui/analysis/DualWindow.h"

namespace tarnel::testing {
namespace {

// The diet problem: min 2x1 + 3x2 with x1 + 2x2 >= 4, 3x1 + x2 >= 6, x >= 0;
// optimum x = (8/5, 6/5), MinZ = 34/5.
SampleModel DietSample() {
  SampleModel m;
  ModelStore& s = m.Store;
  s.VarCount = 2;
  s.ConsCount = 2;
  s.OptType = Direction::kMin;
  AllocModel(s);
  s.CostVec = {2, 3};
  s.RhsVec = {4, 6};
  s.ConsType = {Relation::kGreaterEqual, Relation::kGreaterEqual};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
  s.CoefMatrix = {{1, 3}, {2, 1}};
  s.Solution = {1.6, 1.2};
  m.Outcome = {kUniqueOptimum, -6.8, true, true, false};
  return m;
}

const QStringList kDietDual = {
    QStringLiteral("对偶问题：MaxW=4Y1+6Y2"),
    QStringLiteral("            Y1+3Y2<=2"),
    QStringLiteral("           2Y1 +Y2<=3"),
    QStringLiteral("          Y1，Y2>=0"),
    QStringLiteral("对偶问题的最优解：Opt(Y)=(7/5，1/5)，MaxW=34/5"),
    QStringLiteral("原问题的最优值：MinZ=34/5，与对偶问题的最优值相等"),
    QStringLiteral("互补松弛条件："),
    QStringLiteral("          约束1：Y1=7/5，松弛量=0，Y1×松弛量=0"),
    QStringLiteral("          约束2：Y2=1/5，松弛量=0，Y2×松弛量=0"),
    QStringLiteral("          变量X1：X1=8/5，对偶约束1的松弛量=0，X1×松弛量=0"),
    QStringLiteral("          变量X2：X2=6/5，对偶约束2的松弛量=0，X2×松弛量=0"),
};

// max x1 + x2;  x1 + x2 <= 2;  x1 + x2 >= 4.
SampleModel InfeasibleSample() {
  SampleModel m = MaxSample();
  ModelStore& s = m.Store;
  s.ConsCount = 2;
  AllocModel(s);
  s.CostVec = {1, 1};
  s.RhsVec = {2, 4};
  s.ConsType = {Relation::kLessEqual, Relation::kGreaterEqual};
  s.CoefMatrix = {{1, 1}, {1, 1}};
  s.Solution = {0, 0};
  m.Outcome = {kInfeasible, -2.0, false, true, false};
  return m;
}

class DualWindowTest : public MainWindowTest {
 protected:
  DualWindow* Window() const { return form_->findChild<DualWindow*>(kDualWindow); }

  // Waits until the window shows the whole text for the current model.
  static void WaitForText(DualWindow* window, const QString& text) {
    QSignalSpy finished(window, &DualWindow::Finished);
    if (window->Text() != text) {
      EXPECT_TRUE(finished.wait(10000));
    }
    EXPECT_EQ(window->Text().toStdString(), text.toStdString());
  }

  static void Screenshot(QWidget* window, const char* name) {
    const QString dir = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    window->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
  }
};

TEST_F(DualWindowTest, ItemAfterASeparatorEnabledOnceAModelIsShown) {
  auto* item = Find<QAction>(kMenuDual);
  EXPECT_EQ(item->text(), QStringLiteral("对偶问题"));
  EXPECT_FALSE(item->isEnabled());
  const QList<QAction*> actions = Find<QMenu>(kMenuAnalysis)->actions();
  // After the graph item and a separator (later groups may follow).
  ASSERT_GE(actions.size(), 3);
  const qsizetype at = actions.indexOf(item);
  ASSERT_GE(at, 2);
  EXPECT_TRUE(actions[at - 1]->isSeparator());
  EXPECT_EQ(actions[at - 2], Find<QAction>(kMenuGraph));
  OpenThroughMenu(WriteSample(QStringLiteral("diet.lpd"), DietSample()));
  EXPECT_TRUE(item->isEnabled());
}

TEST_F(DualWindowTest, DualOfAMinWithGreaterEqualRowsFollowsTheModelAndEscCloses) {
  OpenThroughMenu(WriteSample(QStringLiteral("diet.lpd"), DietSample()));
  Trigger(kMenuDual);
  DualWindow* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isModal());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("对偶问题"));
  WaitForText(window, kDietDual.join(QLatin1Char('\n')));
  window->resize(560, 300);
  Screenshot(window, "dual-min.png");

  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(window->findChild<QPushButton*>(kCopyButton), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kDietDual.join(QLatin1Char('\n')));

  // Another model: the same window shows its dual at once.
  OpenThroughMenu(WriteSample(QStringLiteral("infeasible.lpd"), InfeasibleSample()));
  ASSERT_EQ(Window(), window);
  WaitForText(
      window,
      QStringList({QStringLiteral("对偶问题：MinW=2Y1+4Y2"),
                   QStringLiteral("            Y1 +Y2>=1"), QStringLiteral("            Y1 +Y2>=1"),
                   QStringLiteral("          Y1>=0，Y2<=0"),
                   QStringLiteral("原问题无可行解，所以对偶问题无可行解或为无界解")})
          .join(QLatin1Char('\n')));

  // A model whose file holds no result: its dual, and no optimum.
  SampleModel unsolved = MaxSample();
  unsolved.Outcome.SolveState = kNotSolved;
  OpenThroughMenu(WriteSample(QStringLiteral("unsolved.lpd"), unsolved));
  WaitForText(window, QStringList({QStringLiteral("对偶问题：MinW=4Y1+12Y2+18Y3"),
                                   QStringLiteral("            Y1    +3Y3>=3"),
                                   QStringLiteral("               2Y2+2Y3>=5"),
                                   QStringLiteral("          Y1，Y2，Y3>=0"),
                                   QStringLiteral("原问题没有求解结果，所以没有对偶问题的最优解")})
                          .join(QLatin1Char('\n')));

  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_Escape);
  QTRY_VERIFY(Window() == nullptr);
}

TEST_F(DualWindowTest, IntegerModelShowsTheDualOfItsRelaxation) {
  // The diet problem with integer variables: the file's LP outcome is "not
  // solved"; the window solves the relaxation and shows the same dual optimum.
  SampleModel integer = DietSample();
  integer.Store.VarKinds = {VarKind::kInteger, VarKind::kInteger};
  integer.Outcome.SolveState = kNotSolved;
  MakeUntitledModel(integer);
  Trigger(kMenuDual);
  DualWindow* window = Window();
  ASSERT_NE(window, nullptr);
  QStringList expected = kDietDual;
  expected.prepend(QStringLiteral("整数模型：以下是其线性规划松弛（各变量取连续值）的对偶问题"));
  WaitForText(window, expected.join(QLatin1Char('\n')));
}

TEST_F(DualWindowTest, ModelChangedWhileComputingShowsOnlyTheNewModel) {
  OpenThroughMenu(WriteSample(QStringLiteral("diet.lpd"), DietSample()));
  Trigger(kMenuDual);
  DualWindow* window = Window();
  ASSERT_NE(window, nullptr);
  // At once, before the first computation can have answered.
  OpenThroughMenu(WriteSample(QStringLiteral("max.lpd"), MaxSample()));
  QSignalSpy finished(window, &DualWindow::Finished);
  if (!window->Text().contains(QStringLiteral("互补松弛条件"))) {
    ASSERT_TRUE(finished.wait(10000));
  }
  // Max 3x1 + 5x2: rows 2 and 3 tight, y = (0, 3/2, 1), W = 36.
  EXPECT_TRUE(window->Text().startsWith(QStringLiteral("对偶问题：MinW=4Y1+12Y2+18Y3")));
  EXPECT_TRUE(window->Text().contains(QStringLiteral("Opt(Y)=(0，3/2，1)，MinW=36")));
  QTest::qWait(200);  // a late answer for the first model must not replace it
  EXPECT_FALSE(window->Text().contains(QStringLiteral("34/5")));
}

}  // namespace
}  // namespace tarnel::testing
