// The grid controls on their own: where texts are kept, when typed text is
// stored, the design row of the key/value list, its pick list and validation.
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "WizardFixture.h"

namespace tarnel::testing {
namespace {

// Counts passed to SetCounts include header column 0 and header row 0, while the model holds only
// the body. Cell (column, row) is therefore model index (row - 1, column - 1), with the two
// arguments also swapped.
TEST(StringGridTest, KeepsTextsByCellWhateverTheCounts) {
  StringGrid grid;
  ASSERT_EQ(grid.ColCount(), 5);
  // Column 7 and row 9 lie outside the starting 5 by 5 counts, so this text has to be kept for a
  // cell that the model does not have yet.
  grid.SetCell(7, 9, QStringLiteral("written early"));
  grid.SetCell(2, 0, QStringLiteral("x2"));
  grid.SetCell(0, 3, QStringLiteral("约束3"));
  EXPECT_EQ(grid.Cell(7, 9), QStringLiteral("written early"));
  EXPECT_EQ(grid.Cell(8, 9), QString()) << "a cell never written is empty";
  EXPECT_EQ(grid.model()->rowCount(), 4);

  grid.SetCounts(10, 12);
  // Cell (7, 9) is model row 8, column 6. It appears now that 10 columns and 12 rows cover it.
  EXPECT_EQ(grid.model()->index(8, 6).data().toString(), QStringLiteral("written early"));
  // Texts in row 0 serve as column headers and texts in column 0 as row headers, so cell (2, 0) is
  // horizontal section 1 and cell (0, 3) is vertical section 2.
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("x2"));
  EXPECT_EQ(grid.model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("约束3"));

  grid.SetCounts(3, 3);
  EXPECT_EQ(grid.model()->columnCount(), 2);
  EXPECT_EQ(grid.Cell(7, 9), QStringLiteral("written early"))
      << "lowering the counts drops nothing";
  // These are the smallest counts that reach cell (7, 9) again: columns 0 to 7 and rows 0 to 9.
  grid.SetCounts(8, 10);
  EXPECT_EQ(grid.model()->index(8, 6).data().toString(), QStringLiteral("written early"));
}

TEST(StringGridTest, BulkWritesShowAfterEndUpdate) {
  StringGrid grid;
  grid.SetCounts(4, 4);
  // The model is read only after EndUpdate; what it shows between the two calls is not pinned
  // here.
  grid.BeginUpdate();
  for (int c = 1; c <= 3; ++c) {
    for (int r = 1; r <= 3; ++r) grid.SetCellUtf8(c, r, "0");
  }
  grid.EndUpdate();
  EXPECT_EQ(grid.model()->index(2, 2).data().toString(), QStringLiteral("0"));
  EXPECT_EQ(grid.CellUtf8(3, 3), "0");
}

TEST(StringGridTest, TypedTextIsStoredWhileTheEditorIsOpen) {
  QWidget window;
  auto* grid = new StringGrid(&window);
  grid->setGeometry(0, 0, 400, 200);
  grid->SetCounts(5, 4);
  window.resize(420, 220);
  window.show();
  // Typing goes to the application's focus widget, which exists only while a window of this
  // program is active, so exposure alone would not be enough.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ClickCell(grid, grid->model()->index(1, 2));
  EXPECT_EQ(grid->CurrentCol(), 3);
  EXPECT_EQ(grid->CurrentRow(), 2);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
  ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget())) << "the editor is still open";
  // No Return or change of cell comes before this check: each keystroke must reach the grid by
  // itself, so that a reader of Cell never gets a stale text.
  EXPECT_EQ(grid->Cell(3, 2), QStringLiteral("12"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(grid->Cell(3, 2), QStringLiteral("1"));
  // The caret stays where the user types: the model's echo does not reset it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-"));
  EXPECT_EQ(grid->Cell(3, 2), QStringLiteral("-1"));
}

TEST(StringGridTest, SelectingOneCellMakesItCurrent) {
  QWidget window;
  auto* grid = new StringGrid(&window);
  grid->setGeometry(0, 0, 400, 200);
  grid->SetCounts(30, 40);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The 400 by 200 grid cannot show 30 columns and 40 rows at once, so this cell is reached only
  // by scrolling.
  grid->SelectCell(25, 33);
  EXPECT_EQ(grid->CurrentCol(), 25);
  EXPECT_EQ(grid->CurrentRow(), 33);
  const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.first(), grid->model()->index(32, 24));
  EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(selected.first())))
      << "scrolled into view";
  // Lowering the counts keeps the current cell inside them.
  grid->SetCounts(10, 5);
  // Ten columns end at index 9 and five rows at index 4, so the current cell (25, 33) is pulled
  // back to (9, 4).
  EXPECT_EQ(grid->CurrentCol(), 9);
  EXPECT_EQ(grid->CurrentRow(), 4);
}

// A new list already holds one blank row. The first append fills it instead of adding another, so
// two appends give two rows, not three.
TEST(ValueListEditorTest, FirstAppendTakesOverTheDesignRow) {
  ValueListEditor list;
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.Key(1), QString());
  EXPECT_EQ(list.Value(1), QString());
  list.AppendRow(QStringLiteral("C1"), QStringLiteral("1"));
  list.AppendRow(QStringLiteral("C2"), QStringLiteral("a=b"));
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.Key(1), QStringLiteral("C1"));
  EXPECT_EQ(list.Value(2), QStringLiteral("a=b")) << "the value is everything after the first =";
  EXPECT_EQ(list.Key(3), QString()) << "a row beyond the last line has no key";
  EXPECT_EQ(list.Value(3), QString());
  EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Key"));
  EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
  // Only the value column can be edited; keys change through code alone.
  EXPECT_FALSE(list.model()->flags(list.model()->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(list.model()->flags(list.model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST(ValueListEditorTest, ClearingLeavesNoRowAndAppendsCountExactly) {
  ValueListEditor list;
  list.AppendRow(QStringLiteral("a"), QStringLiteral("1"));
  list.AppendRow(QStringLiteral("b"), QStringLiteral("2"));
  list.ClearLines();
  // Clearing does not bring the blank row back, so the three appends below give exactly three
  // rows. CurrentRow still reports 1 with no row present.
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.CurrentRow(), 1);
  for (int k = 1; k <= 3; ++k) list.AppendRow(QStringLiteral("x%1").arg(k), QStringLiteral(">=0"));
  EXPECT_EQ(list.RowCount(), 3);
  // SetValue finds its row by key, whereas Value takes a row number counted from 1.
  list.SetValue(QStringLiteral("x2"), QStringLiteral("无约束"));
  EXPECT_EQ(list.Value(2), QStringLiteral("无约束"));
  EXPECT_EQ(list.Value(3), QStringLiteral(">=0"));
}

// A list in a window, with a pick list and a record of its validations.
class ListWindow {
 public:
  ListWindow() {
    list_ = new ValueListEditor(&window_);
    other_ = new QLineEdit(&window_);
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(list_);
    layout->addWidget(other_);
    list_->GetPickList = [](const QString&, QStringList& values) {
      values << QStringLiteral(">=0") << QStringLiteral("无约束");
    };
    // The hook captures this, so a ListWindow has to stay where it was built. An entry reads like
    // "2 x2=abc"; key and value go in with one arg call, so a percent sign in the key cannot be
    // taken for a placeholder.
    list_->Validate = [this](int row, const QString& key, const QString& value) {
      validated_ << QStringLiteral("%1 %2=%3").arg(row).arg(key, value);
    };
    for (int k = 1; k <= 3; ++k)
      list_->AppendRow(QStringLiteral("x%1").arg(k), QStringLiteral(">=0"));
    window_.resize(200, 300);
    window_.show();
  }
  // Declared first so it outlives the window: closing the window leaves the
  // cell, which validates into it.
  QStringList validated_;
  QWidget window_;
  // Both child widgets belong to window_, which deletes them; these pointers must not be deleted
  // separately.
  ValueListEditor* list_;
  QLineEdit* other_;
};

TEST(ValueListEditorTest, PickListGivesAnEditableDropDown) {
  ListWindow w;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window_));
  ClickCell(w.list_, w.list_->model()->index(1, 1));
  auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), QStringLiteral(">=0"));
  EXPECT_EQ(combo->itemText(1), QStringLiteral("无约束"));
  EXPECT_TRUE(combo->isEditable());
  combo->setCurrentIndex(1);
  // Setting the index from code does not emit activated, so the signal is sent by hand.
  emit combo->activated(1);  // what picking the item from the drop-down does
  EXPECT_EQ(w.list_->Value(2), QStringLiteral("无约束"));
}

TEST(ValueListEditorTest, ValidatesAnEditedValueWhenTheCellIsLeft) {
  ListWindow w;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window_));
  ClickCell(w.list_, w.list_->model()->index(0, 1));
  // The Down key moves to the next row even though the focus is in the cell's drop-down editor.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // leaves unchanged: no validation
  EXPECT_TRUE(w.validated_.isEmpty());
  EXPECT_EQ(w.list_->CurrentRow(), 2);

  TypeIntoFocus(QStringLiteral("abc"));
  EXPECT_EQ(w.list_->Value(2), QStringLiteral("abc")) << "stored as typed";
  // Return neither leaves the cell nor validates it; only the Down key after it does, and then
  // just once.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // still in the cell
  EXPECT_TRUE(w.validated_.isEmpty());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(w.validated_, QStringList{QStringLiteral("2 x2=abc")});

  // That Down also moved the current cell to row 3, so this text belongs to x3.
  TypeIntoFocus(QStringLiteral("zz"));
  QTest::mouseClick(w.other_, Qt::LeftButton);  // the focus leaves the list
  EXPECT_EQ(w.validated_.size(), 2);
  EXPECT_EQ(w.validated_.last(), QStringLiteral("3 x3=zz"));
}

}  // namespace
}  // namespace tarnel::testing
