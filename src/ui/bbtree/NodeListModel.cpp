/*
 * Feeds a table view from a shared, read-only tree whose per-node vectors are indexed by row
 * number, so row i is node i. SetTree swaps the tree, number mode and format inside one model
 * reset, and data then makes each cell's text from whatever was set last. A null tree is a valid
 * state and gives a table with headers but no rows.
 */
#include "ui/bbtree/NodeListModel.h"

#include <array>
#include <string>

#include "core/bbtree/NodeText.h"

namespace tarnel {
namespace {

constexpr int kColumns = 8;

}  // namespace

NodeListModel::NodeListModel(QObject* parent) : QAbstractTableModel(parent) {}

void NodeListModel::SetTree(std::shared_ptr<const BranchTree> tree, NumberMode mode,
                            NumberFormat format) {
  beginResetModel();
  tree_ = std::move(tree);
  mode_ = mode;
  format_ = std::move(format);
  endResetModel();
}

int NodeListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent would ask for the children of a cell; a flat table has none.
  return parent.isValid() || !tree_ ? 0 : static_cast<int>(tree_->Nodes.size());
}

int NodeListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant NodeListModel::data(const QModelIndex& index, int role) const {
  if (!tree_ || !index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) {
    return index.column() <= 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
  }
  if (role != Qt::DisplayRole) return {};
  const auto i = static_cast<size_t>(index.row());
  const NodeLogEntry& node = tree_->Nodes[i];
  std::string text;
  switch (index.column()) {
    case 0:
      text = std::to_string(i);
      break;
    case 1:
      // A root has a negative parent index, shown as "-".
      text = tree_->Parent[i] < 0 ? "-" : std::to_string(tree_->Parent[i]);
      break;
    case 2:
      text = std::to_string(tree_->Depth[i]);
      break;
    case 3:
      text = NodeBoundsText(node);
      break;
    case 4:
      text = NodeValueText(node, mode_, format_);
      break;
    case 5:
      text = NodePointText(node, mode_, format_);
      break;
    case 6:
      text = FateText(*tree_, index.row());
      break;
    // Column 7, the last of kColumns, ends up here; a further column needs its own case, a header
    // text and a larger kColumns.
    default:
      text = SearchText(node.Search);
      break;
  }
  return QString::fromStdString(text);
}

QVariant NodeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  static const std::array<const char*, kColumns> kHeaders = {
      "节点", "父节点", "深度", "新增约束", "线性规划最优值", "线性规划最优解", "结果", "搜索"};
  return QString::fromUtf8(kHeaders[static_cast<size_t>(section)]);
}

}  // namespace tarnel
