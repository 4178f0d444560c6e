// Blocks of cells in the grid controls: copy, paste, delete and the keys
// that extend a selection (see CellEditView.h).
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "core/text/CellBlock.h"
#include "ui/platform/controls/CellEditView.h"

namespace tarnel {
namespace {

bool IsShiftArrow(const QKeyEvent* event) {
  const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                     event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
  // The keypad flag is masked out because keypad arrows carry it. The comparison is exact, so
  // Ctrl+Shift+arrow does not match and takes the ordinary path.
  return arrow && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

bool IsPlainDelete(const QKeyEvent* event) {
  return event->key() == Qt::Key_Delete && (event->modifiers() & ~Qt::KeypadModifier) == 0;
}

}  // namespace

// Counts 0 while no selection model exists, so BlockKey can ask before a model is set.
int CellEditView::SelectedCellCount() const {
  return selectionModel() != nullptr ? static_cast<int>(selectionModel()->selectedIndexes().size())
                                     : 0;
}

// True means the key is used up and keyPressEvent stops there; false passes it on to QTableView.
// Copy and Delete are taken only for two or more selected cells, and a paste that PasteBlock
// declines is passed on as well.
bool CellEditView::BlockKey(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    return PasteBlock(QApplication::clipboard()->text());
  }
  if (event->matches(QKeySequence::Copy) && SelectedCellCount() > 1) {
    QApplication::clipboard()->setText(SelectedBlockText());
    return true;
  }
  if (IsPlainDelete(event) && SelectedCellCount() > 1) {
    ClearSelectedCells();
    return true;
  }
  if (IsShiftArrow(event)) {
    // Extends the selection from its anchor, as the arrow keys move the
    // current cell; inside a cell's text, Shift+Home and Shift+End select.
    QTableView::keyPressEvent(event);
    return true;
  }
  return false;
}

// The text covers the smallest rectangle around the selection. Unselected cells inside it come out
// empty, so the others keep their places: with only (0,0) and (1,1) selected, the block is 2 x 2
// with two empty cells.
QString CellEditView::SelectedBlockText() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {};
  int top = selected.front().row(), bottom = top;
  int left = selected.front().column(), right = left;
  // The selection model promises no order for its indexes, so the bounds are taken over all of
  // them and not from the first and last.
  for (const QModelIndex& index : selected) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
    left = std::min(left, index.column());
    right = std::max(right, index.column());
  }
  CellBlock block;
  for (int row = top; row <= bottom; ++row) {
    std::vector<std::string>& cells = block.emplace_back();
    for (int column = left; column <= right; ++column) {
      const QModelIndex index = model()->index(row, column);
      const bool taken = selectionModel()->isSelected(index);
      cells.push_back(taken ? index.data(Qt::EditRole).toString().toStdString() : std::string());
    }
  }
  return QString::fromStdString(FormatCellBlock(block));
}

// Writes the text as a block whose top left cell is the current one. False means nothing was
// written and the key is still free for other handling; true means the paste was dealt with here,
// even if no target cell was editable.
bool CellEditView::PasteBlock(const QString& text) {
  const QModelIndex start = currentIndex();
  const std::string utf8 = text.toStdString();
  const bool has_break = utf8.find_first_of("\r\n") != std::string::npos;
  const CellBlock block = ParseCellBlock(utf8, comma_separates_);
  const bool one_cell = block.size() == 1 && block.front().size() == 1;
  // A single value without a line break is no block: "5" returns false. A text that parses to one
  // cell but holds a line break is still written here.
  if (!start.isValid() || block.empty() || (one_cell && !has_break)) return false;

  QModelIndexList cells;
  QStringList texts;
  // Lines past the last row are dropped: 4 lines pasted at row 3 of 5 give min(4, 5 - 3) = 2 rows.
  // With a valid start and a non-empty block this is at least 1, which the corner at rows - 1
  // below relies on.
  const int rows = std::min(static_cast<int>(block.size()), model()->rowCount() - start.row());
  int right = start.column();
  for (int r = 0; r < rows; ++r) {
    const std::vector<std::string>& line = block[static_cast<size_t>(r)];
    const int columns =
        std::min(static_cast<int>(line.size()), model()->columnCount() - start.column());
    for (int c = 0; c < columns; ++c) {
      const QModelIndex index = model()->index(start.row() + r, start.column() + c);
      // A read-only cell still uses up its text, so the texts after it stay in their own columns.
      if (!(index.flags() & Qt::ItemIsEditable)) continue;
      cells.push_back(index);
      texts.push_back(QString::fromStdString(line[static_cast<size_t>(c)]));
      // Lines may differ in length, so the right edge follows the widest one written: from column
      // 1, lines of 1 and 3 cells end at column 3 if the grid has that column.
      right = std::max(right, index.column());
    }
  }
  WriteCells(cells, texts);
  // The cells written stay selected, the current cell where it was.
  const QModelIndex bottom_right = model()->index(start.row() + rows - 1, right);
  // Selecting through the selection model leaves the current index alone, which setCurrentIndex
  // would not.
  selectionModel()->select(QItemSelection(start, bottom_right),
                           QItemSelectionModel::ClearAndSelect);
  return true;
}

void CellEditView::ClearSelectedCells() {
  QModelIndexList cells;
  QStringList texts;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    if (!(index.flags() & Qt::ItemIsEditable)) continue;
    cells.push_back(index);
    texts.push_back(QString());
  }
  WriteCells(cells, texts);
}

// The two lists run in parallel and must be equally long, since texts is indexed by the position
// in cells. CellsWritten comes last and once per block, so an override such as the validation in
// ValueListEditor reads the finished texts of all cells.
void CellEditView::WriteCells(const QModelIndexList& cells, const QStringList& texts) {
  BeginBlockWrite();
  for (qsizetype k = 0; k < cells.size(); ++k) model()->setData(cells[k], texts[k], Qt::EditRole);
  EndBlockWrite();
  CellsWritten(cells);
}

void CellEditView::mousePressEvent(QMouseEvent* event) {
  QTableView::mousePressEvent(event);
  // A press with Shift or another button clears the anchor, which leaves the following drag to
  // QTableView. A press beside the cells stores an invalid index, with the same result. The index
  // is persistent so that it follows its cell when rows are inserted and turns invalid on a model
  // reset.
  drag_anchor_ = event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)
                     ? QPersistentModelIndex(indexAt(event->position().toPoint()))
                     : QPersistentModelIndex();
}

void CellEditView::mouseMoveEvent(QMouseEvent* event) {
  // Qt's view ignores a drag that starts on a cell whose editor is open, and
  // here the current cell's editor always is: the block is selected here,
  // from the pressed cell to the one under the mouse.
  const bool dragging = (event->buttons() & Qt::LeftButton) && drag_anchor_.isValid() &&
                        selectionMode() == QAbstractItemView::ContiguousSelection;
  const QModelIndex here = indexAt(event->position().toPoint());
  if (dragging && here.isValid()) {
    // Each move replaces the previous block, so it shrinks again when the mouse goes back.
    // QItemSelection puts the two corners in order itself, so dragging up or left works too.
    selectionModel()->select(QItemSelection(drag_anchor_, here),
                             QItemSelectionModel::ClearAndSelect);
    return;
  }
  QTableView::mouseMoveEvent(event);
}

void CellEditView::keyPressEvent(QKeyEvent* event) {
  if (BlockKey(event)) return;
  QTableView::keyPressEvent(event);
}

}  // namespace tarnel
