// The step window driven through the main window: the menu item, the
// textbook table, navigation, decimals and fractions, the copy, the exports,
// following the current model, and the models it cannot show.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

#include "EventLoop.h"
#include "MainWindowFixture.h"
#include "ObjectNames.h"
#include "core/steps/ExactReplay.h"
#include "core/steps/StepExport.h"
#include "core/steps/StepSolve.h"
#include "ui/steps/StepsWindow.h"

namespace tarnel::testing {
namespace {

// Drives the step window as a user would and compares what it shows, copies and writes with tables
// the tests build themselves from the same model. Apart from the tests that need no model, a test
// puts one into app_.Store, opens the window from the menu and reaches its widgets by object name.
// Switching to fractions starts a replay on a worker thread, so fractions may be read only once
// Replaying() has turned false. Dialog answers are queued in dialogs_ before the button that asks
// for them is pressed.
class StepsWindowTest : public MainWindowTest {
 protected:
  // The window is looked up below form_, so it has to be a descendant of the main window.
  // EXPECT_NE does not stop the caller, which therefore repeats the check with ASSERT_NE before it
  // uses the pointer.
  StepsWindow* OpenSteps() {
    Trigger(kMenuSteps);
    auto* window = form_->findChild<StepsWindow*>(QString::fromLatin1(kStepsWindow));
    EXPECT_NE(window, nullptr);
    return window;
  }

  // findChild matches both the name and the type T. A miss records a failure with the name in it
  // and still returns null.
  template <typename T>
  T* In(StepsWindow* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Row and column count from 0 and include the c_j row and the header. A cell without an item
  // reads as empty text, just like an item whose text is empty.
  QString Cell(StepsWindow* window, int row, int column) {
    const QTableWidgetItem* item = In<QTableWidget>(window, kStepTable)->item(row, column);
    return item ? item->text() : QString();
  }

  // click() on a disabled button does nothing, so the check turns a silent no-op into a failure.
  // ASSERT_TRUE leaves this helper, not the test that called it.
  void Press(StepsWindow* window, const char* button) {
    QPushButton* b = In<QPushButton>(window, button);
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
  }

  // The fractions are replayed off the GUI thread.
  static void WaitForReplay(StepsWindow* window) {
    EXPECT_TRUE(WaitUntil([window] { return !window->Replaying(); }));
  }
};

TEST_F(StepsWindowTest, MenuItemInTheAnalysisMenu) {
  auto* analysis = Find<QMenu>(kMenuAnalysis);
  QAction* item = Find<QAction>(kMenuSteps);
  // Find shows that the action exists; this shows that it sits directly in the analysis menu.
  EXPECT_TRUE(analysis->actions().contains(item));
  EXPECT_EQ(item->text(), QStringLiteral("单纯形表"));
  EXPECT_TRUE(item->shortcut().isEmpty());
}

TEST_F(StepsWindowTest, WithoutAModel) {
  StepsWindow* window = OpenSteps();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(In<QLabel>(window, kStepSequenceNotes)->text(), QStringLiteral("当前无模型"));
  EXPECT_FALSE(In<QPushButton>(window, kStepNext)->isEnabled());
  EXPECT_FALSE(In<QPushButton>(window, kStepExportHtml)->isEnabled());
  // -1 stands for no step, as step numbers start at 0.
  EXPECT_EQ(window->CurrentStep(), -1);
}

// The minimisation with a free variable: two phases.
TEST_F(StepsWindowTest, TwoPhaseModelStepByStep) {
  MakeUntitledModel(MinSample());
  // Copied before the window opens, so that the comparison below covers whatever opening it does
  // to the store.
  const ModelStore before = app_.Store;
  StepsWindow* window = OpenSteps();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_TRUE(app_.Store == before);  // the window solved a copy
  EXPECT_EQ(window->windowTitle(), QStringLiteral("单纯形表 - 第一阶段 第 1 步（共 4 步）"));
  EXPECT_EQ(In<QListWidget>(window, kStepList)->count(), 4);

  // Textbook layout: c_j row, header, rows, the σ row.
  EXPECT_EQ(Cell(window, 0, 2), QStringLiteral("c_j"));
  EXPECT_EQ(Cell(window, 1, 0), QStringLiteral("C_B"));
  EXPECT_EQ(Cell(window, 1, 1), QStringLiteral("X_B"));
  EXPECT_EQ(Cell(window, 1, 2), QStringLiteral("b"));
  const QStringList names = {"X1", "X2", "X3", "X3'", "S1", "A1"};
  // Six variable columns fill 3 to 8 after C_B, X_B and b, which puts θ in column 9.
  for (int c = 0; c < names.size(); ++c) EXPECT_EQ(Cell(window, 1, 3 + c), names[c]);
  EXPECT_EQ(Cell(window, 1, 9), QStringLiteral("θ"));
  // Constraint rows start at 2, below c_j and the header, so row 3 is the second constraint, with
  // A1 in its basis. Two constraints put the σ row at 4.
  EXPECT_EQ(Cell(window, 3, 1), QStringLiteral("A1"));
  EXPECT_EQ(Cell(window, 3, 2), QStringLiteral("1.5"));
  EXPECT_EQ(Cell(window, 4, 0), QStringLiteral("检验数 σ"));
  // The σ label covers the C_B, X_B and b columns.
  EXPECT_EQ(In<QTableWidget>(window, kStepTable)->columnSpan(4, 0), 3);

  Press(window, kStepNext);
  EXPECT_EQ(window->CurrentStep(), 1);
  Press(window, kStepLast);
  // The title counts steps from 1 while CurrentStep() counts from 0, so the last of four steps is
  // 4 here and 3 there.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("单纯形表 - 第二阶段 第 4 步（共 4 步）"));
  EXPECT_FALSE(In<QPushButton>(window, kStepNext)->isEnabled());
  EXPECT_EQ(Cell(window, 1, 8), QStringLiteral("θ"));  // no artificial column in phase 2
  Press(window, kStepPrev);
  EXPECT_EQ(window->CurrentStep(), 2);
  Press(window, kStepFirst);
  EXPECT_EQ(window->CurrentStep(), 0);
  EXPECT_FALSE(In<QPushButton>(window, kStepPrev)->isEnabled());
  // The list and the buttons must move the same current step, so a choice in the list has to show
  // up in both.
  In<QListWidget>(window, kStepList)->setCurrentRow(2);
  EXPECT_EQ(window->CurrentStep(), 2);
  EXPECT_EQ(In<QListWidget>(window, kStepList)->currentRow(), 2);

  // Fractions and back.
  Press(window, kStepFirst);
  In<QRadioButton>(window, kStepFractions)->click();
  WaitForReplay(window);
  EXPECT_EQ(Cell(window, 3, 2), QStringLiteral("3/2"));
  EXPECT_EQ(window->CurrentStep(), 0);
  // Decimals need no replay, so the cell is read straight after the click, without a wait.
  In<QRadioButton>(window, kStepDecimals)->click();
  EXPECT_EQ(Cell(window, 3, 2), QStringLiteral("1.5"));
}

// The notes above the table differ in length from step to step; the table
// stays where it is.
TEST_F(StepsWindowTest, TableKeepsItsPlaceFromStepToStep) {
  MakeUntitledModel(MaxSample());
  StepsWindow* window = OpenSteps();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  auto* table = In<QTableWidget>(window, kStepTable);
  auto* notes = In<QLabel>(window, kStepNotes);
  // Measured at the first step, in window coordinates, as the position the later steps must keep.
  const int top = table->mapTo(window, QPoint(0, 0)).y();
  QList<int> note_lines;
  for (int step = 0; step < In<QListWidget>(window, kStepList)->count(); ++step) {
    if (step > 0) Press(window, kStepNext);
    // Lets the layout react to the new notes before the table is measured; without it a shift
    // could go unnoticed.
    QCoreApplication::processEvents();
    // Counts the line breaks in the text plus one, so lines wrapped by the label do not count.
    note_lines << static_cast<int>(notes->text().count(QLatin1Char('\n'))) + 1;
    EXPECT_EQ(table->mapTo(window, QPoint(0, 0)).y(), top) << "step " << step + 1;
  }
  EXPECT_NE(*std::min_element(note_lines.begin(), note_lines.end()),
            *std::max_element(note_lines.begin(), note_lines.end()))
      << "the notes should differ in length for this test to mean anything";
}

TEST_F(StepsWindowTest, CopyAndExports) {
  MakeUntitledModel(MinSample());
  StepsWindow* window = OpenSteps();
  ASSERT_NE(window, nullptr);
  In<QRadioButton>(window, kStepFractions)->click();
  // Moves to step index 1, the index given to BuildStepTable for the expected text below.
  Press(window, kStepNext);
  const StepRecord record = RecordSteps(app_.Store);
  const ExactReplay replay = ReplayExact(record);
  // Pressed without waiting for the replay first. The clipboard is read after the wait and has to
  // hold the fractions, not the decimals shown in the meantime.
  Press(window, kCopyButton);
  WaitForReplay(window);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromStdString(
                TabSeparatedText(BuildStepTable(record, &replay, 1, NumberMode::kFraction))));

  // The answer has no suffix and the file is expected as steps.html, while handout.tex below keeps
  // the name it was given.
  dialogs_.ExportAnswers.push_back(PathIn(QStringLiteral("steps")));
  Press(window, kStepExportHtml);
  WaitForReplay(window);
  EXPECT_EQ(ReadBytes(PathIn(QStringLiteral("steps.html"))).toStdString(),
            HtmlStepsText(record, &replay, NumberMode::kFraction));
  ASSERT_EQ(dialogs_.CallsOf(DialogKind::kExport).size(), 1u);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kExport)[0].FileName, QStringLiteral("单纯形表.html"));

  dialogs_.ExportAnswers.push_back(PathIn(QStringLiteral("handout.tex")));
  Press(window, kStepExportLatex);
  WaitForReplay(window);
  EXPECT_EQ(ReadBytes(PathIn(QStringLiteral("handout.tex"))).toStdString(),
            LatexStepsText(record, &replay, NumberMode::kFraction));

  // A cancelled dialog writes nothing; a failed write says so.
  dialogs_.ExportAnswers.push_back(std::nullopt);
  Press(window, kStepExportHtml);
  dialogs_.ExportAnswers.push_back(PathIn(QStringLiteral("no-such-dir/x.html")));
  Press(window, kStepExportHtml);
  WaitForReplay(window);
  // One prompt for the last two exports together: the failed write gave it, so the cancelled one
  // gave none.
  ASSERT_EQ(dialogs_.CallsOf(DialogKind::kPrompt).size(), 1u);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kPrompt)[0].Text, QStringLiteral("文件保存失败"));
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

// After Open the window shows the steps of the opened model.
TEST_F(StepsWindowTest, FollowsTheCurrentModel) {
  MakeUntitledModel(MinSample());
  StepsWindow* window = OpenSteps();
  ASSERT_NE(window, nullptr);
  // Leaves step 0, so that finding step 0 after the open proves the window started again with the
  // new model.
  Press(window, kStepLast);
  // The untitled model has not been saved, so opening another one first asks the save question;
  // this answers it.
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);
  OpenThroughMenu(WriteSample(QStringLiteral("max.lpd"), MaxSample()));
  EXPECT_EQ(window->CurrentStep(), 0);
  // A model solved in a single phase has no phase name in its title.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("单纯形表 - 第 1 步（共 3 步）"));
  EXPECT_EQ(Cell(window, 1, 3), QStringLiteral("X1"));
  EXPECT_EQ(Cell(window, 1, 8), QStringLiteral("θ"));
}

TEST_F(StepsWindowTest, TooLargeModel) {
  SampleModel big;
  ModelStore& s = big.Store;
  // 41 variables and one slack for each of the 20 <= rows make 61 columns, one above the limit of
  // 60, while 20 rows stay within 40. The column limit alone is tested.
  s.VarCount = 41;
  s.ConsCount = 20;
  // Sizes the arrays from the two counts, so it has to come after them and before the loops that
  // index the arrays.
  AllocModel(s);
  for (int32_t j = 0; j < s.VarCount; ++j) {
    s.VarSign[j] = Sign::kNonNeg;
    s.CostVec[j] = 1.0;
    // The matrix is indexed by variable first, then by constraint.
    for (int32_t i = 0; i < s.ConsCount; ++i) s.CoefMatrix[j][i] = 1.0;
  }
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    s.ConsType[i] = Relation::kLessEqual;
    s.RhsVec[i] = 1.0;
  }
  big.Outcome = {kManyOptima, 1.0, false, true, false};
  MakeUntitledModel(big);
  StepsWindow* window = OpenSteps();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(In<QLabel>(window, kStepSequenceNotes)->text(),
            QStringLiteral("该模型太大，单纯形表最多显示 60 列、40 行"));
  EXPECT_FALSE(In<QPushButton>(window, kStepExportLatex)->isEnabled());
  // isVisibleTo asks whether the table itself is hidden, whether or not the window is on screen.
  EXPECT_FALSE(In<QTableWidget>(window, kStepTable)->isVisibleTo(window));
}

// The fractions are replayed off the GUI thread: while a slow replay runs the
// step shows its decimals, the event loop answers at once, and the fractions
// take their place when they come; closing the window does not wait.
TEST_F(StepsWindowTest, StaysResponsiveWhileTheFractionsAreReplayed) {
  MakeUntitledModel(MinSample());
  StepsWindow* window = OpenSteps();
  ASSERT_NE(window, nullptr);
  // Every replayed step first sleeps on the worker (the pause outlives the
  // test's locals, so it holds its own).
  auto pause_ms = std::make_shared<std::atomic<int>>(300);
  window->SetReplayPause([pause_ms] { QThread::msleep(static_cast<unsigned>(pause_ms->load())); });

  Press(window, kStepLast);
  const StepRecord record = RecordSteps(app_.Store);
  const ExactReplay replay = ReplayExact(record);
  // Cells[2][2] is the b entry of the first constraint row at step index 3, the same cell that
  // Cell(window, 2, 2) reads from the window.
  const auto cell = [&record](const ExactReplay* exact, NumberMode mode) {
    return QString::fromStdString(BuildStepTable(record, exact, 3, mode).Cells[2][2].Text);
  };
  const QString decimal = cell(nullptr, NumberMode::kDecimal);
  const QString fraction = cell(&replay, NumberMode::kFraction);
  ASSERT_NE(decimal, fraction) << "the cell should show the fractions arriving";
  QElapsedTimer click;
  click.start();
  In<QRadioButton>(window, kStepFractions)->click();  // four steps to replay
  // Far below the replay's 1.2 s, with room for a loaded machine.
  EXPECT_LT(click.elapsed(), 500);
  // Checked before and after the round trip, so that the loop is known to have been measured
  // during the replay.
  EXPECT_TRUE(window->Replaying());
  EXPECT_LT(BestRoundTripMs(), 100);
  EXPECT_TRUE(window->Replaying()) << "the replay ended before the loop was measured";
  EXPECT_EQ(Cell(window, 2, 2), decimal);  // meanwhile
  WaitForReplay(window);
  EXPECT_EQ(window->CurrentStep(), 3);
  EXPECT_EQ(Cell(window, 2, 2), fraction);

  // Refresh and close while the worker sleeps return at once.
  pause_ms->store(1500);
  window->Refresh();
  window->SetFractions(true);
  EXPECT_TRUE(window->Replaying());
  QElapsedTimer close;
  close.start();
  // Here a replay is still under way, so this Refresh has to drop it instead of waiting for its
  // end.
  window->Refresh();
  window->SetFractions(true);
  window->close();
  EXPECT_LT(close.elapsed(), 1000);
  // Closing ends the replay as far as the window is concerned, even if the worker is still in its
  // pause.
  EXPECT_FALSE(window->Replaying());
}

}  // namespace
}  // namespace tarnel::testing
