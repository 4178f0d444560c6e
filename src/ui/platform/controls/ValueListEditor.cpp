#include "ui/platform/controls/ValueListEditor.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>

#include "ui/platform/controls/CellEditDelegate.h"
#include "ui/platform/controls/ValueListModel.h"

namespace tarnel {

ValueListEditor::ValueListEditor(QWidget* parent)
    : CellEditView(parent), model_(new ValueListModel(this)) {
  setModel(model_);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The value column is refitted to the width the key column and the
  // vertical scroll bar leave (FitValueColumn), so the list never scrolls
  // sideways and keys are never cut.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setFixedHeight(kDefaultRowHeight);

  CellDelegate()->PickList = [this](const QModelIndex& index) {
    QStringList values;
    if (GetPickList) GetPickList(model_->Key(index.row()), values);
    return values;
  };
  connect(CellDelegate(), &CellEditDelegate::CellEdited, this, [this] { MarkEdited(); });
}

void ValueListEditor::SetColWidths(int keyWidth, int valueWidth) {
  value_width_ = valueWidth;
  design_width_ = width();
  horizontalHeader()->resizeSection(0, keyWidth);
  FitValueColumn();
}

// The value column keeps its design width while it fits and narrows to the
// width left beside the key column when it does not (a vertical scroll bar).
// A list made wider than its design width gives the value column the rest.
void ValueListEditor::FitValueColumn() {
  const int left = viewport()->width() - horizontalHeader()->sectionSize(0);
  const int grown = std::max(0, this->width() - design_width_);
  const int width = std::max(1, std::min(value_width_ + grown, left));
  if (horizontalHeader()->sectionSize(1) != width) horizontalHeader()->resizeSection(1, width);
}

bool ValueListEditor::viewportEvent(QEvent* event) {
  // The viewport narrows when the vertical scroll bar appears.
  if (event->type() == QEvent::Resize) FitValueColumn();
  return CellEditView::viewportEvent(event);
}

int ValueListEditor::RowCount() const { return model_->LineCount(); }
QString ValueListEditor::Key(int row) const { return model_->Key(row - 1); }
QString ValueListEditor::Value(int row) const { return model_->Value(row - 1); }

void ValueListEditor::SetValue(const QString& key, const QString& value) {
  for (int line = 0; line < model_->LineCount(); ++line) {
    if (model_->Key(line) == key) {
      model_->SetLine(line, key + QLatin1Char('=') + value);
      return;
    }
  }
  AppendRow(key, value);
}

void ValueListEditor::AppendRow(const QString& key, const QString& value) {
  const QString line = key + QLatin1Char('=') + value;
  const bool designRowOnly = model_->LineCount() == 1 && model_->Line(0) == QLatin1String("=");
  if (designRowOnly && CurrentRow() == 1) {
    model_->SetLine(0, line);
  } else {
    model_->AppendLine(line);
  }
}

void ValueListEditor::ClearLines() {
  edited_line_ = -1;
  model_->ClearLines();  // the reset leaves no current cell: CurrentRow() is 1
}

void ValueListEditor::SelectCell(int column, int row) {
  SelectIndex(model_->index(row - 1, column));
}

int ValueListEditor::CurrentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() + 1 : 1;
}

void ValueListEditor::MarkEdited() {
  const QModelIndex current = currentIndex();
  if (current.isValid()) edited_line_ = current.row();
}

// The edited cell is left when another cell became current or the focus went
// outside the control; closing the editor with Enter leaves neither.
void ValueListEditor::ValidateIfLeft() {
  if (edited_line_ < 0) return;
  const QWidget* focus = QApplication::focusWidget();
  const bool focusInside = focus == this || (focus != nullptr && isAncestorOf(focus));
  if (focusInside && currentIndex().row() == edited_line_) return;
  const int line = edited_line_;
  edited_line_ = -1;
  if (line >= model_->LineCount()) return;
  if (Validate) Validate(line + 1, model_->Key(line), model_->Value(line));
}

void ValueListEditor::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  CellEditView::closeEditor(editor, hint);
  ValidateIfLeft();
}

void ValueListEditor::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  CellEditView::currentChanged(current, previous);
  ValidateIfLeft();
}

void ValueListEditor::focusInEvent(QFocusEvent* event) {
  // The key column takes no focus: without a current cell, the value of the
  // current row (row 1 after a fill) becomes current.
  if (!currentIndex().isValid() && RowCount() > 0) SelectCell(1, CurrentRow());
  CellEditView::focusInEvent(event);
}

void ValueListEditor::focusOutEvent(QFocusEvent* event) {
  CellEditView::focusOutEvent(event);
  ValidateIfLeft();
}

void ValueListEditor::CellsWritten(const QModelIndexList& cells) {
  for (const QModelIndex& cell : cells) {
    if (cell.row() == edited_line_) edited_line_ = -1;
    if (Validate && cell.row() < model_->LineCount()) {
      Validate(cell.row() + 1, model_->Key(cell.row()), model_->Value(cell.row()));
    }
  }
}

}  // namespace tarnel
