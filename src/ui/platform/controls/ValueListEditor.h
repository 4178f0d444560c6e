// A key/value list editor: a title row "Key" / "Value", then one row per line
// "key=value". Keys are read-only and the user cannot add or delete rows; only
// values are edited, and typed values are stored as they are typed. Rows are
// numbered from 1 as in the classic control (row 0 is the title row).
//
// A new list holds one empty design row ("="). While that is its only line
// and it is the current row, AppendRow fills it instead of adding a line, so
// filling a new or just-cleared list with k rows leaves exactly k rows.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "ui/platform/controls/CellEditView.h"

namespace tarnel {

class ValueListModel;

class ValueListEditor : public CellEditView {
  Q_OBJECT

 public:
  static constexpr int kDefaultRowHeight = 18;

  explicit ValueListEditor(QWidget* parent = nullptr);

  // Fills the pick list of the value cell of a key (the list arrives empty).
  // A non-empty list gives the cell a drop-down button; typing stays possible.
  std::function<void(const QString& key, QStringList& values)> GetPickList;

  // Runs when the user leaves a value cell whose text they changed, by moving
  // to another cell or moving the focus out of the control.
  std::function<void(int row, const QString& key, const QString& value)> Validate;

  // The design widths, for the list's present width. The value column
  // narrows to the width the key column and a vertical scroll bar leave, so
  // the list never scrolls sideways, and takes the width the list grows by.
  void SetColWidths(int keyWidth, int valueWidth);

  // Number of lines (data rows).
  [[nodiscard]] int RowCount() const;
  // Key and value of row (from 1); empty for a row beyond the last line.
  [[nodiscard]] QString Key(int row) const;
  [[nodiscard]] QString Value(int row) const;
  // Sets the value of the first row with this key; appends the row when no
  // row has it.
  void SetValue(const QString& key, const QString& value);

  void AppendRow(const QString& key, const QString& value);
  // Leaves no data row; row 1 becomes the current row.
  void ClearLines();

  // Selects the one cell (column 1 = value, row from 1) and makes it current.
  void SelectCell(int column, int row);
  // The current row; 1 when no cell is current.
  [[nodiscard]] int CurrentRow() const;

 protected:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // A pasted or cleared value counts as changed by the user: each such row
  // is validated at once.
  void CellsWritten(const QModelIndexList& cells) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void FitValueColumn();
  void MarkEdited();
  void ValidateIfLeft();

  ValueListModel* model_;
  int edited_line_ = -1;  // the line whose value the user changed, until validated
  int value_width_ = 94;  // design width of the value column
  int design_width_ = 0;  // width of the list when the design widths were set
};

}  // namespace tarnel
