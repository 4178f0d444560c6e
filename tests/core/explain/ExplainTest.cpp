// Textbook models written out in full: the conflicting rows, the exact
// multipliers, the point and ray, and every line of the explanation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExactChecks.h"
#include "LpFixture.h"
#include "core/explain/Explain.h"
#include "core/explain/ExplainText.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

// Values are compared with ==, which GMP defines only for fractions in lowest terms. The string
// constructor does not reduce, so the texts must already be reduced: "1/3", not "2/6".
std::vector<mpq_class> Q(std::initializer_list<const char*> texts) {
  std::vector<mpq_class> values;
  for (const char* text : texts) values.emplace_back(text);
  return values;
}

// The store is kept as the solve left it, together with the state. Row numbers and relations in an
// explanation refer to these stored rows, which can differ from the typed ones where a right-hand
// side was negative.
struct Solved {
  ModelStore Store;
  SolverState State;
};

// Solves the copy inside the result, so rewrites by the solve are visible to the caller. The check
// is EXPECT because ASSERT cannot be used in a function that returns a value; a refused solve
// therefore does not stop the test, and callers assert SolveState themselves.
Solved SolveLp(const Lp& lp) {
  Solved s{MakeStore(lp), {}};
  EXPECT_EQ(Solve(s.Store, s.State), SolveMessage::kNone);
  return s;
}

std::vector<std::string> Lines(const Solved& s, const Explanation& e) {
  return ExplanationLines(s.Store, OutcomeOf(s.State), e);
}

TEST(ExplainTest, TwoParallelRowsConflict) {
  // max x1 + x2;  x1 + x2 <= 2;  x1 + x2 >= 4.
  const Solved s = SolveLp({0, {1, 1}, {}, {{1, 1}, {1, 1}}, {"<=", ">="}, {2, 4}});
  ASSERT_EQ(s.State.SolveState, kInfeasible);
  const Explanation e = ExplainOutcome(s.Store, s.State.SolveState);
  ASSERT_EQ(e.Verdict, ExplainVerdict::kInfeasible);
  EXPECT_EQ(e.Rows, (std::vector<int32_t>{0, 1}));
  // A <= row takes a multiplier of at least 0 and a >= row one of at most 0, so the sum is always
  // a <= statement. Here the left sides cancel and the right side is 1·2 - 1·4 = -2.
  EXPECT_EQ(e.Multipliers, Q({"1", "-1"}));
  // Certificate lines number the rows from 1, while Rows counts from 0.
  EXPECT_EQ(CertificateLines(e), (std::vector<std::string>{"row 1 1", "row 2 -1"}));
  EXPECT_EQ(Lines(s, e),
            (std::vector<std::string>{
                "原因分析：此优化问题无可行解",
                "下面 2 个约束互相矛盾；去掉其中任意一个，其余约束连同变量的符号条件就能同时满足：",
                "  约束1：  X1 +X2<=2    乘数 1",
                "  约束2：  X1 +X2>=4    乘数 -1",
                "把各约束乘以乘数后相加（乘数为负时不等号反向）：",
                "  1×约束1 - 1×约束2：0 ≤ -2",
                "即 0 ≤ -2，矛盾。",
            }));
}

TEST(ExplainTest, RewrittenRowAndAnUninvolvedRow) {
  // max x1 + x2;  x1 - x2 <= 5;  x1 <= 1;  x2 <= 1;  -x1 - x2 <= -3, which the
  // solve stores as x1 + x2 >= 3. The first row takes no part.
  const Solved s = SolveLp({0,
                            {1, 1},
                            {},
                            {{1, -1}, {1, 0}, {0, 1}, {-1, -1}},
                            {"<=", "<=", "<=", "<="},
                            {5, 1, 1, -3}});
  ASSERT_EQ(s.State.SolveState, kInfeasible);
  // The multiplier's sign follows the stored relation, so this is checked first: the row typed as
  // <= takes -1 below because it is now a >= row. The sum is then (x1) + (x2) - (x1 + x2) = 0
  // against 1 + 1 - 3 = -1.
  ASSERT_EQ(s.Store.ConsType[3], Relation::kGreaterEqual);
  const Explanation e = ExplainOutcome(s.Store, s.State.SolveState);
  ASSERT_EQ(e.Verdict, ExplainVerdict::kInfeasible);
  EXPECT_EQ(e.Rows, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(e.Multipliers, Q({"1", "1", "-1"}));
  EXPECT_EQ(Lines(s, e),
            (std::vector<std::string>{
                "原因分析：此优化问题无可行解",
                "下面 3 个约束互相矛盾；去掉其中任意一个，其余约束连同变量的符号条件就能同时满足：",
                "  约束2：  X1    <=1    乘数 1",
                "  约束3：      X2<=1    乘数 1",
                "  约束4：  X1 +X2>=3    乘数 -1",
                "把各约束乘以乘数后相加（乘数为负时不等号反向）：",
                "  1×约束2 + 1×约束3 - 1×约束4：0 ≤ -1",
                "即 0 ≤ -1，矛盾。",
            }));
}

TEST(ExplainTest, FreeVariableAndEqualityLeaveASignConditionToContradict) {
  // min x1 + x2, x1 free;  x1 + x2 = 1;  x1 >= 2;  x2 >= 0.5.
  // Rows 1 and 2 force x2 <= -1 against x2 >= 0.
  const Solved s = SolveLp(
      {1, {1, 1}, {"无约束", ">=0"}, {{1, 1}, {1, 0}, {0, 1}}, {"=", ">=", ">="}, {1, 2, 0.5}});
  ASSERT_EQ(s.State.SolveState, kInfeasible);
  const Explanation e = ExplainOutcome(s.Store, s.State.SolveState);
  ASSERT_EQ(e.Verdict, ExplainVerdict::kInfeasible);
  EXPECT_EQ(e.Rows, (std::vector<int32_t>{0, 1}));
  // A free variable must cancel exactly, while one with a sign condition may keep a positive
  // coefficient. Row 1 minus row 2 removes x1 and leaves x2 <= 1 - 2 = -1. Row 3 is not needed,
  // since x2 >= 0 already contradicts that.
  EXPECT_EQ(e.Multipliers, Q({"1", "-1"}));
  const std::vector<std::string> lines = Lines(s, e);
  // Two opening lines, one line for each of the two rows, the instruction, the combination and the
  // conclusion; the indices below depend on this layout.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "  1×约束1 - 1×约束2：X2 ≤ -1");
  EXPECT_EQ(lines[6], "由于 X2 ≥ 0 且它们的系数都为正，左边不小于 0，而右边 -1 < 0，矛盾。");
}

TEST(ExplainTest, MostlyGreaterRowsAreCombinedWithGreaterEqual) {
  // x1 + x2 >= 3;  x1 - x2 >= 1;  x1 <= 1.5: adding the first two gives
  // 2x1 >= 4, against 2 times the third.
  const Solved s =
      SolveLp({0, {1, 1}, {}, {{1, 1}, {1, -1}, {1, 0}}, {">=", ">=", "<="}, {3, 1, 1.5}});
  ASSERT_EQ(s.State.SolveState, kInfeasible);
  const Explanation e = ExplainOutcome(s.Store, s.State.SolveState);
  ASSERT_EQ(e.Verdict, ExplainVerdict::kInfeasible);
  EXPECT_EQ(e.Rows, (std::vector<int32_t>{0, 1, 2}));
  // In the <= form the right side is -3 - 1 + 2·1.5 = -1. The certificate keeps these signs, but
  // the text negates all three multipliers and turns the relation, giving 0 >= 3 + 1 - 3 = 1, so
  // that most rows appear with a positive multiplier.
  EXPECT_EQ(e.Multipliers, Q({"-1", "-1", "2"}));
  EXPECT_EQ(CertificateLines(e), (std::vector<std::string>{"row 1 -1", "row 2 -1", "row 3 2"}));
  const std::vector<std::string> lines = Lines(s, e);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "  约束1：  X1 +X2>=3      乘数 1");
  EXPECT_EQ(lines[4], "  约束3：  X1    <=1.5    乘数 -2");
  EXPECT_EQ(lines[6], "  1×约束1 + 1×约束2 - 2×约束3：0 ≥ 1");
  EXPECT_EQ(lines[7], "即 0 ≥ 1，矛盾。");
}

TEST(ExplainTest, DataAreTheDecimalsAsTyped) {
  // 0.1 x1 + 0.2 x2 >= 0.30000000000000004 and x1 + 2 x2 <= 3 conflict by
  // 4e-17 in exact decimals; in binary 0.1 + 0.2 is that very double.
  // The floating-point solve refuses it as unreliable; the explanation, like
  // the exact answer that then replaces the outcome, works on the data.
  Solved s{MakeStore({0, {1, 1}, {}, {{0.1, 0.2}, {1, 2}}, {">=", "<="}, {0.30000000000000004, 3}}),
           {}};
  // SolveLp expects a solve without a message, so this model is set up and solved by hand.
  EXPECT_EQ(Solve(s.Store, s.State), SolveMessage::kUnreliable);
  // ExplainOutcome chooses the proof by a SolveState. With the solve refused, the proof is
  // requested directly, and the outcome for the text is likewise filled in by hand.
  const Explanation e = ExplainInfeasible(s.Store);
  ASSERT_EQ(e.Verdict, ExplainVerdict::kInfeasible);
  // -10 times row 1 cancels row 2 exactly and gives -3.0000000000000004 + 3 = -4e-16, the right
  // side in the last line. The gap of 4e-17 in the data appears ten times larger.
  EXPECT_EQ(e.Multipliers, Q({"-10", "1"}));
  const std::vector<std::string> lines = ExplanationLines(s.Store, {.SolveState = kInfeasible}, e);
  EXPECT_EQ(lines.back(), "即 0 ≤ -0.0000000000000004，矛盾。");

  // With 0.3 the same rows meet on the line x1 + 2 x2 = 3: a model called
  // infeasible is answered with a point, not a made-up proof.
  ModelStore feasible = s.Store;
  feasible.RhsVec[0] = 0.3;
  const Explanation f = ExplainOutcome(feasible, kInfeasible);
  ASSERT_EQ(f.Verdict, ExplainVerdict::kFeasible);
  // Many points satisfy both rows, so the point is checked against the rows rather than compared
  // with fixed values.
  EXPECT_TRUE(testing::FeasibleOn(feasible, testing::AllRowsOf(feasible), f.Point));
  EXPECT_TRUE(CertificateLines(f).empty());
  const std::vector<std::string> text = ExplanationLines(feasible, {.SolveState = kInfeasible}, f);
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(
      text[0],
      "原因分析：报告称此优化问题无可行解，但精确计算（有理数运算）表明下面的点满足全部约束：");
}

TEST(ExplainTest, ARowWithoutVariablesConflictsAlone) {
  // 0 x1 + 0 x2 <= -1 is stored as 0 >= 1 after the rewrite; 0 = 5 stays.
  struct Case {
    const char* rel;
    double rhs;
    const char* multiplier;  // the certificate's
    const char* combined;
    const char* conclusion;
  };
  // An "=" row may take either sign, but the right side of the sum must be negative, so 0 = 5
  // needs -1, giving -5. With a single negative multiplier the text turns the relation in both
  // cases and shows multiplier 1 with >=.
  const Case cases[] = {
      {"<=", -1, "-1", "  1×约束2：0 ≥ 1", "即 0 ≥ 1，矛盾。"},
      {"=", 5, "-1", "  1×约束2：0 ≥ 5", "即 0 ≥ 5，矛盾。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    const Solved s = SolveLp({0, {1, 1}, {}, {{1, 1}, {0, 0}}, {"<=", c.rel}, {4, c.rhs}});
    ASSERT_EQ(s.State.SolveState, kInfeasible);
    const Explanation e = ExplainOutcome(s.Store, s.State.SolveState);
    ASSERT_EQ(e.Verdict, ExplainVerdict::kInfeasible);
    EXPECT_EQ(e.Rows, (std::vector<int32_t>{1}));
    EXPECT_EQ(e.Multipliers, Q({c.multiplier}));
    const std::vector<std::string> lines = Lines(s, e);
    // Only one row is listed, so the combination is at index 4 and the conclusion at index 5.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], c.combined);
    EXPECT_EQ(lines[5], c.conclusion);
  }
}

TEST(ExplainTest, UnboundedRayOfTheTextbookModel) {
  // max x1 + x2;  x1 - x2 <= 1;  x1 - 2 x2 <= 2.
  const Solved s = SolveLp({0, {1, 1}, {}, {{1, -1}, {1, -2}}, {"<=", "<="}, {1, 2}});
  ASSERT_EQ(s.State.SolveState, kUnbounded);
  const Explanation e = ExplainOutcome(s.Store, s.State.SolveState);
  ASSERT_EQ(e.Verdict, ExplainVerdict::kUnbounded);
  EXPECT_EQ(e.Point, Q({"1", "0"}));
  // Along (1, 1) row 1 changes by 1 - 1 = 0 and row 2 by 1 - 2 = -1, so neither is ever broken,
  // while the objective grows by 2 for each unit of t. Directions are scaled to coprime integers,
  // which fixes the length and allows an exact comparison.
  EXPECT_EQ(e.Direction, Q({"1", "1"}));
  EXPECT_EQ(CertificateLines(e), (std::vector<std::string>{"point 1 0", "ray 1 1"}));
  EXPECT_EQ(Lines(s, e),
            (std::vector<std::string>{
                "原因分析：此优化问题的最优解为无界解",
                "从可行点 X0 出发沿方向 d 前进：X(t) = X0 + t·d 对每个 t ≥ 0 都可行，而 MaxZ "
                "随 t 无限增大：",
                "  X0 = (1，0)",
                "  d = (1，1)",
                "  X(t)：X1 = 1 + t，X2 = t",
                "代入各约束（t ≥ 0 时都成立）：",
                "  约束1：  X1 -X2<=1    左边 = 1 ≤ 1",
                "  约束2：  X1-2X2<=2    左边 = 1 - t ≤ 2",
                "符号条件：X1 = 1 + t ≥ 0，X2 = t ≥ 0",
                "目标函数：MaxZ = 1 + 2t，t 无限增大时 MaxZ 无限增大。",
            }));
}

TEST(ExplainTest, UnboundedMinimumAlongAFreeVariable) {
  // min x1 + 3 x2, x1 free;  x1 - x2 <= 2;  3 x2 = 1.
  const Solved s = SolveLp({1, {1, 3}, {"无约束", ">=0"}, {{1, -1}, {0, 3}}, {"<=", "="}, {2, 1}});
  ASSERT_EQ(s.State.SolveState, kUnbounded);
  const Explanation e = ExplainOutcome(s.Store, s.State.SolveState);
  ASSERT_EQ(e.Verdict, ExplainVerdict::kUnbounded);
  // Checks the ray from its definition, apart from the fixed values below. An "=" row allows no
  // change along the ray, so x2 has to stay at 1/3 and only the free x1 can move, downwards
  // because this is a minimisation.
  EXPECT_EQ(testing::RayFault(s.Store, e.Point, e.Direction), "");
  EXPECT_EQ(e.Point, Q({"0", "1/3"}));
  EXPECT_EQ(e.Direction, Q({"-1", "0"}));
  EXPECT_EQ(CertificateLines(e), (std::vector<std::string>{"point 0 1/3", "ray -1 0"}));
  // Having no sign condition, X1 is left out of that line. The objective starts at 0 + 3·(1/3) = 1
  // and falls by t.
  EXPECT_EQ(Lines(s, e),
            (std::vector<std::string>{
                "原因分析：此优化问题的最优解为无界解",
                "从可行点 X0 出发沿方向 d 前进：X(t) = X0 + t·d 对每个 t ≥ 0 都可行，而 MinZ "
                "随 t 无限减小：",
                "  X0 = (0，1/3)",
                "  d = (-1，0)",
                "  X(t)：X1 = -t，X2 = 1/3",
                "代入各约束（t ≥ 0 时都成立）：",
                "  约束1：  X1 -X2<=2    左边 = -1/3 - t ≤ 2",
                "  约束2：     3X2=1     左边 = 1 = 1",
                "符号条件：X2 = 1/3 ≥ 0",
                "目标函数：MinZ = 1 - t，t 无限增大时 MinZ 无限减小。",
            }));
}

TEST(ExplainTest, OtherOutcomesAndDataHaveNothingToProve) {
  const Solved s =
      SolveLp({0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}});
  // An optimum or an unsolved model claims nothing that a conflict or a ray could prove.
  EXPECT_EQ(ExplainOutcome(s.Store, kUniqueOptimum).Verdict, ExplainVerdict::kNoSuchOutcome);
  EXPECT_EQ(ExplainOutcome(s.Store, kNotSolved).Verdict, ExplainVerdict::kNoSuchOutcome);
  const Explanation bounded = ExplainOutcome(s.Store, kUnbounded);
  ASSERT_EQ(bounded.Verdict, ExplainVerdict::kBounded);
  // A wrong claim of unboundedness is answered with a feasible point, here the optimum: row 2
  // gives 2·6 = 12 and row 3 gives 3·2 + 2·6 = 18, both met with equality.
  EXPECT_EQ(bounded.Point, Q({"2", "6"}));

  ModelStore nan = s.Store;
  // The matrix is indexed by column, then row: this is the coefficient of x2 in row 3. NaN has no
  // rational value, so no exact proof can be formed. The copy keeps s.Store usable for the next
  // check.
  nan.CoefMatrix[1][2] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ExplainOutcome(nan, kInfeasible).Verdict, ExplainVerdict::kNotFinite);

  // Set before the call, so the result does not depend on timing.
  std::atomic<bool> cancel{true};
  EXPECT_EQ(ExplainOutcome(s.Store, kInfeasible, &cancel).Verdict, ExplainVerdict::kCancelled);
}

// A reduced fraction has a finite decimal form just when its denominator has no prime factors but
// 2 and 5: 40 = 2·2·2·5 gives 0.025, while 1/3 stays a fraction.
TEST(ExplainTest, ExactTextWritesFiniteDecimalsAsDecimals) {
  EXPECT_EQ(ExactText(mpq_class("-5/2")), "-2.5");
  EXPECT_EQ(ExactText(mpq_class("1/3")), "1/3");
  EXPECT_EQ(ExactText(mpq_class("-1/40")), "-0.025");
  EXPECT_EQ(ExactText(mpq_class("7")), "7");
  EXPECT_EQ(ExactText(mpq_class("0")), "0");
  EXPECT_EQ(ExactText(mpq_class("3/20"), {.DecimalSeparator = ","}), "0,15");
}

}  // namespace
}  // namespace tarnel
