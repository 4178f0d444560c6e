// The texts of a cut sequence, shared by tarnel-cli cuts and the cut view:
// each cut in the tableau's columns and in the model's variables, each dual
// simplex pivot, the point reached and why the sequence ended. Numbers are
// exact: whole numbers as they are, other values as fractions "p/q".
#pragma once

#include <string>
#include <vector>

#include "core/cuts/GomoryCuts.h"

namespace tarnel {

// "-7/3", "5".
[[nodiscard]] std::string FractionText(const mpq_class& value);

// "割平面 1：来自第 2 行（X2=15/4，小数部分 3/4）"; index counts from 0.
[[nodiscard]] std::string CutTitle(const CutRun& run, int32_t index);

// "(3/4)S1 + (1/4)S2 >= 3/4"
[[nodiscard]] std::string CutTableauText(const CutRun& run, const GomoryCut& cut);

// "2X1 + 3X2 <= 15"
[[nodiscard]] std::string CutOriginalText(const GomoryCut& cut);

// "第 3 行 S3 出基，S1 进基（比值 3/5）"
[[nodiscard]] std::string CutPivotText(const CutRun& run, const RationalTableau& before,
                                       const CutPivot& pivot);

// "X=(3, 3)，MaxZ=39" for the tableau's point.
[[nodiscard]] std::string CutPointText(const CutRun& run, const RationalTableau& t);

// What the sequence ended with: "得到整数最优解：..." or why it stopped.
[[nodiscard]] std::string CutEndText(const CutRun& run);

}  // namespace tarnel
