#include "ui/platform/controls/StringGrid.h"

#include <QHeaderView>
#include <algorithm>

#include "ui/platform/controls/StringGridModel.h"

namespace tarnel {

StringGrid::StringGrid(QWidget* parent) : CellEditView(parent), model_(new StringGridModel(this)) {
  setModel(model_);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // A long number is cut at the cell's edge, not shortened with an ellipsis
  // that hides its last digits; its tooltip holds the whole text.
  setTextElideMode(Qt::ElideNone);

  // Fixed sizes throughout: nothing is measured per cell, so a thousand rows
  // and columns lay out as fast as five.
  QHeaderView* top = horizontalHeader();
  top->setSectionResizeMode(QHeaderView::Fixed);
  top->setDefaultSectionSize(kDefaultColWidth);
  top->setMinimumSectionSize(1);
  top->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  top->setFixedHeight(kDefaultRowHeight);
  QHeaderView* left = verticalHeader();
  left->setSectionResizeMode(QHeaderView::Fixed);
  left->setMinimumSectionSize(1);
  left->setDefaultSectionSize(kDefaultRowHeight);
  left->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  left->setFixedWidth(kDefaultColWidth);
}

int StringGrid::ColCount() const { return model_->ColCount(); }
int StringGrid::RowCount() const { return model_->RowCount(); }

void StringGrid::SetColCount(int count) { SetCounts(count, RowCount()); }
void StringGrid::SetRowCount(int count) { SetCounts(ColCount(), count); }

void StringGrid::SetCounts(int colCount, int rowCount) {
  const int column = std::max(CurrentCol(), 1);
  const int row = std::max(CurrentRow(), 1);
  model_->SetCounts(colCount, rowCount);
  // The current cell stays where it was, moved inside the new bounds.
  if (ColCount() > 1 && RowCount() > 1) {
    SelectCell(std::min(column, ColCount() - 1), std::min(row, RowCount() - 1));
  }
}

QString StringGrid::Cell(int column, int row) const { return model_->Cell(column, row); }

const std::string& StringGrid::CellUtf8(int column, int row) const {
  return model_->CellUtf8(column, row);
}

void StringGrid::SetCell(int column, int row, const QString& text) {
  model_->SetCell(column, row, text);
}

void StringGrid::SetCellUtf8(int column, int row, std::string_view text) {
  model_->SetCellUtf8(column, row, text);
}

void StringGrid::BeginUpdate() { model_->BeginUpdate(); }
void StringGrid::EndUpdate() { model_->EndUpdate(); }

void StringGrid::SelectCell(int column, int row) {
  SelectIndex(model_->index(row - 1, column - 1));
}

int StringGrid::CurrentCol() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.column() + 1 : 0;
}

int StringGrid::CurrentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() + 1 : 0;
}

}  // namespace tarnel
