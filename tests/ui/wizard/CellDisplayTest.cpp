// How the wizard's lists and grid show their cells: the lists' columns fit
// beside the vertical scroll bar, a current cell entered by a click starts
// with its text selected, and the grid clips long texts at the cell edge with
// the whole text in a tooltip.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>

#include "ObjectNames.h"
#include "WizardFixture.h"

namespace tarnel::testing {
namespace {

// Page 2 of a new model with 16 variables: more rows than the lists show, so
// both lists have a vertical scroll bar.
TEST_F(WizardTest, ListsWithScrollBarShowWholeKeysAndNoHorizontalBar) {
  Open();
  FillPage1(QStringLiteral("16"), QStringLiteral("3"));
  ASSERT_EQ(Wizard().CurrentPage(), 2);
  for (ValueListEditor* list : {VL1(), VL2()}) {
    SCOPED_TRACE(list->objectName().toStdString());
    ASSERT_EQ(list->RowCount(), 16);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_EQ(list->columnViewportPosition(0), 0) << "the key column starts at the left edge";
    EXPECT_LE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width());
    EXPECT_GE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width() - 2);
  }
  EXPECT_EQ(VL1()->columnWidth(0), 71);
  EXPECT_EQ(VL2()->columnWidth(0), 69);

  // Entering the last value cell does not scroll the keys out of sight.
  ClickCell(VL1(), VL1()->model()->index(15, 1));
  EXPECT_EQ(VL1()->columnViewportPosition(0), 0);
  EXPECT_EQ(VL1()->horizontalScrollBar()->value(), 0);
}

// Clicks where the user would: on whatever widget is at the cell's centre
// (the open editor when the cell is current and the control has the focus).
void ClickAsUser(CellEditView* view, const QModelIndex& index) {
  view->scrollTo(index);
  const QPoint centre = view->visualRect(index).center();
  QWidget* target = view->viewport()->childAt(centre);
  if (target == nullptr) target = view->viewport();
  QTest::mouseClick(target, Qt::LeftButton, Qt::KeyboardModifiers(),
                    target->mapFrom(view->viewport(), centre));
}

QString SelectedInFocus() {
  QWidget* focus = QApplication::focusWidget();
  if (auto* combo = qobject_cast<QComboBox*>(focus)) focus = combo->lineEdit();
  auto* editor = qobject_cast<QLineEdit*>(focus);
  return editor != nullptr ? editor->selectedText() : QStringLiteral("<no cell editor>");
}

// A click on the current cell, whose editor is already open or which is
// entered from another control, starts with the text selected: typing
// replaces it ("-1" then "5" gives "5", not "-15"). Once the user has typed
// there, a click places the caret as in any edit box.
TEST_F(WizardTest, ClickOnTheCurrentCellSelectsItsText) {
  PutModel(app_, {.OptType = 0,
                  .Costs = {-1, 2},
                  .Signs = {">=0", "无约束"},
                  .Rows = {{1, 1}},
                  .Relations = {"<="},
                  .Rhs = {-2.5}});
  Open();
  Press(kWizardNext);
  ASSERT_TRUE(HasFocusIn(VL1()));
  ClickAsUser(VL1(), VL1()->model()->index(0, 1));
  EXPECT_EQ(SelectedInFocus(), QStringLiteral("-1"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
  EXPECT_EQ(VL1()->Value(1), QStringLiteral("5"));
  ClickAsUser(VL1(), VL1()->model()->index(0, 1));
  EXPECT_EQ(SelectedInFocus(), QString()) << "after typing, a click places the caret";

  // The sign list's cells are editable drop-downs; the same holds there.
  ClickAsUser(VL2(), VL2()->model()->index(1, 1));
  ClickAsUser(VL2(), VL2()->model()->index(1, 1));
  EXPECT_EQ(SelectedInFocus(), QStringLiteral("无约束"));

  // Back into the cost list from another control, onto its current cell.
  ClickAsUser(VL1(), VL1()->model()->index(0, 1));
  EXPECT_EQ(SelectedInFocus(), QStringLiteral("5"));

  Press(kWizardNext);
  ASSERT_TRUE(HasFocusIn(SG()));
  ClickAsUser(SG(), SG()->model()->index(0, 3));  // the right-hand side of row 1
  ClickAsUser(SG(), SG()->model()->index(0, 3));
  EXPECT_EQ(SelectedInFocus(), QStringLiteral("-2.5"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
  EXPECT_EQ(SG()->Cell(4, 1), QStringLiteral("4"));
}

TEST_F(WizardTest, GridClipsLongNumbersAndShowsThemWholeInATooltip) {
  Open();
  FillPage1(QStringLiteral("2"), QStringLiteral("3"));
  Press(kWizardNext);
  ASSERT_EQ(Wizard().CurrentPage(), 3);
  const QString long_number = QStringLiteral("-123456.789012345");
  SG()->SetCell(1, 2, long_number);
  EXPECT_EQ(SG()->textElideMode(), Qt::ElideNone);
  const QAbstractItemModel* model = SG()->model();
  EXPECT_EQ(model->index(1, 0).data(Qt::ToolTipRole).toString(), long_number);
  EXPECT_EQ(model->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("0"));
}

}  // namespace
}  // namespace tarnel::testing
