/*
 * Renders a FaceVerdict in two forms: explanatory Chinese sentences for a reader, and bare
 * certificate lines that carry the exact rationals. Both forms branch on Kind first, and for kMany
 * on IsRay, which decides whether Ray or Other is read.
 */
#include "core/explain/OptimumText.h"

#include "core/exact/ExactNumber.h"
#include "core/explain/ExplainText.h"

namespace tarnel {
namespace {

// Each value brings its own leading space, so the line never ends in a blank and an empty vector
// leaves just the head.
std::string Words(const char* head, const std::vector<mpq_class>& values) {
  std::string line = head;
  for (const mpq_class& v : values) {
    line += ' ';
    line += RationalText(v);
  }
  return line;
}

}  // namespace

std::vector<std::string> OptimumLines(const FaceVerdict& v, const NumberFormat& format) {
  std::vector<std::string> out;
  const std::string point = "  X = " + VectorText(v.X, format);
  switch (v.Kind) {
    case FaceKind::kUnique:
      out.emplace_back("原因分析：此优化问题有唯一最优解");
      out.push_back(point);
      if (v.Reason == UniqueReason::kNoZeroReducedCost) {
        out.emplace_back("最优基下每个非基变量的检验数都小于 0：离开这一点，目标函数值就会变差，");
        out.emplace_back("所以最优解只有这一个。");
      } else {
        // A zero reduced cost alone does not prove a second optimum: at a degenerate vertex the
        // basis can change while X stays put, so this case needs its own wording.
        out.emplace_back("最优基下有检验数为 0 的非基变量，但这一点是退化的顶点：让这些变量增大，");
        out.emplace_back("要么立即破坏某个约束，要么只换成同一点的另一个基，X 不会改变，");
        out.emplace_back("所以最优解只有这一个（已用精确的有理数运算证明）。");
      }
      break;
    case FaceKind::kMany:
      out.emplace_back("原因分析：此优化问题有无穷多最优解");
      out.push_back(point);
      if (v.IsRay) {
        out.push_back("从这一点沿方向 d = " + VectorText(v.Ray, format) +
                      " 移动任意远（X + t·d，t ≥ 0），每一点都满足全部约束，");
        out.emplace_back("目标函数值不变，所以这条射线上的每一点都是最优解。");
      } else {
        // Two optimal points are enough for infinitely many, because the feasible set is convex
        // and the objective linear: (2,0) and (0,2) make (1,1) optimal too.
        out.push_back("另一个最优解：X = " + VectorText(v.Other, format) + "，目标函数值相同；");
        out.emplace_back("两点连线段上的每一点都满足全部约束、目标函数值相同，都是最优解。");
      }
      break;
    case FaceKind::kUndecided:
      out.emplace_back("未能用精确的有理数运算判定最优解是否唯一");
      break;
  }
  return out;
}

std::vector<std::string> OptimumCertificateLines(const FaceVerdict& v) {
  switch (v.Kind) {
    case FaceKind::kUnique:
      return {"optimum unique"};
    case FaceKind::kMany:
      return {"optimum many", v.IsRay ? Words("ray", v.Ray) : Words("point", v.Other)};
    case FaceKind::kUndecided:
      break;
  }
  return {};
}

}  // namespace tarnel
