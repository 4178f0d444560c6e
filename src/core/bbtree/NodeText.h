// The texts of a branch-and-bound tree's nodes, for the tree window and the
// node log: the bounds a node adds, its LP value and point (decimals or
// exact fractions), its fate, its search; and the whole log as
// tab-separated text, one node a line. All UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "core/bbtree/BranchTree.h"
#include "core/steps/StepTable.h"
#include "core/text/NumberText.h"

namespace tarnel {

// "x2<=3", "x1=0, x2>=1"; "根节点" for the root of the search for the optimum.
[[nodiscard]] std::string NodeBoundsText(const NodeLogEntry& node);

// The node's LP optimum in the model's own sense ("41.25", "165/4"); "不可行"
// or "无界" when it has none.
[[nodiscard]] std::string NodeValueText(const NodeLogEntry& node, NumberMode mode,
                                        const NumberFormat& format = {});

// "(2.25, 3.75)" or "(9/4, 15/4)"; empty when the LP has no optimum.
[[nodiscard]] std::string NodePointText(const NodeLogEntry& node, NumberMode mode,
                                        const NumberFormat& format = {});

// "分支 x2", "按界剪枝", "不可行", "整数解", "最优整数解", "无界",
// "另一个最优整数解", "校验未通过".
[[nodiscard]] std::string FateText(const BranchTree& tree, int32_t node);

// "求最优解", "找任一整数解", "证明唯一".
[[nodiscard]] std::string SearchText(NodeSearch search);

// The node log: a title line, a header line, then per node (in the order
// solved) its number, parent ("-" for a root), depth, added bounds, LP
// value, LP point, fate and search, separated by tabs.
[[nodiscard]] std::string NodeLogText(const BranchTree& tree, NumberMode mode,
                                      const NumberFormat& format = {});

}  // namespace tarnel
