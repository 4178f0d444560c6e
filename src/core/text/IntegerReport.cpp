/*
 * Writes the Chinese result sentences for models with integer or 0-1 variables: which variables
 * are restricted, and how the integer solve ended. IntegerResultLine builds the point and the
 * closing bracket first, then picks the sentence by status. Bounds and objective values are held
 * in maximised form, so a minimisation has its signs turned only when the text is made.
 */
#include "core/text/IntegerReport.h"

#include <cmath>

#include "core/text/Report.h"

namespace tarnel {
namespace {

constexpr std::string_view kListSeparator = "，";

// Names are numbered from 1 and joined without a trailing separator; the list is empty if no
// variable has the kind, which KindsText uses to drop that part.
std::string KindList(const ModelStore& store, VarKind kind) {
  std::string list;
  for (int32_t j = 0; j < store.VarCount; ++j) {
    if (KindOf(store, j) != kind) continue;
    if (!list.empty()) list += kListSeparator;
    list += 'X';
    list += IntegerText(j + 1);
  }
  return list;
}

// "线性松弛最优值 MaxZ=...；节点数 N", the part in brackets at the end.
std::string Closing(const IntegerResult& r, bool is_min, const NumberFormat& format) {
  std::string text;
  switch (r.Relaxation) {
    case RelaxationState::kOptimum:
      text += "线性松弛最优值 " + ObjectiveText(is_min, r.RelaxValue, format) + "；";
      break;
    case RelaxationState::kUnbounded:
      text += "线性松弛无界；";
      break;
    case RelaxationState::kInfeasible:
      text += "线性松弛无可行解；";
      break;
    case RelaxationState::kNotSolved:
      // A relaxation that was not solved adds no text, so the bracket then holds the node count
      // alone.
      break;
  }
  return text + "节点数 " + std::to_string(r.Nodes);
}

std::string StopText(StopReason stop) {
  switch (stop) {
    case StopReason::kNodeLimit:
      return "节点数达到上限";
    case StopReason::kTimeLimit:
      return "时间达到上限";
    case StopReason::kCancelled:
      return "已取消";
    case StopReason::kTooLarge:
      return "问题过大，无法精确求解";
    case StopReason::kNone:
      break;
  }
  return {};
}

// "MaxZ<=v" or "MinZ>=v": the proved bound on every integer point.
std::string BoundText(bool is_min, double bound, const NumberFormat& format) {
  // The bound is negated for a minimisation, and an upper bound becomes a lower one: a stored -12
  // prints as "MinZ>=12".
  if (is_min) return "MinZ>=" + NumberToText(-bound, format);
  return "MaxZ<=" + NumberToText(bound, format);
}

}  // namespace

// With X1 and X3 integer and X2 binary the text is "X1，X3为整数变量，X2为0-1变量"; with neither kind
// present it is empty.
std::string KindsText(const ModelStore& store) {
  const std::string integers = KindList(store, VarKind::kInteger);
  const std::string binaries = KindList(store, VarKind::kBinary);
  std::string text;
  if (!integers.empty()) text += integers + "为整数变量";
  if (!binaries.empty()) {
    if (!text.empty()) text += kListSeparator;
    text += binaries + "为0-1变量";
  }
  return text;
}

std::optional<std::string> IntegerResultLine(const ModelStore& store, const SolveOutcome& outcome,
                                             const NumberFormat& format) {
  const IntegerResult& r = store.Integer;
  const bool is_min = outcome.IsMin;
  const int32_t n = store.VarCount;
  const std::string point = "Opt(X)=" + PointText(store.Solution, n, format) + "，" +
                            ObjectiveText(is_min, r.ObjValue, format);
  const std::string closing = "（" + Closing(r, is_min, format) + "）";
  const std::string optimum_closing = "（整数最优解；" + Closing(r, is_min, format) + "）";
  switch (r.Status) {
    // No value, as opposed to an empty line, tells the caller that there is no integer result to
    // report.
    case IntegerStatus::kNotSolved:
      return std::nullopt;
    case IntegerStatus::kUniqueOptimum:
      return "此优化问题有唯一整数最优解：" + point + optimum_closing;
    // The first point comes from the store's Solution and the second from the result; the
    // objective is printed once because both points are optimal.
    case IntegerStatus::kManyOptima:
      return "此优化问题有多个整数最优解，其中一个为：" + point + "；另一个为：" +
             PointText(r.SecondPoint, n, format) + optimum_closing;
    case IntegerStatus::kNoIntegerPoint:
      return "此优化问题的线性松弛有可行解，但没有满足整数要求的解" + closing;
    case IntegerStatus::kUnbounded:
      return "此优化问题的最优解为无界解：有整数可行解" + PointText(store.Solution, n, format) +
             "，且线性松弛无界" + closing;
    case IntegerStatus::kRelaxationInfeasible:
      return "此优化问题无可行解" + closing;
    case IntegerStatus::kStopped: {
      std::string line = "求解已停止（" + StopText(r.Stop) + "）：";
      // A bound is known once the relaxation has an optimum.
      const bool bound = std::isfinite(r.Bound);
      if (r.HasIncumbent) {
        line += "目前最好的整数解为：" + point;
        if (bound) {
          // Both values are in maximised form, so the difference needs no sign change for a
          // minimisation: bound -12 and incumbent -15 give a gap of 3.
          line += "，已证明 " + BoundText(is_min, r.Bound, format) + "，差距 " +
                  NumberToText(r.Bound - r.ObjValue, format);
        }
      } else {
        line += "尚未找到整数解";
        // Without an incumbent there is no value to subtract, so the bound stands without a gap.
        if (bound) line += "，已证明 " + BoundText(is_min, r.Bound, format);
      }
      return line + closing;
    }
  }
  return std::nullopt;  // a byte no status has
}

}  // namespace tarnel
