/*
 * Turns a finished Explanation into the lines shown to the user, or into a bare certificate.
 * ExplanationLines chooses the wording by verdict and passes the two proof verdicts to
 * AppendInfeasible and AppendUnbounded. Both rebuild the exact LP from the store and recompute
 * their sums from it, while the row texts come from ShowModel, so store and outcome must be the
 * ones that were explained. CertificateLines goes around ExactText and the NumberFormat.
 */
#include "core/explain/ExplainText.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/exact/ExactNumber.h"
#include "core/text/Report.h"
#include "core/text/TextWidth.h"

namespace tarnel {
namespace {

constexpr std::string_view kHeaderInfeasible = "原因分析：此优化问题无可行解";
constexpr std::string_view kHeaderUnbounded = "原因分析：此优化问题的最优解为无界解";
// Counted in bytes, since ReportRowTexts cuts it off with substr. It has to match the indent
// ShowModel puts in front of a row.
constexpr size_t kReportIndent = 10;

// Built by appending: gcc 12 warns falsely (-Wrestrict) on "literal" + string.
std::string Joined(std::string_view head, const std::string& tail) {
  std::string text(head);
  text += tail;
  return text;
}

std::string VarName(int32_t j) { return Joined("X", std::to_string(j + 1)); }
std::string RowName(int32_t i) { return Joined("约束", std::to_string(i + 1)); }

// The width is in columns as TextWidth measures them, not in bytes: a Chinese character here takes
// three bytes in UTF-8, so size() would pad too little. Text already wider than the width is
// returned unchanged, never cut.
std::string Padded(std::string text, int32_t width) {
  const int32_t have = TextWidth(text);
  if (have < width) text.append(static_cast<size_t>(width - have), ' ');
  return text;
}

// A coefficient in front of a name: "" for 1, "-" for -1, "(p/q)" for a
// fraction that is no finite decimal (so that "1/2X1" cannot be misread).
std::string CoefficientText(const mpq_class& value, const NumberFormat& format) {
  if (value == 1) return "";
  if (value == -1) return "-";
  std::string text = ExactText(value, format);
  if (text.find('/') != std::string::npos) text = "(" + text + ")";
  return text;
}

// Terms "3X1+X2-(1/3)X4" of a row of exact coefficients; "0" when all are 0.
std::string TermsText(const std::vector<mpq_class>& coef, const NumberFormat& format) {
  std::string text;
  for (size_t j = 0; j < coef.size(); ++j) {
    if (sgn(coef[j]) == 0) continue;
    if (!text.empty() && sgn(coef[j]) > 0) text += '+';
    text += CoefficientText(coef[j], format) + VarName(static_cast<int32_t>(j));
  }
  return text.empty() ? "0" : text;
}

// "v + wt", "v - wt", "wt" or "v".
std::string LinearText(const mpq_class& v, const mpq_class& w, const NumberFormat& format) {
  // The sign of w is written by the operator, so only abs(w) goes through CoefficientText. With v
  // = 2 and w = -1/3 the result is 2 - (1/3)t; with v = 0 and w = -1 it is -t; with both 0 it is
  // 0.
  if (sgn(w) == 0) return ExactText(v, format);
  const std::string slope = CoefficientText(abs(w), format) + "t";
  if (sgn(v) == 0) return (sgn(w) < 0 ? "-" : "") + slope;
  return ExactText(v, format) + (sgn(w) < 0 ? " - " : " + ") + slope;
}

std::string RelationSymbol(Relation rel) {
  switch (rel) {
    case Relation::kLessEqual:
      return "≤";
    case Relation::kGreaterEqual:
      return "≥";
    case Relation::kEqual:
      return "=";
  }
  return "=";
}

// The report's constraint lines without their indent.
std::vector<std::string> ReportRowTexts(const ModelStore& store, const SolveOutcome& outcome,
                                        const NumberFormat& format) {
  ModelStore copy = store;  // ShowModel writes the column widths
  ReportState report;
  std::vector<std::string> lines = ShowModel(report, copy, outcome, format);
  std::vector<std::string> rows;
  // The first line of ShowModel is not a row, so row i stands at index i + 1 and at least
  // ConsCount + 1 lines are needed.
  for (int32_t i = 0; i < store.ConsCount; ++i) {
    std::string& line = lines[static_cast<size_t>(i) + 1];
    rows.push_back(line.size() >= kReportIndent ? line.substr(kReportIndent) : line);
  }
  return rows;
}

// "约束2：" labels padded to one width, so the row texts line up.
std::vector<std::string> RowLabels(const std::vector<int32_t>& rows) {
  std::vector<std::string> labels;
  int32_t width = 0;
  for (const int32_t i : rows) {
    labels.push_back(RowName(i) + "：");
    width = std::max(width, TextWidth(labels.back()));
  }
  for (std::string& label : labels) label = Padded(std::move(label), width);
  return labels;
}

void AppendInfeasible(std::vector<std::string>& out, const ModelStore& store,
                      const SolveOutcome& outcome, const Explanation& e,
                      const NumberFormat& format) {
  const ExactLp lp = ExactLpOf(store);
  // Show the multipliers with more positive than negative entries.
  int32_t positive = 0;
  // Net count of signs, where a tie keeps the multipliers as they are. For y = (1, -1, -1) the
  // count is -1, so the text shows (-1, 1, 1) and the sum becomes a ≥ row.
  for (const mpq_class& y : e.Multipliers) positive += sgn(y) > 0 ? 1 : sgn(y) < 0 ? -1 : 0;
  const bool greater = positive < 0;  // combine into a ">=" row
  std::vector<mpq_class> lambda = e.Multipliers;
  if (greater) {
    for (mpq_class& y : lambda) y = -y;
  }

  out.push_back(Joined("下面 ", std::to_string(e.Rows.size())) +
                " 个约束互相矛盾；去掉其中任意一个，其余约束连同变量的符号条件就能同时满足：");
  const std::vector<std::string> texts = ReportRowTexts(store, outcome, format);
  const std::vector<std::string> labels = RowLabels(e.Rows);
  int32_t text_width = 0;
  for (const int32_t i : e.Rows) text_width = std::max(text_width, TextWidth(texts[i]));
  for (size_t k = 0; k < e.Rows.size(); ++k) {
    out.push_back("  " + labels[k] + Padded(texts[e.Rows[k]], text_width) + "    乘数 " +
                  ExactText(lambda[k], format));
  }

  std::vector<mpq_class> combined(static_cast<size_t>(lp.VarCount));
  mpq_class rhs = 0;
  std::string sum;
  for (size_t k = 0; k < e.Rows.size(); ++k) {
    const int32_t i = e.Rows[k];
    for (int32_t j = 0; j < lp.VarCount; ++j) combined[j] += lambda[k] * lp.Rows[i][j];
    rhs += lambda[k] * lp.Rhs[i];
    const mpq_class& l = lambda[k];
    if (k == 0) {
      sum += ExactText(l, format);
    } else {
      sum += (sgn(l) < 0 ? " - " : " + ") + ExactText(abs(l), format);
    }
    sum += "×" + RowName(i);
  }
  // A certificate multiplier is ≥ 0 on a ≤ row and ≤ 0 on a ≥ row, so each product points to ≤.
  // Negating all of them turns the whole sum to ≥ and makes the right side positive.
  const std::string rel = greater ? "≥" : "≤";
  out.push_back("把各约束乘以乘数后相加（乘数为负时不等号反向）：");
  out.push_back("  " + sum + "：" + TermsText(combined, format) + " " + rel + " " +
                ExactText(rhs, format));

  // A certificate gives every free variable the coefficient 0, so the variables gathered here all
  // have the condition ≥ 0 that the closing sentence claims for them.
  std::vector<int32_t> used;
  for (int32_t j = 0; j < lp.VarCount; ++j) {
    if (sgn(combined[j]) != 0) used.push_back(j);
  }
  const std::string rhs_text = ExactText(rhs, format);
  if (used.empty()) {
    out.push_back("即 0 " + rel + " " + rhs_text + "，矛盾。");
    return;
  }
  std::string names;
  for (const int32_t j : used) names += (names.empty() ? "" : "，") + VarName(j);
  // Without the negation, coefficients and variables are ≥ 0, so the left side cannot drop below 0
  // while the right side is negative. With it both signs are swapped, and the wording has to
  // follow.
  out.push_back("由于 " + names + " ≥ 0 且它们的系数都" + (greater ? "为负" : "为正") + "，左边" +
                (greater ? "不大于 0" : "不小于 0") + "，而右边 " + rhs_text +
                (greater ? " > 0" : " < 0") + "，矛盾。");
}

void AppendUnbounded(std::vector<std::string>& out, const ModelStore& store,
                     const SolveOutcome& outcome, const Explanation& e,
                     const NumberFormat& format) {
  const ExactLp lp = ExactLpOf(store);
  const std::string z = lp.IsMin ? "MinZ" : "MaxZ";
  out.push_back(
      std::string("从可行点 X0 出发沿方向 d 前进：X(t) = X0 + t·d 对每个 t ≥ 0 都可行，而 ") + z +
      (lp.IsMin ? " 随 t 无限减小：" : " 随 t 无限增大："));
  out.push_back("  X0 = " + VectorText(e.Point, format));
  out.push_back("  d = " + VectorText(e.Direction, format));
  std::string along;
  for (int32_t j = 0; j < lp.VarCount; ++j) {
    along +=
        (j > 0 ? "，" : "") + VarName(j) + " = " + LinearText(e.Point[j], e.Direction[j], format);
  }
  out.push_back("  X(t)：" + along);

  out.push_back("代入各约束（t ≥ 0 时都成立）：");
  const std::vector<std::string> texts = ReportRowTexts(store, outcome, format);
  std::vector<int32_t> all(static_cast<size_t>(lp.RowCount));
  for (int32_t i = 0; i < lp.RowCount; ++i) all[i] = i;
  const std::vector<std::string> labels = RowLabels(all);
  int32_t text_width = 0;
  for (const std::string& text : texts) text_width = std::max(text_width, TextWidth(text));
  for (int32_t i = 0; i < lp.RowCount; ++i) {
    // At X(t) the left side is v + w t, with v the row at X0 and w the row along d. For X1 - X2 ≤
    // 3, X0 = (1, 0) and d = (1, 1), v is 1 and w is 0, which prints 1 ≤ 3.
    mpq_class v = 0;
    mpq_class w = 0;
    for (int32_t j = 0; j < lp.VarCount; ++j) {
      v += lp.Rows[i][j] * e.Point[j];
      w += lp.Rows[i][j] * e.Direction[j];
    }
    out.push_back("  " + labels[i] + Padded(texts[i], text_width) +
                  "    左边 = " + LinearText(v, w, format) + " " + RelationSymbol(lp.Rel[i]) + " " +
                  ExactText(lp.Rhs[i], format));
  }
  std::string signs;
  for (int32_t j = 0; j < lp.VarCount; ++j) {
    if (lp.Free[j] != 0) continue;
    signs += (signs.empty() ? "" : "，") + VarName(j) + " = " +
             LinearText(e.Point[j], e.Direction[j], format) + " ≥ 0";
  }
  if (!signs.empty()) out.push_back("符号条件：" + signs);

  // The slope w carries the proof: it is positive for Max and negative for Min, so the objective
  // passes any bound as t grows.
  mpq_class v = 0;
  mpq_class w = 0;
  for (int32_t j = 0; j < lp.VarCount; ++j) {
    v += lp.Cost[j] * e.Point[j];
    w += lp.Cost[j] * e.Direction[j];
  }
  out.push_back("目标函数：" + z + " = " + LinearText(v, w, format) + "，t 无限增大时 " + z +
                (lp.IsMin ? " 无限减小。" : " 无限增大。"));
}

}  // namespace

std::string VectorText(const std::vector<mpq_class>& values, const NumberFormat& format) {
  std::string text = "(";
  for (size_t j = 0; j < values.size(); ++j) {
    if (j > 0) text += "，";
    text += ExactText(values[j], format);
  }
  return text + ")";
}

// Expects a value in lowest terms, since the test reads the prime factors off the denominator. For
// 3/40 there are three factors 2 and one 5, so places is 3, scale is 1000 and scaled is 3 × 25 =
// 75; padding makes it 0075, which is split into 0.075.
std::string ExactText(const mpq_class& value, const NumberFormat& format) {
  // A finite decimal: the denominator has no prime factor but 2 and 5.
  mpz_class den = value.get_den();
  // mpz_remove divides out every factor and returns how many there were. What remains in den is
  // the part no power of ten can cancel.
  size_t twos = mpz_remove(den.get_mpz_t(), den.get_mpz_t(), mpz_class(2).get_mpz_t());
  size_t fives = mpz_remove(den.get_mpz_t(), den.get_mpz_t(), mpz_class(5).get_mpz_t());
  if (den != 1) return RationalText(value);
  const size_t places = std::max(twos, fives);
  if (places == 0) return value.get_num().get_str();
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, places);
  // The division leaves no remainder, because 10^places is a multiple of the denominator. The sign
  // is left off so that padding and slicing see digits only.
  const mpz_class scaled = abs(value.get_num()) * (scale / value.get_den());
  std::string digits = scaled.get_str();
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string text = sgn(value) < 0 ? "-" : "";
  text += digits.substr(0, digits.size() - places);
  text += format.DecimalSeparator.empty() ? "." : format.DecimalSeparator;
  text += digits.substr(digits.size() - places);
  return text;
}

std::vector<std::string> ExplanationLines(const ModelStore& store, const SolveOutcome& outcome,
                                          const Explanation& e, const NumberFormat& format) {
  std::vector<std::string> out;
  const bool asked_unbounded = outcome.SolveState == kUnbounded;
  const std::string exact = "，但精确计算（有理数运算）表明";
  switch (e.Verdict) {
    case ExplainVerdict::kInfeasible:
      // An unbounded question can end in an infeasibility proof; the reader is then told why the
      // report said otherwise before the proof follows.
      if (asked_unbounded) {
        out.push_back("原因分析：报告称此优化问题的最优解为无界解" + exact + "它没有可行解，");
        out.push_back("报告的结论来自浮点舍入误差。");
      } else {
        out.emplace_back(kHeaderInfeasible);
      }
      AppendInfeasible(out, store, outcome, e, format);
      break;
    case ExplainVerdict::kUnbounded:
      out.emplace_back(kHeaderUnbounded);
      AppendUnbounded(out, store, outcome, e, format);
      break;
    case ExplainVerdict::kFeasible:
      out.push_back("原因分析：报告称此优化问题无可行解" + exact + "下面的点满足全部约束：");
      out.push_back("  X = " + VectorText(e.Point, format));
      out.push_back("报告的结论来自浮点舍入误差，没有互相矛盾的约束可列。");
      break;
    case ExplainVerdict::kBounded:
      out.push_back("原因分析：报告称此优化问题的最优解为无界解" + exact +
                    "目标函数有界，一个最优解为：");
      out.push_back("  X = " + VectorText(e.Point, format));
      out.push_back("报告的结论来自浮点舍入误差，没有使目标函数无限变优的方向。");
      break;
    case ExplainVerdict::kNoSuchOutcome:
      out.emplace_back(kNothingToExplain);
      break;
    case ExplainVerdict::kNotFinite:
      out.emplace_back("模型中有无穷大或非数的数值，无法做精确的原因分析");
      break;
    case ExplainVerdict::kCancelled:
      out.emplace_back("原因分析已取消");
      break;
    case ExplainVerdict::kUnverified:
      out.emplace_back("未能得到经过验证的证明，无法给出原因分析");
      break;
  }
  return out;
}

// The multipliers go out with the certificate's own signs, even where AppendInfeasible shows them
// negated, so the two outputs can differ by a factor of -1. RationalText takes no format, which
// keeps the lines independent of the decimal separator.
std::vector<std::string> CertificateLines(const Explanation& e) {
  std::vector<std::string> lines;
  if (e.Verdict == ExplainVerdict::kInfeasible) {
    for (size_t k = 0; k < e.Rows.size(); ++k) {
      lines.push_back(Joined("row ", std::to_string(e.Rows[k] + 1)) + " " +
                      RationalText(e.Multipliers[k]));
    }
  } else if (e.Verdict == ExplainVerdict::kUnbounded) {
    std::string point = "point";
    std::string ray = "ray";
    for (const mpq_class& x : e.Point) {
      point += ' ';
      point += RationalText(x);
    }
    for (const mpq_class& d : e.Direction) {
      ray += ' ';
      ray += RationalText(d);
    }
    lines.push_back(std::move(point));
    lines.push_back(std::move(ray));
  }
  return lines;
}

}  // namespace tarnel
