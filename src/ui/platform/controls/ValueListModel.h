// The lines behind ValueListEditor: each line is the key, "=" and the value.
// Model row i is line i (from 0); column 0 shows the key, column 1 the value.
// Keys cannot be edited or selected (the key column acts as a fixed column).
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace tarnel {

class ValueListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ValueListModel(QObject* parent = nullptr);

  [[nodiscard]] int LineCount() const { return static_cast<int>(lines_.size()); }
  [[nodiscard]] const QString& Line(int line) const { return lines_[static_cast<size_t>(line)]; }
  // Text before the first "=", and after it; empty for a line beyond the last.
  [[nodiscard]] QString Key(int line) const;
  [[nodiscard]] QString Value(int line) const;

  void SetLine(int line, const QString& text);
  void AppendLine(const QString& text);
  void ClearLines();

  [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::vector<QString> lines_;
};

}  // namespace tarnel
