// The step window's "对偶单纯形法" for a linear program whose slack start is
// dual feasible (min 2x1 + 3x2 + 4x3, x1 + 2x2 + x3 >= 3,
// 2x1 - x2 + 3x3 >= 4): offered beside the simplex method's steps, in
// decimals or fractions, and not offered where the start is not.
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

#include "ObjectNames.h"
#include "main/MainWindowFixture.h"
#include "ui/steps/StepsWindow.h"

namespace tarnel::testing {
namespace {

SampleModel TextbookMin() {
  SampleModel m;
  ModelStore& s = m.Store;
  s.VarCount = 3;
  s.ConsCount = 2;
  s.OptType = Direction::kMin;
  AllocModel(s);
  s.CostVec = {2, 3, 4};
  s.RhsVec = {3, 4};
  s.ConsType = {Relation::kGreaterEqual, Relation::kGreaterEqual};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg, Sign::kNonNeg};
  s.CoefMatrix = {{1, 2}, {2, -1}, {1, 3}};
  s.Solution = {2.2, 0.4, 0};
  m.Outcome = {kUniqueOptimum, 5.6, true, true, false};
  return m;
}

class DualStepsWindowTest : public MainWindowTest {
 protected:
  StepsWindow* OpenSteps() {
    Trigger(kMenuSteps);
    return form_->findChild<StepsWindow*>(QString::fromLatin1(kStepsWindow));
  }
  template <typename T>
  static T* In(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static QString Cell(StepsWindow* window, int row, int column) {
    const QTableWidgetItem* item = In<QTableWidget>(window, kStepTable)->item(row, column);
    return item ? item->text() : QString();
  }
};

TEST_F(DualStepsWindowTest, OfferedBesideTheSimplexSteps) {
  MakeUntitledModel(TextbookMin());
  StepsWindow* window = OpenSteps();
  ASSERT_NE(window, nullptr);
  auto* dual = In<QRadioButton>(window, kStepMethodDual);
  auto* simplex = In<QRadioButton>(window, kStepMethodSimplex);
  EXPECT_TRUE(dual->isVisible());
  EXPECT_EQ(dual->text(), QStringLiteral("对偶单纯形法"));
  EXPECT_TRUE(simplex->isChecked());
  const int simplex_steps = In<QListWidget>(window, kStepList)->count();

  dual->click();
  auto* list = In<QListWidget>(window, kStepList);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("1. S2 出基，X1 进基"));
  EXPECT_EQ(list->item(2)->text(), QStringLiteral("3. 最优表"));
  EXPECT_TRUE(In<QLabel>(window, kStepSequenceNotes)
                  ->text()
                  .startsWith(QStringLiteral("对偶单纯形法：先选 b 最小（为负）的行出基")));
  // Rows: c_j, names, two rows, σ, the ratio row.
  ASSERT_EQ(In<QTableWidget>(window, kStepTable)->rowCount(), 6);
  EXPECT_EQ(Cell(window, 5, 0), QStringLiteral("比值 |σ_j / a_rj|"));
  EXPECT_EQ(Cell(window, 5, 5), QStringLiteral("1.33333333333333"));
  In<QRadioButton>(window, kStepFractions)->click();
  EXPECT_EQ(Cell(window, 5, 5), QStringLiteral("4/3"));
  window->ShowStep(2);
  EXPECT_EQ(Cell(window, 3, 2), QStringLiteral("11/5"));
  EXPECT_TRUE(In<QLabel>(window, kStepNotes)->text().contains(QStringLiteral("z = -28/5")));
  EXPECT_EQ(In<QTableWidget>(window, kStepTable)->rowCount(), 5);  // no ratio row at the end

  simplex->click();
  EXPECT_EQ(In<QListWidget>(window, kStepList)->count(), simplex_steps);
}

TEST_F(DualStepsWindowTest, NotOfferedWhereTheStartIsNotDualFeasible) {
  MakeUntitledModel(MaxSample());
  StepsWindow* window = OpenSteps();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(In<QRadioButton>(window, kStepMethodDual)->isVisible());
  // A Compute of the other model: the window follows the report.
  wizard_model_ = TextbookMin();
  Trigger(kMenuWizard);
  EXPECT_TRUE(In<QRadioButton>(window, kStepMethodDual)->isVisible());
}

}  // namespace
}  // namespace tarnel::testing
