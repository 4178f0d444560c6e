// The explanation written out for the user (UTF-8 lines, the same in the
// desktop window and in tarnel-cli explain), and the bare certificate lines
// of tarnel-cli explain --certificate.
//
// Infeasible: the conflicting rows as the report writes them, each with its
// multiplier, then the combination written out ("1×约束2 - 1×约束5：0 ≤ -2")
// and why it is a contradiction. The multipliers shown are the certificate's
// y, or all negated when that makes more of them positive (the combination
// is then written with "≥"). Unbounded: the point, the direction, every row
// and sign condition along the ray X0 + t·d, and the objective along it.
// Numbers of the data and of the combinations are written as decimals when
// they are finite decimals, else as "p/q"; the decimal separator is format's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/explain/Explain.h"
#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"
#include "core/text/NumberText.h"

namespace tarnel {

// The text of the model whose store and outcome were explained (the outcome's
// SolveState is the question that was asked).
[[nodiscard]] std::vector<std::string> ExplanationLines(const ModelStore& store,
                                                        const SolveOutcome& outcome,
                                                        const Explanation& explanation,
                                                        const NumberFormat& format = {});

// kInfeasible: "row I Y" per row (I 1-based); kUnbounded: "point X1 ... Xn"
// and "ray D1 ... Dn"; exact rationals as RationalText writes them. Empty for
// every other verdict.
[[nodiscard]] std::vector<std::string> CertificateLines(const Explanation& explanation);

// The exact value as a decimal when it is a finite decimal ("-2.5"), else
// "p/q" in lowest terms.
[[nodiscard]] std::string ExactText(const mpq_class& value, const NumberFormat& format = {});

// "(x1，x2，...)" with each value as ExactText writes it.
[[nodiscard]] std::string VectorText(const std::vector<mpq_class>& values,
                                     const NumberFormat& format = {});

// Said when the outcome is none of an optimum, "no feasible solution" and
// "unbounded".
inline constexpr std::string_view kNothingToExplain =
    "只有结果为最优解、无可行解或无界解的模型才能做原因分析";

// Said for a model with integer or binary variables: the explanations are
// certificates of linear programs.
inline constexpr std::string_view kIntegerNotExplained =
    "整数模型不做原因分析：原因分析只适用于线性规划";

}  // namespace tarnel
