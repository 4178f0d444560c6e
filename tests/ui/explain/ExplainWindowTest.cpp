// The 原因分析 window from the main window's 分析 menu: enabled only for an
// infeasible or unbounded outcome, the core's explanation on screen and on
// the clipboard, and it follows the main window's model.
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <memory>

#include "EventLoop.h"
#include "MainWindowFixture.h"
#include "ObjectNames.h"
#include "core/explain/Explain.h"
#include "core/explain/ExplainText.h"
#include "ui/explain/ExplainWindow.h"

namespace tarnel::testing {
namespace {

// max x1 + x2;  x1 + x2 <= 2;  x1 + x2 >= 4.
SampleModel InfeasibleSample() {
  SampleModel m;
  ModelStore& s = m.Store;
  s.VarCount = 2;
  s.ConsCount = 2;
  AllocModel(s);
  s.CostVec = {1, 1};
  s.RhsVec = {2, 4};
  s.ConsType = {Relation::kLessEqual, Relation::kGreaterEqual};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
  s.CoefMatrix = {{1, 1}, {1, 1}};
  m.Outcome = {kInfeasible, -2.0, false, true, false};
  return m;
}

// max x1 + x2;  x1 - x2 <= 1;  x1 - 2 x2 <= 2.
SampleModel UnboundedSample() {
  SampleModel m;
  ModelStore& s = m.Store;
  s.VarCount = 2;
  s.ConsCount = 2;
  AllocModel(s);
  s.CostVec = {1, 1};
  s.RhsVec = {1, 2};
  s.ConsType = {Relation::kLessEqual, Relation::kLessEqual};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
  s.CoefMatrix = {{1, 1}, {-1, -2}};
  m.Outcome = {kUnbounded, 0.0, false, true, false};
  return m;
}

QString Expected(const SampleModel& m) {
  const Explanation e = ExplainOutcome(m.Store, m.Outcome.SolveState);
  QStringList lines;
  for (const std::string& line : ExplanationLines(m.Store, m.Outcome, e)) {
    lines << QString::fromStdString(line);
  }
  return lines.join(QLatin1Char('\n'));
}

class ExplainWindowTest : public MainWindowTest {
 protected:
  ExplainWindow* Window() const { return form_->findChild<ExplainWindow*>(kExplainWindow); }

  // Opens the window (or brings it up) and waits for its text.
  ExplainWindow* ShowExplanation() {
    Trigger(kMenuExplain);
    ExplainWindow* window = Window();
    if (window == nullptr) return nullptr;
    QSignalSpy finished(window, &ExplainWindow::Finished);
    if (window->Text() == QStringLiteral("正在分析……")) {
      EXPECT_TRUE(finished.wait(10000));
    }
    return window;
  }

  // Saves a picture of the window when TARNEL_SCREENSHOT_DIR names a directory.
  static void Screenshot(QWidget* window, const char* name) {
    const QString dir = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    window->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
  }
};

TEST_F(ExplainWindowTest, ItemFollowsTheOutcome) {
  QAction* item = Find<QAction>(kMenuExplain);
  EXPECT_EQ(item->text(), QStringLiteral("原因分析"));
  EXPECT_FALSE(item->isEnabled());  // no model yet
  OpenThroughMenu(WriteSample(QStringLiteral("max.lpd"), MaxSample()));
  EXPECT_TRUE(item->isEnabled());  // an optimum: why it is unique
  SampleModel not_solved = MaxSample();
  not_solved.Outcome.SolveState = kNotSolved;
  OpenThroughMenu(WriteSample(QStringLiteral("not-solved.lpd"), not_solved));
  EXPECT_FALSE(item->isEnabled());
  OpenThroughMenu(WriteSample(QStringLiteral("infeasible.lpd"), InfeasibleSample()));
  EXPECT_TRUE(item->isEnabled());
  OpenThroughMenu(WriteSample(QStringLiteral("unbounded.lpd"), UnboundedSample()));
  EXPECT_TRUE(item->isEnabled());
  // The other menus are as they were.
  EXPECT_EQ(Find<QAction>(kMenuNew)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(Find<QAction>(kMenuWizard)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

TEST_F(ExplainWindowTest, ShowsAndCopiesTheExplanationOfTheCurrentModel) {
  OpenThroughMenu(WriteSample(QStringLiteral("infeasible.lpd"), InfeasibleSample()));
  ExplainWindow* window = ShowExplanation();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isModal());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Text(), Expected(InfeasibleSample()));
  EXPECT_TRUE(window->Text().contains(QStringLiteral("1×约束1 - 1×约束2：0 ≤ -2")));
  Screenshot(window, "explain-infeasible.png");

  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(window->findChild<QPushButton*>(kCopyButton), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Expected(InfeasibleSample()));

  // Another model with an outcome to explain: the same window follows it.
  OpenThroughMenu(WriteSample(QStringLiteral("unbounded.lpd"), UnboundedSample()));
  ASSERT_EQ(Window(), window);
  QSignalSpy finished(window, &ExplainWindow::Finished);
  if (window->Text() != Expected(UnboundedSample())) {
    ASSERT_TRUE(finished.wait(10000));
  }
  EXPECT_EQ(window->Text(), Expected(UnboundedSample()));
  window->resize(700, 300);
  Screenshot(window, "explain-unbounded.png");

  // A model with an optimum: the window says why it is the only one.
  wizard_model_ = MaxSample();
  wizard_computes_ = true;
  Trigger(kMenuWizard);
  ASSERT_EQ(Window(), window);
  if (!window->Text().startsWith(QStringLiteral("原因分析：此优化问题有唯一最优解"))) {
    ASSERT_TRUE(finished.wait(10000));
  }
  EXPECT_EQ(window->Text(), QStringLiteral("原因分析：此优化问题有唯一最优解\n"
                                           "  X = (2，6)\n"
                                           "最优基下每个非基变量的检验数都小于 0：离开这一点，"
                                           "目标函数值就会变差，\n"
                                           "所以最优解只有这一个。"));
  Screenshot(window, "explain-unique.png");

  // No outcome to explain: the window goes.
  SampleModel not_solved = MaxSample();
  not_solved.Outcome.SolveState = kNotSolved;
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);  // the computed model
  OpenThroughMenu(WriteSample(QStringLiteral("not-solved.lpd"), not_solved));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(Find<QAction>(kMenuExplain)->isEnabled());
}

TEST_F(ExplainWindowTest, ClosingWhileItWorksLeavesNothingBehind) {
  OpenThroughMenu(WriteSample(QStringLiteral("infeasible.lpd"), InfeasibleSample()));
  Trigger(kMenuExplain);
  ExplainWindow* window = Window();
  ASSERT_NE(window, nullptr);
  window->close();  // may still be working: the worker is told to stop, not waited for
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_EQ(Window(), nullptr);
  // A second open starts a fresh window.
  ASSERT_NE(ShowExplanation(), nullptr);
  EXPECT_EQ(Window()->Text(), Expected(InfeasibleSample()));
}

// The explanation runs off the GUI thread: while a slow one runs, the event
// loop answers at once, and closing the window does not wait for it.
TEST_F(ExplainWindowTest, StaysResponsiveWhileAnExplanationRuns) {
  OpenThroughMenu(WriteSample(QStringLiteral("infeasible.lpd"), InfeasibleSample()));
  ExplainWindow* window = ShowExplanation();
  ASSERT_NE(window, nullptr);
  // Each explanation from now on first sleeps on its worker, whatever the
  // stop request says (the pause outlives the test's locals, so it holds its own).
  auto pause_ms = std::make_shared<std::atomic<int>>(600);
  window->SetWorkPause([pause_ms] { QThread::msleep(static_cast<unsigned>(pause_ms->load())); });

  QElapsedTimer refresh;
  refresh.start();
  window->Refresh();
  EXPECT_LT(refresh.elapsed(), 300);  // the worker sleeps 600 ms
  EXPECT_TRUE(window->Working());
  EXPECT_LT(BestRoundTripMs(), 100);
  EXPECT_TRUE(window->Working()) << "the explanation ended before the loop was measured";
  EXPECT_EQ(window->Text(), QStringLiteral("正在分析……"));
  ASSERT_TRUE(WaitUntil([window] { return !window->Working(); }));
  EXPECT_EQ(window->Text(), Expected(InfeasibleSample()));

  // Refreshing and closing while the worker sleeps return at once.
  pause_ms->store(1500);
  window->Refresh();
  QElapsedTimer again;
  again.start();
  window->Refresh();
  window->close();
  EXPECT_LT(again.elapsed(), 1000);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Window(), nullptr);
}

}  // namespace
}  // namespace tarnel::testing
