// Blocks in the wizard's tables as a user handles them: a spreadsheet block
// pasted into page 3 (clipped to the grid, checked by the unchanged page
// checks), a block selected with Shift+arrows or the mouse, copied and
// cleared, and pasted values on page 2.
#include <QClipboard>
#include <QGuiApplication>

#include "ObjectNames.h"
#include "WizardFixture.h"

namespace tarnel::testing {
namespace {

class ClipboardTest : public WizardTest {
 protected:
  // A new model of n variables and m constraints, on page 3.
  void OpenOnPage3(const QString& n, const QString& m) {
    Open();
    FillPage1(n, m);
    Press(kWizardNext);
    ASSERT_TRUE(SG()->isVisible());
  }

  static void KeyToFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
  }

  static void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    KeyToFocus(Qt::Key_V, Qt::ControlModifier);
  }

  QStringList Row(int row, int first, int last) {
    QStringList texts;
    for (int c = first; c <= last; ++c) texts << SG()->Cell(c, row);
    return texts;
  }
};

TEST_F(ClipboardTest, SpreadsheetBlockFillsPage3AndIsClippedToTheGrid) {
  OpenOnPage3("2", "2");
  ClickCell(SG(), SG()->model()->index(0, 0));
  // Two rows of coefficients, relation and right-hand side as a spreadsheet
  // copies them, with one column and one row too many.
  Paste("3\t-1.5\t<=\t4\t99\r\n1e2\t0\t>=\t2\t99\r\n7\t7\t=\t7\t99\r\n");
  EXPECT_EQ(Row(1, 1, 4), QStringList({"3", "-1.5", "<=", "4"}));
  EXPECT_EQ(Row(2, 1, 4), QStringList({"1e2", "0", ">=", "2"}));
  EXPECT_EQ(SG()->model()->rowCount(), 2) << "nothing is added to the grid";
  EXPECT_EQ(SG()->CurrentCol(), 1);
  EXPECT_EQ(SG()->CurrentRow(), 1);
  EXPECT_EQ(SG()->selectionModel()->selectedIndexes().size(), 8) << "the pasted cells are selected";

  Press(kWizardCompute);
  EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
  const ModelStore& s = app_.Store;
  ASSERT_EQ(s.ConsCount, 2);
  EXPECT_EQ(s.CoefMatrix[1][0], -1.5);
  EXPECT_EQ(s.CoefMatrix[0][1], 100.0);
  EXPECT_EQ(s.ConsType, (std::vector<Relation>{Relation::kLessEqual, Relation::kGreaterEqual}));
  EXPECT_EQ(s.RhsVec, (std::vector<double>{4.0, 2.0}));
}

TEST_F(ClipboardTest, PastedTextsMeetThePageChecks) {
  OpenOnPage3("2", "2");
  ClickCell(SG(), SG()->model()->index(0, 0));
  // Commas separate cells too; " 7" is a number as typed, "x" is no number
  // and "=<" no relation.
  Paste(" 7,x,=<,1\n");
  EXPECT_EQ(Row(1, 1, 4), QStringList({" 7", "x", "=<", "1"}));
  Press(kWizardCompute);
  EXPECT_EQ(Prompts(), QStringList({"请输入一个实数"}));
  EXPECT_EQ(SG()->CurrentCol(), 2) << "the bad number's cell is selected";
  EXPECT_EQ(SG()->CurrentRow(), 1);
  TypeCell(2, 1, "2");
  Press(kWizardCompute);
  EXPECT_EQ(Prompts().size(), 2);
  EXPECT_EQ(Prompts().back(), QStringLiteral("请填入\"<=\"、\"=\"或\">=\"中的一个"));
  EXPECT_EQ(SG()->CurrentCol(), 3);
  EXPECT_FALSE(app_.Flags.WizardAccepted);
}

TEST_F(ClipboardTest, ShiftArrowsSelectABlockThatCtrlCCopiesAndDeleteClears) {
  OpenOnPage3("3", "3");
  TypeCell(1, 1, "1");
  TypeCell(2, 1, "2");
  TypeCell(1, 2, "3");
  TypeCell(2, 2, "4.5");
  ClickCell(SG(), SG()->model()->index(0, 0));
  KeyToFocus(Qt::Key_Right, Qt::ShiftModifier);
  KeyToFocus(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(SG()->selectionModel()->selectedIndexes().size(), 4);
  QGuiApplication::clipboard()->clear();
  KeyToFocus(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2\n3\t4.5\n"));

  KeyToFocus(Qt::Key_Delete);
  EXPECT_EQ(Row(1, 1, 3), QStringList({"", "", "0"}));
  EXPECT_EQ(Row(2, 1, 3), QStringList({"", "", "0"}));
  EXPECT_EQ(SG()->Cell(1, 3), QStringLiteral("0")) << "cells outside the block stay";
}

TEST_F(ClipboardTest, MouseDragSelectsABlock) {
  OpenOnPage3("3", "3");
  QWidget* viewport = SG()->viewport();
  const QPoint from = SG()->visualRect(SG()->model()->index(0, 1)).center();
  const QPoint to = SG()->visualRect(SG()->model()->index(2, 2)).center();
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_EQ(SG()->selectionModel()->selectedIndexes().size(), 6);
  QGuiApplication::clipboard()->clear();
  KeyToFocus(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0\t0\n0\t0\n0\t0\n"));
}

TEST_F(ClipboardTest, OneCellOnOneLineIsPastedByTheCellEditor) {
  OpenOnPage3("2", "1");
  TypeCell(1, 1, "12");
  // The editor's own paste: into the text at the caret, here after "12".
  QWidget* editor = QApplication::focusWidget();
  QTest::keyClick(editor, Qt::Key_End);
  Paste("34");
  EXPECT_EQ(SG()->Cell(1, 1), QStringLiteral("1234"));
  // The same text with a line break, as a spreadsheet copies one cell,
  // replaces the cell.
  Paste("5\n");
  EXPECT_EQ(SG()->Cell(1, 1), QStringLiteral("5"));
}

TEST_F(ClipboardTest, Page2ListsTakePastedValues) {
  Open();
  FillPage1("3", "1");
  ClickCell(VL1(), VL1()->model()->index(0, 1));
  Paste("4\r\n-2.5\r\n1e3\r\n8\r\n");
  EXPECT_EQ(VL1()->Value(1), QStringLiteral("4"));
  EXPECT_EQ(VL1()->Value(2), QStringLiteral("-2.5"));
  EXPECT_EQ(VL1()->Value(3), QStringLiteral("1e3"));
  EXPECT_EQ(VL1()->RowCount(), 3) << "no row is added";
  EXPECT_EQ(VL1()->Key(1), QStringLiteral("C1")) << "keys are never written";

  // A pasted sign is checked as a typed one: anything but the two becomes ">=0".
  ClickCell(VL2(), VL2()->model()->index(1, 1));
  Paste("无约束\nabc\n");
  EXPECT_EQ(VL2()->Value(1), QStringLiteral(">=0"));
  EXPECT_EQ(VL2()->Value(2), QStringLiteral("无约束"));
  EXPECT_EQ(VL2()->Value(3), QStringLiteral(">=0"));

  ClickCell(VL1(), VL1()->model()->index(0, 1));
  KeyToFocus(Qt::Key_Down, Qt::ShiftModifier);
  QGuiApplication::clipboard()->clear();
  KeyToFocus(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("4\n-2.5\n"));
  Press(kWizardNext);
  EXPECT_EQ(Prompts(), QStringList());
  EXPECT_TRUE(SG()->isVisible());
}

}  // namespace
}  // namespace tarnel::testing
