// "分析 > 割平面法": enabled for pure-integer models, the cut view of the
// textbook example (its one cut in both forms, the tableaux in fractions and
// decimals, the pivot marked, the cut drawn for two variables), a model that
// needs two cuts, and a model the cuts refuse.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <vector>

#include "ObjectNames.h"
#include "main/MainWindowFixture.h"
#include "ui/cuts/CutWindow.h"

namespace tarnel::testing {
namespace {

SampleModel IntegerSample(std::vector<double> costs, std::vector<std::vector<double>> rows,
                          std::vector<double> rhs, VarKind kind = VarKind::kInteger) {
  SampleModel m;
  ModelStore& s = m.Store;
  s.VarCount = static_cast<int32_t>(costs.size());
  s.ConsCount = static_cast<int32_t>(rhs.size());
  AllocModel(s);
  s.CostVec = costs;
  s.RhsVec = rhs;
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    s.ConsType[i] = Relation::kLessEqual;
    for (int32_t j = 0; j < s.VarCount; ++j) s.CoefMatrix[j][i] = rows[i][j];
  }
  for (Sign& sign : s.VarSign) sign = Sign::kNonNeg;
  s.VarKinds.assign(costs.size(), kind);
  m.Outcome = {kNotSolved, 0.0, false, true, false};
  return m;
}

// max 5x1 + 8x2, x1 + x2 <= 6, 5x1 + 9x2 <= 45: relaxation 41.25, integer 40 at (0, 5).
SampleModel Textbook() { return IntegerSample({5, 8}, {{1, 1}, {5, 9}}, {6, 45}); }

class CutWindowTest : public MainWindowTest {
 protected:
  QAction* Item() const { return Find<QAction>(kMenuCuts); }

  void Compute(const SampleModel& model) {
    wizard_model_ = model;
    wizard_computes_ = true;
    Trigger(kMenuWizard);
  }

  // Opens the view and waits for its cuts.
  CutWindow* OpenCuts() {
    Item()->trigger();
    auto* window = form_->findChild<CutWindow*>(QString::fromLatin1(kCutWindow));
    EXPECT_NE(window, nullptr);
    if (window == nullptr) return nullptr;
    QSignalSpy finished(window, &CutWindow::Finished);
    EXPECT_TRUE(finished.wait(20000));
    return window;
  }

  template <typename T>
  static T* Part(CutWindow* window, const char* name) {
    T* part = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
  }

  // Saves the window for a look at it when TARNEL_CUT_SHOTS names a directory.
  static void Keep(CutWindow* window, const char* name) {
    const QString dir = qEnvironmentVariable("TARNEL_CUT_SHOTS");
    if (!dir.isEmpty()) window->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
  }
};

TEST_F(CutWindowTest, ItemFollowsAfterASeparatorAndWaitsForAPureIntegerModel) {
  auto* menu = Find<QMenu>(kMenuAnalysis);
  const QList<QAction*> actions = menu->actions();
  const qsizetype at = actions.indexOf(Item());
  ASSERT_GT(at, 0);
  EXPECT_TRUE(actions[at - 1]->isSeparator());
  EXPECT_EQ(Item()->text(), QStringLiteral("割平面法"));
  EXPECT_FALSE(Item()->isEnabled());
  Compute(MaxSample());  // continuous
  EXPECT_FALSE(Item()->isEnabled());
  Compute(Textbook());
  EXPECT_TRUE(Item()->isEnabled());
  SampleModel mixed = Textbook();
  mixed.Store.VarKinds[1] = VarKind::kContinuous;
  Compute(mixed);
  EXPECT_FALSE(Item()->isEnabled());
}

TEST_F(CutWindowTest, TextbookExampleOneCutInFractionsAndDecimals) {
  Compute(Textbook());
  CutWindow* window = OpenCuts();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Part<QLabel>(window, kCutSummary)->text(),
            QStringLiteral("得到整数最优解：X=(0, 5)，MaxZ=40（割平面 1 个）"));
  auto* steps = Part<QListWidget>(window, kCutSteps);
  ASSERT_EQ(steps->count(), 3);
  EXPECT_EQ(steps->item(0)->text(), QStringLiteral("线性松弛的最优表"));
  EXPECT_EQ(steps->item(1)->text(), QStringLiteral("割平面 1：加入后"));
  EXPECT_EQ(steps->item(2)->text(), QStringLiteral("割平面 1：第 1 次换基后"));
  EXPECT_EQ(steps->currentRow(), 2) << "the last tableau is shown first";
  EXPECT_TRUE(Part<QWidget>(window, kCutPicture)->isVisible());
  Keep(window, "cuts-textbook.png");

  window->SelectStep(1);
  const QStringList lines =
      Part<QPlainTextEdit>(window, kCutText)->toPlainText().split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("割平面 1：来自第 2 行（X2=15/4，小数部分 3/4）"));
  EXPECT_EQ(lines[1], QStringLiteral("单纯形表中：(3/4)S1 + (1/4)S2 >= 3/4"));
  EXPECT_EQ(lines[2], QStringLiteral("用原变量表示：2X1 + 3X2 <= 15"));
  EXPECT_EQ(lines[3], QStringLiteral("对偶单纯形法：第 3 行 S3 出基，S1 进基（比值 5/3）"));

  // C_B | X_B | b | X1 X2 S1 S2 S3, three rows and σ; the cut's row leaves.
  auto* table = Part<QTableWidget>(window, kCutTableau);
  ASSERT_EQ(table->columnCount(), 8);
  ASSERT_EQ(table->rowCount(), 4);
  EXPECT_EQ(table->horizontalHeaderItem(5)->text(), QStringLiteral("S1"));
  EXPECT_EQ(table->item(2, 1)->text(), QStringLiteral("S3"));
  EXPECT_EQ(table->item(2, 2)->text(), QStringLiteral("-3/4"));
  EXPECT_EQ(table->item(2, 5)->text(), QStringLiteral("-3/4"));
  EXPECT_EQ(table->item(3, 5)->text(), QStringLiteral("-5/4"));  // σ of S1
  const QColor pivot = table->item(2, 5)->background().color();
  EXPECT_NE(pivot, table->item(2, 6)->background().color()) << "the pivot is marked";

  Part<QComboBox>(window, kCutNumberMode)->setCurrentIndex(1);
  EXPECT_EQ(table->item(2, 2)->text(), QStringLiteral("-0.75"));
  EXPECT_EQ(table->item(3, 5)->text(), QStringLiteral("-1.25"));
}

// max x1 + 2x2, 8x1 + 2x2 <= 14, 9x1 + 6x2 <= 22: two cuts, 3x1 + 2x2 <= 7
// and x1 + x2 <= 3, lead to the integer optimum 6 at (0, 3). The picture
// shows the cuts made up to the selected step.
TEST_F(CutWindowTest, TwoCutsDrawnInTheLatticePicture) {
  Compute(IntegerSample({1, 2}, {{8, 2}, {9, 6}}, {14, 22}));
  CutWindow* window = OpenCuts();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Part<QLabel>(window, kCutSummary)->text(),
            QStringLiteral("得到整数最优解：X=(0, 3)，MaxZ=6（割平面 2 个）"));
  const std::vector<GraphCutLine>& lines = window->Picture().CutLines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Label, QStringLiteral("割1"));
  EXPECT_EQ(lines[0].A, 3);
  EXPECT_EQ(lines[0].B, 2);
  EXPECT_EQ(lines[0].C, 7);
  EXPECT_EQ(lines[1].A, 1);
  EXPECT_EQ(lines[1].B, 1);
  EXPECT_EQ(lines[1].C, 3);
  EXPECT_TRUE(window->Picture().ShowLattice);
  window->resize(1280, 640);
  QTest::qWait(50);
  Keep(window, "cuts-two-drawn.png");
  window->SelectStep(1);  // the first cut just appended
  EXPECT_EQ(window->Picture().CutLines.size(), 1u);
  window->SelectStep(0);  // the relaxation
  EXPECT_TRUE(window->Picture().CutLines.empty());
}

TEST_F(CutWindowTest, ModelTheCutsRefuseSaysWhy) {
  SampleModel fractional = Textbook();
  fractional.Store.RhsVec[0] = 6.5;
  Compute(fractional);
  CutWindow* window = OpenCuts();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Part<QLabel>(window, kCutSummary)->text(),
            QStringLiteral("割平面法要求约束条件的系数和右端项都是整数"));
  EXPECT_EQ(Part<QListWidget>(window, kCutSteps)->count(), 0);
}

}  // namespace
}  // namespace tarnel::testing
