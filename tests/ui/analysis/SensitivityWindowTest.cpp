// The sensitivity window driven through the main window: the menu item, the
// tables of the current model after Compute and Open, the explanation when
// there is no optimum, copying and exporting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "MainWindowFixture.h"
#include "ObjectNames.h"
#include "core/solver/Solve.h"
#include "core/text/NumberText.h"
#include "ui/analysis/SensitivityWindow.h"

namespace tarnel::testing {
namespace {

// Max x1 + x2 with x1 <= 1, x2 <= 1, x1 + x2 <= 2: a slack is basic at 0.
SampleModel DegenerateSample() {
  SampleModel m = MaxSample();
  ModelStore& s = m.Store;
  s.CostVec = {1, 1};
  s.RhsVec = {1, 1, 2};
  s.CoefMatrix = {{1, 0, 1}, {0, 1, 1}};
  s.Solution = {1, 1};
  m.Outcome = {kUniqueOptimum, 2.0, false, true, false};
  return m;
}

// Max x1 + x2 with x1 + x2 <= 2 and x1 + x2 >= 4.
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

class SensitivityWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ComputeBySolving();
  }

  void Compute(const SampleModel& model) {
    wizard_model_ = model;
    Trigger(kMenuWizard);
  }

  SensitivityWindow* Window() const { return form_->findChild<SensitivityWindow*>(); }

  QTableWidget* Table(const char* name) const {
    return Window()->findChild<QTableWidget*>(QString::fromLatin1(name));
  }

  static QStringList Row(const QTableWidget& table, int row) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) cells << table.item(row, c)->text();
    return cells;
  }

  static QStringList Header(const QTableWidget& table) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) {
      cells << table.horizontalHeaderItem(c)->text();
    }
    return cells;
  }

  QString Note() const {
    return Window()->findChild<QLabel*>(QString::fromLatin1(kSensitivityNote))->text();
  }
  bool NoteShown() const {
    return !Window()->findChild<QLabel*>(QString::fromLatin1(kSensitivityNote))->isHidden();
  }
  bool ExportEnabled() const {
    return Window()
        ->findChild<QPushButton*>(QString::fromLatin1(kSensitivityExportCsv))
        ->isEnabled();
  }

  void ExpectMaxSampleTables() const {
    const QTableWidget& vars = *Table(kSensitivityVariables);
    ASSERT_EQ(vars.rowCount(), 2);
    EXPECT_EQ(Header(vars),
              QStringList({"变量", "最优值", "检验数", "目标系数", "允许增加量", "允许减少量"}));
    EXPECT_EQ(Row(vars, 0), QStringList({"X1", "2", "0", "3", "4.5", "3"}));
    EXPECT_EQ(Row(vars, 1), QStringList({"X2", "6", "0", "5", "∞", "3"}));
    const QTableWidget& rows = *Table(kSensitivityConstraints);
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(Header(rows), QStringList({"约束", "左端值", "关系", "右端值", "松弛/剩余量",
                                         "影子价格", "允许增加量", "允许减少量"}));
    EXPECT_EQ(Row(rows, 0), QStringList({"1", "2", "<=", "4", "2", "0", "∞", "2"}));
    EXPECT_EQ(Row(rows, 1), QStringList({"2", "12", "<=", "12", "0", "1.5", "6", "6"}));
    EXPECT_EQ(Row(rows, 2), QStringList({"3", "18", "<=", "18", "0", "1", "6", "6"}));
  }
};

TEST_F(SensitivityWindowTest, MenuItemWithCtrlR) {
  auto* analysis = Find<QMenu>(kMenuAnalysis);
  auto* item = Find<QAction>(kMenuSensitivity);
  ASSERT_NE(item, nullptr);
  // The first item of the menu; the other analysis windows follow it.
  ASSERT_FALSE(analysis->actions().isEmpty());
  EXPECT_EQ(analysis->actions().first(), item);
  EXPECT_EQ(item->text(), QStringLiteral("灵敏度分析"));
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
  // No other item of the main window answers Ctrl+R.
  for (const QAction* other : form_->findChildren<QAction*>()) {
    if (other == item) continue;
    EXPECT_NE(other->shortcut(), item->shortcut()) << other->objectName().toStdString();
  }
}

TEST_F(SensitivityWindowTest, ShowsTheComputedModelAndStaysNonModal) {
  Compute(MaxSample());
  QTest::keyClick(form_.get(), Qt::Key_R, Qt::ControlModifier);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_FALSE(Window()->isModal());
  EXPECT_EQ(Window()->windowTitle(), QStringLiteral("灵敏度分析"));
  ExpectMaxSampleTables();
  EXPECT_FALSE(NoteShown());
  EXPECT_TRUE(ExportEnabled());
  EXPECT_TRUE(dialogs_.Calls.empty());
}

TEST_F(SensitivityWindowTest, FollowsEveryNewModelAndOutcome) {
  Compute(MaxSample());
  Trigger(kMenuSensitivity);
  ExpectMaxSampleTables();

  // Another Compute: the other model's figures, never the old ones.
  Compute(MinSample());
  ASSERT_EQ(Table(kSensitivityVariables)->rowCount(), 3);
  EXPECT_EQ(Row(*Table(kSensitivityVariables), 1),
            QStringList({"X2", "0", "2.5", "2", "∞", "2.5"}));
  EXPECT_EQ(Row(*Table(kSensitivityConstraints), 1),
            QStringList({"2", "1.5", "=", "1.5", "0", "-0.5", "∞", "∞"}));

  // Open a model without an optimum: no figures, and why.
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);
  OpenThroughMenu(WriteSample(QStringLiteral("infeasible.lpd"), InfeasibleSample()));
  EXPECT_EQ(Table(kSensitivityVariables)->rowCount(), 0);
  EXPECT_EQ(Table(kSensitivityConstraints)->rowCount(), 0);
  EXPECT_TRUE(NoteShown());
  EXPECT_EQ(Note(), QStringLiteral("此优化问题无可行解，无法进行灵敏度分析。"));
  EXPECT_FALSE(ExportEnabled());

  // Open a solved model: the window solves it again for its basis.
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);
  OpenThroughMenu(WriteSample(QStringLiteral("max.lpd"), MaxSample()));
  ExpectMaxSampleTables();
  EXPECT_FALSE(NoteShown());
}

TEST_F(SensitivityWindowTest, HiddenWindowForgetsAndReopensOnTheCurrentModel) {
  Compute(MaxSample());
  Trigger(kMenuSensitivity);
  Window()->close();
  Compute(MinSample());
  EXPECT_EQ(Table(kSensitivityVariables)->rowCount(), 0);  // nothing of the old model kept
  Trigger(kMenuSensitivity);
  EXPECT_EQ(Table(kSensitivityVariables)->rowCount(), 3);
  EXPECT_EQ(Row(*Table(kSensitivityVariables), 0), QStringList({"X1", "4", "0", "-1", "0.5", "∞"}));
}

TEST_F(SensitivityWindowTest, NoModelYetIsExplained) {
  Trigger(kMenuSensitivity);
  EXPECT_EQ(Note(), QStringLiteral("尚未建立模型，无法进行灵敏度分析。"));
  EXPECT_EQ(Table(kSensitivityVariables)->rowCount(), 0);
  EXPECT_FALSE(ExportEnabled());
}

// An imported model, or a file that holds no outcome, has not been solved:
// the window asks for a Compute rather than saying there is no optimum.
TEST_F(SensitivityWindowTest, ModelNotYetSolvedAsksForACompute) {
  const QString expected =
      QStringLiteral("此模型尚未求解，无法进行灵敏度分析。请先在编辑向导中按“计算”。");
  dialogs_.ImportAnswers.push_back(
      WriteBytes(QStringLiteral("m.lp"), "max\n obj: x + y\nst\n c: x + y <= 2\nend\n"));
  Trigger(kMenuImport);
  Trigger(kMenuSensitivity);
  EXPECT_EQ(Note(), expected);
  EXPECT_EQ(Table(kSensitivityVariables)->rowCount(), 0);

  SampleModel unsolved = MaxSample();
  unsolved.Outcome = {kNotSolved, 0.0, false, true, false};
  unsolved.Store.Solution = {0, 0};
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);
  OpenThroughMenu(WriteSample(QStringLiteral("unsolved.lpd"), unsolved));
  EXPECT_EQ(Note(), expected);

  // Compute solves it: the figures.
  Compute(MaxSample());
  ExpectMaxSampleTables();
}

// A model with integer variables has no ranges: the window says so, also
// after the integer optimum has been computed (its outcome is the integer
// search's, never "not yet solved").
TEST_F(SensitivityWindowTest, IntegerModelIsRefusedInWords) {
  dialogs_.ImportAnswers.push_back(
      WriteBytes(QStringLiteral("ip.lp"),
                 "max\n obj: 5 x1 + 8 x2\nst\n c1: x1 + x2 <= 6\n c2: 5 x1 + 9 x2 <= 45\n"
                 "general\n x1 x2\nend\n"));
  Trigger(kMenuImport);
  Trigger(kMenuSensitivity);
  EXPECT_EQ(Note(), QStringLiteral("整数模型不做灵敏度分析：灵敏度分析只适用于线性规划。"));
  EXPECT_EQ(Table(kSensitivityVariables)->rowCount(), 0);
  EXPECT_FALSE(ExportEnabled());
}

// A figure shown with the report's 15 digits carries its full value in a
// tooltip; the window widens so that the columns of 15-digit figures show.
TEST_F(SensitivityWindowTest, FullValuesInTooltipsAndColumnsInView) {
  SampleModel thirds = MaxSample();
  ModelStore& s = thirds.Store;
  s.CostVec = {1.0 / 3, 2.0 / 7};
  s.RhsVec = {10.0 / 3, 12.0 / 7, 5};
  Compute(thirds);
  Trigger(kMenuSensitivity);
  QTableWidget& vars = *Table(kSensitivityVariables);
  ASSERT_EQ(vars.rowCount(), 2);
  const QTableWidgetItem* cost = vars.item(0, 3);
  EXPECT_EQ(cost->text(), QStringLiteral("0.333333333333333"));
  EXPECT_EQ(cost->toolTip(), QStringLiteral("0.3333333333333333"));
  EXPECT_TRUE(vars.item(0, 2)->toolTip().isEmpty()) << "a figure shown whole needs none";
  for (int r = 0; r < vars.rowCount(); ++r) {
    for (int c = 1; c < vars.columnCount(); ++c) {
      const QTableWidgetItem* item = vars.item(r, c);
      if (item->toolTip().isEmpty()) continue;
      EXPECT_EQ(NumberToText(item->toolTip().toDouble(), app_.Format), item->text().toStdString())
          << "the tooltip is the same value";
    }
  }
  QCoreApplication::processEvents();
  EXPECT_GE(vars.viewport()->width(), vars.horizontalHeader()->length());
}

TEST_F(SensitivityWindowTest, DegenerateOptimumIsTold) {
  Compute(DegenerateSample());
  Trigger(kMenuSensitivity);
  EXPECT_TRUE(NoteShown());
  EXPECT_EQ(Note(), QStringLiteral("最优解退化：影子价格和变化范围取决于当前最优基"));
  EXPECT_EQ(Table(kSensitivityVariables)->rowCount(), 2);
}

TEST_F(SensitivityWindowTest, CtrlCCopiesTheSelectionAsTabSeparatedText) {
  Compute(MaxSample());
  Trigger(kMenuSensitivity);
  QTableWidget* rows = Table(kSensitivityConstraints);
  Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
  rows->setFocus();
  rows->setRangeSelected(QTableWidgetSelectionRange(1, 3, 2, 5), true);
  QTest::keyClick(rows, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12\t0\t1.5\n18\t0\t1\n"));
  // A selection with holes copies its bounding box with empty cells.
  rows->clearSelection();
  rows->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
  rows->setRangeSelected(QTableWidgetSelectionRange(2, 1, 2, 1), true);
  EXPECT_EQ(SensitivityWindow::SelectionText(*rows), QStringLiteral("1\t\n\t\n\t18\n"));
}

TEST_F(SensitivityWindowTest, ExportWritesTheCsvOfTheCommandLine) {
  Compute(MaxSample());
  Trigger(kMenuSensitivity);
  const QString path = PathIn(QStringLiteral("ranges.csv"));
  dialogs_.CsvSaveAnswers.push_back(path);
  QTest::mouseClick(Window()->findChild<QPushButton*>(QString::fromLatin1(kSensitivityExportCsv)),
                    Qt::LeftButton);
  EXPECT_EQ(ReadBytes(path),
            QByteArray("variable,value,reduced_cost,objective_coefficient,allowable_increase,"
                       "allowable_decrease\n"
                       "X1,2,0,3,4.5,3\n"
                       "X2,6,0,5,inf,3\n"
                       "\n"
                       "constraint,activity,relation,rhs,slack,shadow_price,allowable_increase,"
                       "allowable_decrease\n"
                       "1,2,<=,4,2,0,inf,2\n"
                       "2,12,<=,12,0,1.5,6,6\n"
                       "3,18,<=,18,0,1,6,6\n"));
  ASSERT_EQ(dialogs_.CallsOf(DialogKind::kSaveCsv).size(), 1u);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kSaveCsv)[0].Owner, Window());

  // A cancelled dialog writes nothing; a failed write says so.
  dialogs_.CsvSaveAnswers.push_back(std::nullopt);
  Window()->ExportCsv();
  dialogs_.CsvSaveAnswers.push_back(PathIn(QStringLiteral("no-such-dir/ranges.csv")));
  Window()->ExportCsv();
  ASSERT_EQ(dialogs_.CallsOf(DialogKind::kPrompt).size(), 1u);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kPrompt)[0].Text, QStringLiteral("文件保存失败"));
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

}  // namespace
}  // namespace tarnel::testing
