// Gomory's fractional cuts: the textbook example cut by cut, the integer
// optimum against the exact branch and bound, every cut kept by every integer
// point and violated by the point it cuts off, and the models the method
// refuses or stops on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IntegerModel.h"
#include "core/cuts/CutText.h"
#include "core/cuts/GomoryCuts.h"
#include "core/exact/ExactNumber.h"
#include "core/integer/IntegerSolve.h"
#include "core/steps/StepSolve.h"

namespace tarnel {
namespace {

using testing::Model;
using testing::Row;

constexpr VarKind I = VarKind::kInteger;
constexpr VarKind B = VarKind::kBinary;
constexpr VarKind C = VarKind::kContinuous;

// max 5x1 + 8x2, x1 + x2 <= 6, 5x1 + 9x2 <= 45, both integer.
ModelStore Textbook() {
  return Model(false, {5, 8}, {{{1, 1}, "<=", 6}, {{5, 9}, "<=", 45}}, {I, I});
}

std::vector<std::string> Lines(const CutRun& run) {
  std::vector<std::string> lines;
  for (size_t k = 0; k < run.Cuts.size(); ++k) {
    const GomoryCut& cut = run.Cuts[k];
    lines.push_back(CutTitle(run, static_cast<int32_t>(k)));
    lines.push_back(CutTableauText(run, cut));
    lines.push_back(CutOriginalText(cut));
    for (size_t p = 0; p < cut.Pivots.size(); ++p) {
      lines.push_back(CutPivotText(run, cut.Tableaux[p], cut.Pivots[p]));
    }
    lines.push_back(CutPointText(run, cut.Tableaux.back()));
  }
  lines.push_back(CutEndText(run));
  return lines;
}

TEST(GomoryCutsTest, TextbookExampleCutByCut) {
  const CutRun run = RunGomoryCuts(Textbook());
  ASSERT_EQ(run.End, CutEnd::kIntegral) << CutEndText(run);
  EXPECT_EQ(CutPointText(run, run.Relaxation), "X=(9/4, 15/4)，MaxZ=165/4");
  const std::vector<std::string> lines = Lines(run);
  ASSERT_GE(lines.size(), 5u);
  // x2 = 15/4 - ... has the largest fractional part (3/4 against 1/4).
  EXPECT_EQ(lines[0], "割平面 1：来自第 2 行（X2=15/4，小数部分 3/4）");
  EXPECT_EQ(lines[1], "(3/4)S1 + (1/4)S2 >= 3/4");
  EXPECT_EQ(lines[2], "2X1 + 3X2 <= 15");
  EXPECT_EQ(lines[3], "第 3 行 S3 出基，S1 进基（比值 5/3）");
  EXPECT_EQ(lines[4], "X=(0, 5)，MaxZ=40");  // one cut suffices
  ASSERT_EQ(run.Cuts.size(), 1u);
  EXPECT_EQ(lines.back(), "得到整数最优解：X=(0, 5)，MaxZ=40（割平面 1 个）");
  EXPECT_EQ(run.Point, (std::vector<mpq_class>{0, 5}));
  EXPECT_EQ(run.Value, 40);
  // Each cut's slack continues the S numbers and is the last column.
  EXPECT_EQ(run.Cuts[0].SlackColumn, 4);
  EXPECT_EQ(run.ColumnNames[4], "S3");
  // The recorded tableaux: the appended one, then one after each pivot.
  for (const GomoryCut& cut : run.Cuts) {
    EXPECT_EQ(cut.Tableaux.size(), cut.Pivots.size() + 1);
    EXPECT_LT(cut.Tableaux.front().Rhs.back(), 0);
  }
}

struct SolvedCase {
  const char* Name;
  std::function<ModelStore()> Build;
};

void PrintTo(const SolvedCase& c, std::ostream* out) { *out << c.Name; }

class CutsAgreeWithBranchAndBound : public ::testing::TestWithParam<SolvedCase> {};

// Every integer point in the box 0..10 (or 0..1 for a binary) that meets the
// model's rows.
std::vector<std::vector<mpq_class>> IntegerPoints(const ModelStore& store) {
  std::vector<std::vector<mpq_class>> points;
  std::vector<int> x(static_cast<size_t>(store.VarCount), 0);
  for (;;) {
    bool holds = true;
    for (int32_t i = 0; i < store.ConsCount && holds; ++i) {
      double sum = 0;
      for (int32_t j = 0; j < store.VarCount; ++j) sum += store.CoefMatrix[j][i] * x[j];
      const Relation rel = store.ConsType[i];
      holds = rel == Relation::kLessEqual ? sum <= store.RhsVec[i]
              : rel == Relation::kEqual   ? sum == store.RhsVec[i]
                                          : sum >= store.RhsVec[i];
    }
    if (holds) points.emplace_back(x.begin(), x.end());
    size_t j = 0;
    for (; j < x.size(); ++j) {
      const int top = KindOf(store, static_cast<int32_t>(j)) == VarKind::kBinary ? 1 : 10;
      if (++x[j] <= top) break;
      x[j] = 0;
    }
    if (j == x.size()) return points;
  }
}

bool Satisfies(const GomoryCut& cut, const std::vector<mpq_class>& x) {
  mpq_class sum = 0;
  for (size_t j = 0; j < x.size(); ++j) sum += mpq_class(cut.Original[j]) * x[j];
  return sum <= mpq_class(cut.OriginalRhs);
}

TEST_P(CutsAgreeWithBranchAndBound, SameOptimumAndEveryCutValid) {
  const ModelStore model = GetParam().Build();
  const CutRun run = RunGomoryCuts(model);

  ModelStore solved = model;
  SolverState state;
  (void)SolveInteger(solved, state);
  const IntegerStatus status = solved.Integer.Status;
  if (status == IntegerStatus::kNoIntegerPoint) {
    EXPECT_EQ(run.End, CutEnd::kNoIntegerPoint) << CutEndText(run);
  } else {
    ASSERT_TRUE(status == IntegerStatus::kUniqueOptimum || status == IntegerStatus::kManyOptima);
    ASSERT_EQ(run.End, CutEnd::kIntegral) << CutEndText(run);
    const mpq_class max_form = run.IsMin ? mpq_class(-run.Value) : run.Value;
    EXPECT_EQ(max_form, ExactFromDouble(solved.Integer.ObjValue));
  }

  // No cut removes an integer point; each removes the point it was made at.
  const std::vector<std::vector<mpq_class>> points = IntegerPoints(model);
  for (size_t k = 0; k < run.Cuts.size(); ++k) {
    const GomoryCut& cut = run.Cuts[k];
    for (const std::vector<mpq_class>& x : points) {
      EXPECT_TRUE(Satisfies(cut, x)) << "cut " << k + 1 << " " << CutOriginalText(cut);
    }
    std::vector<mpq_class> before;
    mpq_class value;
    PointOfTableau(run, k == 0 ? run.Relaxation : run.Cuts[k - 1].Tableaux.back(), before, value);
    EXPECT_FALSE(Satisfies(cut, before)) << "cut " << k + 1 << " keeps the point it came from";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Models, CutsAgreeWithBranchAndBound,
    ::testing::Values(
        SolvedCase{"Textbook", Textbook},
        SolvedCase{"MinWithGreaterRows",
                   [] {
                     // min 4x1 + 5x2, x1 + 4x2 >= 5, 3x1 + 2x2 >= 7: 13 at (2, 1).
                     return Model(true, {4, 5}, {{{1, 4}, ">=", 5}, {{3, 2}, ">=", 7}}, {I, I});
                   }},
        SolvedCase{"ManyOptima",
                   [] {
                     // max x1 + x2, 3x1 + 2x2 <= 6, -3x1 + 2x2 <= 0: 2 at (1, 1) or (2, 0).
                     return Model(false, {1, 1}, {{{3, 2}, "<=", 6}, {{-3, 2}, "<=", 0}}, {I, I});
                   }},
        SolvedCase{"BinaryKnapsack",
                   [] {
                     // max 8x1 + 11x2 + 6x3 + 4x4, 5x1 + 7x2 + 4x3 + 3x4 <= 14: 21.
                     return Model(false, {8, 11, 6, 4}, {{{5, 7, 4, 3}, "<=", 14}}, {B, B, B, B});
                   }},
        SolvedCase{"EqualityRow",
                   [] {
                     // max 3x1 + 2x2 + x3, 2x1 + 3x2 + x3 = 7, x1 + x2 <= 2.
                     return Model(false, {3, 2, 1}, {{{2, 3, 1}, "=", 7}, {{1, 1, 0}, "<=", 2}},
                                  {I, I, I});
                   }},
        SolvedCase{"ThreeRowsThreeVariables",
                   [] {
                     // max 4x1 + 3x2 + 3x3, 4x1 + 2x2 + x3 <= 10, 3x1 + 4x2 + 2x3 <= 14,
                     // 2x1 + x2 + 3x3 <= 7.
                     return Model(
                         false, {4, 3, 3},
                         {{{4, 2, 1}, "<=", 10}, {{3, 4, 2}, "<=", 14}, {{2, 1, 3}, "<=", 7}},
                         {I, I, I});
                   }},
        SolvedCase{"NoIntegerPoint",
                   [] {
                     // 2x1 + 2x2 = 3 has no integer point; the relaxation has many.
                     return Model(false, {1, 1}, {{{2, 2}, "=", 3}, {{1, 0}, "<=", 5}}, {I, I});
                   }}),
    [](const ::testing::TestParamInfo<SolvedCase>& info) { return std::string(info.param.Name); });

struct RefusedCase {
  const char* Name;
  std::function<ModelStore()> Build;
  CutEnd End;
  const char* Text;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.Name; }

class CutsRefuseOrStop : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CutsRefuseOrStop, SaysWhy) {
  const CutRun run = RunGomoryCuts(GetParam().Build());
  EXPECT_EQ(run.End, GetParam().End);
  EXPECT_EQ(CutEndText(run), GetParam().Text);
  EXPECT_TRUE(run.Cuts.empty());
}

ModelStore Square(int32_t n) {
  std::vector<Row> rows;
  for (int32_t i = 0; i < n; ++i) {
    std::vector<double> coef(static_cast<size_t>(n), 1.0);
    rows.push_back({coef, "<=", 10});
  }
  return Model(false, std::vector<double>(static_cast<size_t>(n), 1.0), rows,
               std::vector<VarKind>(static_cast<size_t>(n), I));
}

INSTANTIATE_TEST_SUITE_P(
    Models, CutsRefuseOrStop,
    ::testing::Values(
        RefusedCase{"ContinuousVariable",
                    [] {
                      return Model(false, {1, 1}, {{{2, 2}, "<=", 3}}, {I, C});
                    },
                    CutEnd::kNotPureInteger,
                    "割平面法只用于纯整数规划：每个变量都须为整数变量或0-1变量"},
        RefusedCase{"FractionalCoefficient",
                    [] {
                      return Model(false, {1, 1}, {{{2, 0.5}, "<=", 3}}, {I, I});
                    },
                    CutEnd::kNotIntegerData, "割平面法要求约束条件的系数和右端项都是整数"},
        RefusedCase{"FractionalRhs",
                    [] {
                      return Model(false, {1, 1}, {{{2, 1}, "<=", 3.5}}, {I, I});
                    },
                    CutEnd::kNotIntegerData, "割平面法要求约束条件的系数和右端项都是整数"},
        RefusedCase{"FreeInteger",
                    [] {
                      return Model(false, {1, 1}, {{{2, 2}, "<=", 3}}, {I, I}, {">=0", "无约束"});
                    },
                    CutEnd::kFreeVariable, "割平面法要求每个整数变量都满足\">=0\""},
        RefusedCase{"RelaxationInfeasible",
                    [] {
                      return Model(false, {1}, {{{1}, ">=", 3}, {{1}, "<=", 2}}, {I});
                    },
                    CutEnd::kRelaxationInfeasible, "此优化问题无可行解（线性松弛无可行解）"},
        RefusedCase{"RelaxationUnbounded",
                    [] {
                      return Model(false, {1, 0}, {{{1, -1}, "<=", 1}}, {I, I});
                    },
                    CutEnd::kRelaxationUnbounded, "线性松弛无界，割平面法不适用"},
        RefusedCase{"BeyondTheStepView", [] { return Square(31); }, CutEnd::kTooLarge,
                    "该模型太大，单纯形表最多显示 60 列、40 行"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.Name); });

// A 10 x 10 model with coefficients 1..9 from a fixed linear congruential
// sequence: maximise c.x, A x <= b.
ModelStore TenByTen(uint64_t seed) {
  uint64_t state = seed;
  auto next = [&state](int lo, int hi) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + static_cast<int>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
  };
  std::vector<double> costs;
  for (int j = 0; j < 10; ++j) costs.push_back(next(1, 20));
  std::vector<Row> rows;
  for (int i = 0; i < 10; ++i) {
    std::vector<double> coef;
    for (int j = 0; j < 10; ++j) coef.push_back(next(1, 9));
    rows.push_back({coef, "<=", static_cast<double>(next(20, 60))});
  }
  return Model(false, costs, rows, std::vector<VarKind>(10, I));
}

// Cuts that do not end within the step view's 40 rows stop with the reason,
// keeping the 30 cuts made; none of them cuts off the integer optimum.
TEST(GomoryCutsTest, StopsAtTheStepViewsRowsWithTheCutsMade) {
  const ModelStore model = TenByTen(1);
  const CutRun run = RunGomoryCuts(model);
  ASSERT_EQ(run.End, CutEnd::kTooLarge) << CutEndText(run);
  EXPECT_EQ(run.Cuts.size(), static_cast<size_t>(kMaxStepRows - 10));
  EXPECT_EQ(CutEndText(run), "已停止：再加一个割平面，单纯形表将超过 60 列或 40 行");
  EXPECT_EQ(run.Cuts.back().Tableaux.back().RowCount, kMaxStepRows);

  ModelStore solved = model;
  SolverState state;
  (void)SolveInteger(solved, state);
  ASSERT_TRUE(solved.Integer.Status == IntegerStatus::kUniqueOptimum ||
              solved.Integer.Status == IntegerStatus::kManyOptima);
  std::vector<mpq_class> optimum;
  for (double v : solved.Solution) optimum.push_back(ExactFromDouble(v));
  for (const GomoryCut& cut : run.Cuts)
    EXPECT_TRUE(Satisfies(cut, optimum)) << CutOriginalText(cut);
  // The bound the last tableau proves still holds the integer optimum.
  EXPECT_GE(run.Value, ExactFromDouble(solved.Integer.ObjValue));
}

}  // namespace
}  // namespace tarnel
