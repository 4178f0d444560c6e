// The report's lines for a model with integer or binary variables: which
// variables must take whole values, and the outcome of the integer solve.
//
// Kinds line (after the sign-condition line, with the same indent):
//   "X1，X3为整数变量，X2为0-1变量" (either list left out when empty).
// Result line, by IntegerResult::Status (values of the objective as the
// LP line writes them, "MaxZ=..." or "MinZ=..."):
//   unique   "此优化问题有唯一整数最优解：Opt(X)=(...)，MaxZ=...（整数最优解；...）"
//   many     "此优化问题有多个整数最优解，其中一个为：Opt(X)=(...)，MaxZ=...；
//             另一个为：(...)（整数最优解；...）"
//   none     "此优化问题的线性松弛有可行解，但没有满足整数要求的解（...）"
//   unbounded "此优化问题的最优解为无界解：有整数可行解(...)，且线性松弛无界（...）"
//   relaxation infeasible "此优化问题无可行解（线性松弛也无可行解；...）"
//   stopped  "求解已停止（节点数达到上限）：目前最好的整数解为：Opt(X)=(...)，
//             MaxZ=...，已证明 MaxZ<=...，差距 ...（...）", or without a point
//             "...：尚未找到整数解，已证明 MaxZ<=...（...）"
// where the closing part names the relaxation's value ("线性松弛最优值
// MaxZ=...", "线性松弛无界") and the node count ("节点数 N").
#pragma once

#include <optional>
#include <string>

#include "core/model/ModelStore.h"
#include "core/model/SolveOutcome.h"
#include "core/text/NumberText.h"

namespace tarnel {

// The kinds line without its indent.
[[nodiscard]] std::string KindsText(const ModelStore& store);

// The result line, or nothing when the model has not been solved.
[[nodiscard]] std::optional<std::string> IntegerResultLine(const ModelStore& store,
                                                           const SolveOutcome& outcome,
                                                           const NumberFormat& format = {});

}  // namespace tarnel
