// Page 2's type list: a type per variable ("连续", "整数", "0-1") beside the
// signs, handled like the other lists (pick list, typing, paste, Ctrl+C),
// kept or defaulted with the signs, committed as the store's kinds, and the
// integer model it makes solved by Compute.
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>

#include "ModalWatch.h"
#include "ObjectNames.h"
#include "WizardFixture.h"
#include "core/solver/SolverState.h"

namespace tarnel::testing {
namespace {

class TypeListTest : public WizardTest {
 protected:
  ValueListEditor* VL3() { return Find<ValueListEditor>(kTypeList); }

  void TypeKind(int row, const QString& text) {
    ClickCell(VL3(), VL3()->model()->index(row - 1, 1));
    TypeIntoFocus(text);
  }

  static void KeyToFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
  }

  // The textbook example on pages 2 and 3 of a new model:
  // max 5x1 + 8x2, x1 + x2 <= 6, 5x1 + 9x2 <= 45.
  void FillTextbookCosts() {
    TypeCost(1, QStringLiteral("5"));
    TypeCost(2, QStringLiteral("8"));
  }
  void FillTextbookRows() {
    TypeCell(1, 1, QStringLiteral("1"));
    TypeCell(2, 1, QStringLiteral("1"));
    TypeCell(4, 1, QStringLiteral("6"));
    TypeCell(1, 2, QStringLiteral("5"));
    TypeCell(2, 2, QStringLiteral("9"));
    TypeCell(4, 2, QStringLiteral("45"));
  }
};

// The type box stands right of the sign box while page 2 shows; the window
// lends it the width and takes it back, and every other control keeps its
// place and size.
TEST_F(TypeListTest, Page2ShowsTheTypesBesideTheSignsAndTheOtherPagesStayAsDesigned) {
  Open();
  const QSize page1 = Wizard().size();
  FillPage1(QStringLiteral("3"), QStringLiteral("2"));
  auto* types = Find<QGroupBox>(kPageTypes);
  EXPECT_TRUE(types->isVisible());
  EXPECT_EQ(types->title(), QStringLiteral("变量类型"));
  EXPECT_EQ(Wizard().size(), page1 + QSize(TForm2::kTypePanelWidth, 0));
  EXPECT_EQ(Wizard().minimumSize(), Wizard().size());
  EXPECT_EQ(Find<QWidget>(kPageSigns)->geometry(), QRect(238, 100, 190, 251));
  EXPECT_EQ(VL2()->geometry(), QRect(10, 18, 171, 223));
  EXPECT_EQ(VL1()->geometry(), QRect(10, 18, 171, 223));
  EXPECT_EQ(types->geometry(), QRect(444, 100, TForm2::kTypeBoxWidth, 251));
  EXPECT_LE(types->geometry().right(), Wizard().width());
  ASSERT_EQ(VL3()->RowCount(), 3);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(VL3()->Key(k), QStringLiteral("x%1").arg(k));
    EXPECT_EQ(VL3()->Value(k), QStringLiteral("连续"));
  }
  Press(kWizardNext);
  EXPECT_FALSE(types->isVisible());
  EXPECT_EQ(Wizard().size(), page1);
  EXPECT_EQ(SG()->geometry(), QRect(9, 16, 415, 219));
  Press(kWizardBack);
  EXPECT_EQ(Wizard().size(), page1 + QSize(TForm2::kTypePanelWidth, 0));
  Press(kWizardBack);
  EXPECT_EQ(Wizard().size(), page1);
  Wizard().close();
  Open();
  EXPECT_EQ(Wizard().size(), page1) << "the lent width is not remembered";
}

TEST_F(TypeListTest, PickListTypingPasteAndCopy) {
  Open();
  FillPage1(QStringLiteral("4"), QStringLiteral("1"));
  ClickCell(VL3(), VL3()->model()->index(0, 1));
  auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("连续"));
  EXPECT_EQ(combo->itemText(1), QStringLiteral("整数"));
  EXPECT_EQ(combo->itemText(2), QStringLiteral("0-1"));
  combo->setCurrentIndex(2);
  emit combo->activated(2);  // picking "0-1" from the drop-down
  EXPECT_EQ(VL3()->Value(1), QStringLiteral("0-1"));

  // Typed: Down moves to the next row, an unknown type becomes "连续".
  KeyToFocus(Qt::Key_Down);
  TypeIntoFocus(QStringLiteral("整数"));
  KeyToFocus(Qt::Key_Down);
  TypeIntoFocus(QStringLiteral("int"));
  KeyToFocus(Qt::Key_Down);
  EXPECT_EQ(VL3()->Value(2), QStringLiteral("整数"));
  EXPECT_EQ(VL3()->Value(3), QStringLiteral("连续"));
  TypeIntoFocus(QStringLiteral("0-1"));  // key presses only
  KeyToFocus(Qt::Key_Up);
  EXPECT_EQ(VL3()->Value(4), QStringLiteral("0-1"));

  // Pasted values are checked as typed ones; no row is added.
  ClickCell(VL3(), VL3()->model()->index(1, 1));
  QGuiApplication::clipboard()->setText(QStringLiteral("0-1\r\nabc\r\n整数\r\n整数\r\n"));
  KeyToFocus(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(VL3()->Value(2), QStringLiteral("0-1"));
  EXPECT_EQ(VL3()->Value(3), QStringLiteral("连续"));
  EXPECT_EQ(VL3()->Value(4), QStringLiteral("整数"));
  EXPECT_EQ(VL3()->RowCount(), 4);

  ClickCell(VL3(), VL3()->model()->index(0, 1));
  KeyToFocus(Qt::Key_Down, Qt::ShiftModifier);
  QGuiApplication::clipboard()->clear();
  KeyToFocus(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0-1\n0-1\n"));
  Press(kWizardNext);
  EXPECT_TRUE(Prompts().isEmpty()) << "types never give a message";
}

// The types follow the signs: kept while the count stays, defaulted when it
// changes; Compute stores them, and a type change alone marks the model
// changed.
TEST_F(TypeListTest, CountChangeDefaultsTheTypesAndATypeChangeIsAChange) {
  PutModel(app_, SmallModel());
  app_.Store.VarKinds = {VarKind::kContinuous, VarKind::kBinary};
  Open();
  Press(kWizardNext);
  EXPECT_EQ(VL3()->Value(2), QStringLiteral("0-1"));
  TypeKind(1, QStringLiteral("整数"));
  Press(kWizardNext);
  Press(kWizardCompute);
  EXPECT_TRUE(app_.Flags.ModelChanged);
  EXPECT_EQ(app_.Store.VarKinds, (std::vector<VarKind>{VarKind::kInteger, VarKind::kBinary}));

  // Back to all continuous: no kinds at all, as a linear program stores them.
  app_.Flags.ModelChanged = false;
  Open();
  Press(kWizardNext);
  TypeKind(1, QStringLiteral("连续"));
  TypeKind(2, QStringLiteral("连续"));
  Press(kWizardNext);
  Press(kWizardCompute);
  EXPECT_TRUE(app_.Flags.ModelChanged);
  EXPECT_TRUE(app_.Store.VarKinds.empty());
  EXPECT_NE(app_.Solver.SolveState, kNotSolved) << "solved as a linear program";

  // n lowered and set back: the lists are refilled with the defaults.
  app_.Store.VarKinds = {VarKind::kInteger, VarKind::kInteger};
  Open();
  TypeEdit(Edit1(), QStringLiteral("1"));
  Press(kWizardNext);
  EXPECT_EQ(VL3()->RowCount(), 1);
  EXPECT_EQ(VL3()->Value(1), QStringLiteral("连续"));
  Press(kWizardBack);
  TypeEdit(Edit1(), QStringLiteral("2"));
  Press(kWizardNext);
  EXPECT_EQ(VL3()->RowCount(), 2);
  EXPECT_EQ(VL2()->Value(2), QStringLiteral(">=0"));
  EXPECT_EQ(VL3()->Value(2), QStringLiteral("连续"));
}

// The textbook example typed in: integer types give the integer optimum 40
// at (0, 5) (the relaxation's 41.25 at (2.25, 3.75) is not integral).
TEST_F(TypeListTest, ComputeSolvesTheTextbookIntegerExample) {
  Open();
  FillPage1(QStringLiteral("2"), QStringLiteral("2"));
  FillTextbookCosts();
  TypeKind(1, QStringLiteral("整数"));
  // One cell as a spreadsheet copies it replaces the cell.
  ClickCell(VL3(), VL3()->model()->index(1, 1));
  QGuiApplication::clipboard()->setText(QStringLiteral("整数\n"));
  KeyToFocus(Qt::Key_V, Qt::ControlModifier);
  Press(kWizardNext);
  FillTextbookRows();
  Press(kWizardCompute);
  EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_EQ(app_.Store.VarKinds, (std::vector<VarKind>{VarKind::kInteger, VarKind::kInteger}));
  EXPECT_EQ(app_.Store.Integer.Status, IntegerStatus::kUniqueOptimum);
  EXPECT_EQ(app_.Store.Integer.ObjValue, 40.0);
  EXPECT_EQ(app_.Store.Integer.RelaxValue, 41.25);
  EXPECT_EQ(app_.Store.Solution, (std::vector<double>{0, 5}));
}

// A search too long to wait for: the progress dialog counts nodes, shows the
// best integer value and the proved bound, and its Cancel stops the search
// with the "stopped" outcome, kept.
TEST_F(TypeListTest, LongIntegerSearchShowsNodesBestValueAndBoundAndCancels) {
  // max sum x_j with 2 x_1 + ... + 2 x_n = n (n odd): no integer point, and
  // every node's relaxation is feasible, so the search runs very long.
  constexpr int n = 25;
  StoredModel model;
  model.Rows.emplace_back();
  for (int j = 0; j < n; ++j) {
    model.Costs.push_back(1);
    model.Signs.emplace_back(">=0");
    model.Rows[0].push_back(2);
  }
  model.Relations = {"="};
  model.Rhs = {n};
  PutModel(app_, model);
  app_.Store.VarKinds.assign(n, VarKind::kInteger);
  Open();
  Press(kWizardNext);
  Press(kWizardNext);

  QString count, objective, bound;
  ModalWatch watch(
      [&](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), QString::fromLatin1(kSolveProgress));
        QTest::qWait(300);  // a few refreshes
        count = modal->findChild<QLabel*>(QString::fromLatin1(kProgressCount))->text();
        objective = modal->findChild<QLabel*>(QString::fromLatin1(kProgressObjective))->text();
        bound = modal->findChild<QLabel*>(QString::fromLatin1(kProgressBound))->text();
        QTest::mouseClick(modal->findChild<QPushButton*>(QString::fromLatin1(kProgressCancel)),
                          Qt::LeftButton);
      },
      60000);
  Press(kWizardCompute);
  ASSERT_TRUE(watch.Acted()) << "the progress dialog did not appear";
  EXPECT_TRUE(count.startsWith(QStringLiteral("已求解节点："))) << count.toStdString();
  EXPECT_EQ(objective, QStringLiteral("目前最好的整数解：尚未找到"));
  // The relaxation's optimum 12.5, floored: every integer point's objective is whole.
  EXPECT_EQ(bound, QStringLiteral("已证明的界：MaxZ<=12"));
  EXPECT_EQ(app_.Store.Integer.Status, IntegerStatus::kStopped);
  EXPECT_EQ(app_.Store.Integer.Stop, StopReason::kCancelled);
  EXPECT_TRUE(app_.Flags.WizardAccepted);
}

}  // namespace
}  // namespace tarnel::testing
