/*
 * Translates between grid cells, counted with the fixed row and column, and model indexes, which
 * leave them out, over one storage for all texts. Writes from the grid pass through SetCellUtf8
 * and are announced cell by cell, or in one sweep by the outermost EndUpdate. Edits from a view
 * arrive in setData. Changing the counts resets the model but leaves the stored texts alone.
 */
#include "ui/platform/controls/StringGridModel.h"

#include <algorithm>

namespace tarnel {

StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void StringGridModel::SetCounts(int colCount, int rowCount) {
  // A count of 1 leaves just the fixed cells, so rowCount and columnCount never go below 0.
  colCount = std::max(colCount, 1);
  rowCount = std::max(rowCount, 1);
  // A reset makes the views drop their current cell and selection, so equal counts must not cause
  // one.
  if (colCount == col_count_ && rowCount == row_count_) return;
  beginResetModel();
  col_count_ = colCount;
  row_count_ = rowCount;
  endResetModel();
}

QString StringGridModel::Cell(int column, int row) const {
  return QString::fromStdString(storage_.Get(column, row));
}

void StringGridModel::SetCell(int column, int row, const QString& text) {
  SetCellUtf8(column, row, text.toStdString());
}

void StringGridModel::SetCellUtf8(int column, int row, std::string_view text) {
  storage_.Set(column, row, text);
  if (update_depth_ == 0) NotifyCell(column, row);
}

void StringGridModel::EndUpdate() {
  // Calls nest: going from depth 2 to 1 stays silent, and reaching 0 notifies. An extra call at
  // depth 0 does nothing.
  if (update_depth_ == 0 || --update_depth_ > 0) return;
  // The last section is the count minus 2: a count of 5 has sections 0 to 3.
  if (col_count_ > 1) emit headerDataChanged(Qt::Horizontal, 0, col_count_ - 2);
  if (row_count_ > 1) emit headerDataChanged(Qt::Vertical, 0, row_count_ - 2);
  if (col_count_ > 1 && row_count_ > 1) {
    emit dataChanged(index(0, 0), index(row_count_ - 2, col_count_ - 2));
  }
}

void StringGridModel::NotifyCell(int column, int row) {
  if (column >= col_count_ || row >= row_count_) return;  // hidden: nothing to redraw
  // Cell (3, 0) is horizontal section 2. The corner (0, 0) belongs to no section and matches no
  // branch.
  if (row == 0 && column > 0) {
    emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
  } else if (column == 0 && row > 0) {
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
  } else if (row > 0 && column > 0) {
    const QModelIndex cell = index(row - 1, column - 1);
    emit dataChanged(cell, cell);
  }
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : row_count_ - 1;
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : col_count_ - 1;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    return Cell(index.column() + 1, index.row() + 1);
  }
  // A cell shows its text clipped at its edge; the tooltip shows all of it.
  if (role == Qt::ToolTipRole) {
    const QString text = Cell(index.column() + 1, index.row() + 1);
    // An empty cell falls through to an invalid value, so no tooltip appears.
    if (!text.isEmpty()) return text;
  }
  return {};
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const int column = index.column() + 1;
  const int row = index.row() + 1;
  const std::string text = value.toString().toStdString();
  // An unchanged text counts as success but sends no signal.
  if (storage_.Get(column, row) == text) return true;
  storage_.Set(column, row, text);
  emit dataChanged(index, index);
  return true;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  return orientation == Qt::Horizontal ? Cell(section + 1, 0) : Cell(0, section + 1);
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

}  // namespace tarnel
