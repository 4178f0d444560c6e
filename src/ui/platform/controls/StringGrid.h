// A string grid: a table of texts with one fixed row and one fixed column
// (shown as the header sections), addressed like the classic grid control by
// (column, row) with the fixed cells at column 0 and row 0. Counts include
// the fixed row and column. Texts are kept by (column, row) whatever the
// counts are (GridStorage), so cells can be written before the grid is sized.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "ui/platform/controls/CellEditView.h"

namespace tarnel {

class StringGridModel;

class StringGrid : public CellEditView {
  Q_OBJECT

 public:
  static constexpr int kDefaultColWidth = 64;
  static constexpr int kDefaultRowHeight = 20;

  explicit StringGrid(QWidget* parent = nullptr);

  [[nodiscard]] int ColCount() const;
  [[nodiscard]] int RowCount() const;
  void SetColCount(int count);
  void SetRowCount(int count);
  void SetCounts(int colCount, int rowCount);

  [[nodiscard]] QString Cell(int column, int row) const;
  [[nodiscard]] const std::string& CellUtf8(int column, int row) const;
  void SetCell(int column, int row, const QString& text);
  void SetCellUtf8(int column, int row, std::string_view text);

  // Bulk writes: no redraw per cell in between.
  void BeginUpdate();
  void EndUpdate();

  // Selects the one cell (column, row), both from 1, and makes it current.
  void SelectCell(int column, int row);
  // The current cell; 0 when there is none.
  [[nodiscard]] int CurrentCol() const;
  [[nodiscard]] int CurrentRow() const;

 protected:
  void BeginBlockWrite() override { BeginUpdate(); }
  void EndBlockWrite() override { EndUpdate(); }

 private:
  StringGridModel* model_;
};

}  // namespace tarnel
