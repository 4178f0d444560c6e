// The plain node list of a branch-and-bound tree: one row per node in the
// order solved, the columns of the node log (NodeText.h). Texts are made
// when a row is shown, so a list of a hundred thousand nodes opens at once.
#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "core/bbtree/BranchTree.h"
#include "core/steps/StepTable.h"
#include "core/text/NumberText.h"

namespace tarnel {

class NodeListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit NodeListModel(QObject* parent = nullptr);

  void SetTree(std::shared_ptr<const BranchTree> tree, NumberMode mode, NumberFormat format);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;

 private:
  std::shared_ptr<const BranchTree> tree_;
  NumberMode mode_ = NumberMode::kDecimal;
  NumberFormat format_;
};

}  // namespace tarnel
