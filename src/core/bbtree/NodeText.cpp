/*
 * Turns a branch tree's nodes into display text, reading the tree without changing it. NodeLogText
 * steps through Nodes, Parent and Depth with one index and fills each line from the single-cell
 * functions, so a log cell reads the same as that function's own result for the node. LP values
 * and coordinates go through one number helper, so the same mode and format govern both.
 */
#include "core/bbtree/NodeText.h"

#include "core/exact/ExactNumber.h"

namespace tarnel {
namespace {

// Only the decimal form passes through a double, so two different exact values may print alike;
// the fraction form ignores format.
std::string Number(const mpq_class& value, NumberMode mode, const NumberFormat& format) {
  return mode == NumberMode::kFraction ? RationalText(value)
                                       : NumberToText(NearestDouble(value), format);
}

// The search resumes after the inserted text, so replacing "," with ", " does not find its own
// comma again. from must not be empty: an empty pattern matches everywhere and the loop would
// never end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::string NodeBoundsText(const NodeLogEntry& node) {
  if (node.Bounds == "-") return "根节点";
  return ReplaceAll(node.Bounds, ",", ", ");
}

std::string NodeValueText(const NodeLogEntry& node, NumberMode mode, const NumberFormat& format) {
  switch (node.LpStatus) {
    case NodeLogEntry::Lp::kOptimal:
      return Number(node.Value, mode, format);
    case NodeLogEntry::Lp::kInfeasible:
      return "不可行";
    case NodeLogEntry::Lp::kUnbounded:
      return "无界";
  }
  return {};
}

std::string NodePointText(const NodeLogEntry& node, NumberMode mode, const NumberFormat& format) {
  // An optimal entry without coordinates also gives an empty text, not "()".
  if (node.LpStatus != NodeLogEntry::Lp::kOptimal || node.Point.empty()) return {};
  // A decimal comma needs another separator between the coordinates.
  const std::string separator = format.DecimalSeparator == "," ? "; " : ", ";
  std::string text = "(";
  for (size_t j = 0; j < node.Point.size(); ++j) {
    if (j > 0) text += separator;
    text += Number(node.Point[j], mode, format);
  }
  return text + ")";
}

// node must be a valid index into the tree; it is not checked here.
std::string FateText(const BranchTree& tree, int32_t node) {
  const NodeLogEntry& entry = tree.Nodes[static_cast<size_t>(node)];
  switch (tree.Fate[static_cast<size_t>(node)]) {
    case TreeFate::kBranched:
      // BranchVar counts from 0 and the text from 1, so 1 gives "分支 x2"; a negative value gives
      // the bare word.
      return entry.BranchVar >= 0 ? "分支 x" + std::to_string(entry.BranchVar + 1) : "分支";
    case TreeFate::kPruned:
      return "按界剪枝";
    case TreeFate::kInfeasible:
      return "不可行";
    case TreeFate::kInteger:
      return "整数解";
    case TreeFate::kIncumbent:
      return "最优整数解";
    case TreeFate::kUnbounded:
      return "无界";
    case TreeFate::kSecondOptimum:
      return "另一个最优整数解";
    case TreeFate::kCheckFailed:
      return "校验未通过";
  }
  return {};
}

std::string SearchText(NodeSearch search) {
  switch (search) {
    case NodeSearch::kOptimise:
      return "求最优解";
    case NodeSearch::kFeasibility:
      return "找任一整数解";
    case NodeSearch::kUniqueness:
      return "证明唯一";
  }
  return {};
}

std::string NodeLogText(const BranchTree& tree, NumberMode mode, const NumberFormat& format) {
  std::string out = "分支定界树：共 " + std::to_string(tree.Nodes.size()) +
                    " 个节点，按求解顺序编号\n"
                    "节点\t父节点\t深度\t新增约束\t线性规划最优值\t线性规划最优解\t结果\t搜索\n";
  for (size_t i = 0; i < tree.Nodes.size(); ++i) {
    const NodeLogEntry& node = tree.Nodes[i];
    const int32_t parent = tree.Parent[i];
    // The eight cells must keep the order of the header above.
    out += std::to_string(i) + "\t" + (parent < 0 ? "-" : std::to_string(parent)) + "\t" +
           std::to_string(tree.Depth[i]) + "\t" + NodeBoundsText(node) + "\t" +
           NodeValueText(node, mode, format) + "\t" + NodePointText(node, mode, format) + "\t" +
           FateText(tree, static_cast<int32_t>(i)) + "\t" + SearchText(node.Search) + "\n";
  }
  return out;
}

}  // namespace tarnel
