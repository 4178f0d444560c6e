// The table model behind StringGrid. Grid cell (column, row) with column and
// row from 1 is model index (row - 1, column - 1); row 0 and column 0 are the
// fixed cells, shown as the horizontal and vertical header sections.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <string>
#include <string_view>

#include "ui/platform/controls/GridStorage.h"

namespace tarnel {

class StringGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit StringGridModel(QObject* parent = nullptr);

  // Counts include the fixed row and column, as the grid's own counts do.
  [[nodiscard]] int ColCount() const { return col_count_; }
  [[nodiscard]] int RowCount() const { return row_count_; }
  void SetCounts(int colCount, int rowCount);

  [[nodiscard]] const std::string& CellUtf8(int column, int row) const {
    return storage_.Get(column, row);
  }
  [[nodiscard]] QString Cell(int column, int row) const;
  void SetCell(int column, int row, const QString& text);
  void SetCellUtf8(int column, int row, std::string_view text);

  // Between BeginUpdate and EndUpdate cell writes notify no view; EndUpdate
  // tells the views once that everything may have changed. Used for bulk
  // fills of up to a million cells.
  void BeginUpdate() { ++update_depth_; }
  void EndUpdate();

  [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void NotifyCell(int column, int row);

  GridStorage storage_;
  int col_count_ = 5;
  int row_count_ = 5;
  int update_depth_ = 0;
};

}  // namespace tarnel
