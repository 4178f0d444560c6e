// An exact optimum is shown only where the doubles nearest to it are still an
// optimal, feasible point: values beyond the double range (1e-600 rounds to
// 0) must not be reported as a point they are not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LpFixture.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactNumber.h"
#include "core/exact/RoundedAnswer.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

// max 1e300 X1 + 1e-300 X2, 1e300 X1 + 1e-300 X2 <= 1e-300, X1 + X2 <= 1.
// Exactly, the optimum is 1e-300 (as the doubles hold it); the point the exact
// path finds has X1 about 1e-600, which rounds to 0, and (0, 0) has the
// objective 0.
const Lp kTinyOptimum{.Cost = {1e300, 1e-300},
                      .A = {{1e300, 1e-300}, {1, 1}},
                      .Rel = {"<=", "<="},
                      .Rhs = {1e-300, 1}};

TEST(RoundedAnswerTest, AnOptimumThatRoundsToAnotherPointIsNotShown) {
  ModelStore store = MakeStore(kTinyOptimum);
  SolverState state;
  ExactFallbackTrace trace;
  const SolveMessage message = SolveWithExactFallback(store, state, nullptr, {.Trace = &trace});
  ASSERT_TRUE(trace.Tier1Ran || trace.Tier2Ran) << "the exact path did not run";
  EXPECT_EQ(message, SolveMessage::kNotRepresentable);
  EXPECT_EQ(SolveMessageText(message), "最优解的数值超出双精度数能准确表示的范围，无法可靠地显示");
  EXPECT_EQ(state.SolveState, kNotSolved);
  EXPECT_EQ(state.ObjValue, 0.0);
  EXPECT_EQ(store.Solution, (std::vector<double>{0.0, 0.0}));
}

// The check itself, on exact answers made by hand: the objective and every
// row at the rounded point, relative to the sizes involved, with no floor.
TEST(RoundedAnswerTest, JudgesTheRoundedPoint) {
  const mpq_class tiny = ExactFromDouble(1e-300) * ExactFromDouble(1e-300);  // 1e-600
  const mpq_class third(1, 3);
  const struct {
    std::string Name;
    Lp Model;
    std::vector<mpq_class> Solution;
    mpq_class Objective;  // maximisation form
    bool Holds;
  } cases[] = {
      {.Name = "in range: thirds round to nearby doubles",
       .Model = {.Cost = {1, 1}, .A = {{3, 0}, {0, 3}}, .Rel = {"<=", "="}, .Rhs = {1, 1}},
       .Solution = {third, third},
       .Objective = 2 * third,
       .Holds = true},
      {.Name = "the objective of the rounded point is another",
       .Model = kTinyOptimum,
       .Solution = {tiny, 0},
       .Objective = ExactFromDouble(1e-300),
       .Holds = false},
      {.Name = "a row the rounded point breaks",
       .Model = {.Cost = {0}, .A = {{1e300}}, .Rel = {">="}, .Rhs = {1e-300}},
       .Solution = {tiny},
       .Objective = 0,
       .Holds = false},
      {.Name = "a minimisation: the objective in the maximisation form",
       .Model = {.OptType = 1, .Cost = {2}, .A = {{1}}, .Rel = {">="}, .Rhs = {1}},
       .Solution = {1},
       .Objective = -2,
       .Holds = true},
      {.Name = "zero everywhere",
       .Model = {.Cost = {0}, .A = {{1}}, .Rel = {"<="}, .Rhs = {0}},
       .Solution = {0},
       .Objective = 0,
       .Holds = true},
  };
  for (const auto& c : cases) {
    ExactResult result;
    result.SolveState = kUniqueOptimum;
    result.Solution = c.Solution;
    result.ObjValue = c.Objective;
    EXPECT_EQ(RoundedOptimumHolds(MakeStore(c.Model), result), c.Holds) << c.Name;
    result.SolveState = kUnbounded;  // only an optimum shows a point
    EXPECT_TRUE(RoundedOptimumHolds(MakeStore(c.Model), result)) << c.Name;
  }
}

}  // namespace
}  // namespace tarnel
