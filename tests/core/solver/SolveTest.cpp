#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "LpFixture.h"
#include "core/solver/BasisCheck.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

struct OutcomeCase {
  std::string Name;
  Lp Model;
  SolveMessage Message;
  OutcomeCode State;
  double Obj;
  std::vector<double> Solution;
  int32_t Pivots;  // -1: not checked
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.Name; }

class SolveOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(SolveOutcomeTest, GivesOutcomeObjectiveAndSolution) {
  const OutcomeCase& c = GetParam();
  ModelStore store = MakeStore(c.Model);
  SolverState state;
  state.SolveState = OutcomeFromByte(77);  // must be overwritten
  state.ObjValue = 5.0;
  EXPECT_EQ(Solve(store, state), c.Message);
  EXPECT_EQ(state.SolveState, c.State);
  EXPECT_EQ(state.ObjValue, c.Obj);
  EXPECT_EQ(store.Solution, c.Solution);
  if (c.Pivots >= 0) {
    EXPECT_EQ(state.PivotCount, c.Pivots);
  }
  if (c.Message == SolveMessage::kNone) {
    EXPECT_EQ(BasisProblem(state, state.StdModel.ColCount - state.ArtCount), "");
  }
}

const char* kLe = "<=";
const char* kGe = ">=";
const char* kEq = "=";

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SolveOutcomeTest,
    ::testing::Values(
        OutcomeCase{.Name = "MaxOnePhase",
                    .Model = {.OptType = 0,
                              .Cost = {2, 3},
                              .A = {{1, 1}, {1, 2}},
                              .Rel = {kLe, kLe},
                              .Rhs = {4, 6}},
                    .Message = SolveMessage::kNone,
                    .State = kUniqueOptimum,
                    .Obj = 10,
                    .Solution = {2, 2},
                    .Pivots = 2},
        OutcomeCase{.Name = "MinTwoPhases",
                    .Model = {.OptType = 1,
                              .Cost = {2, 3},
                              .A = {{1, 1}, {1, 2}},
                              .Rel = {kGe, kGe},
                              .Rhs = {4, 6}},
                    .Message = SolveMessage::kNone,
                    .State = kUniqueOptimum,
                    .Obj = -10,
                    .Solution = {2, 2},
                    .Pivots = -1},
        // x2 is unbounded although x1 has the larger... equal reduced cost and
        // would enter: every positive reduced cost is tested.
        OutcomeCase{.Name = "UnboundedTestsEveryColumn",
                    .Model = {.OptType = 0,
                              .Cost = {1, 1},
                              .A = {{1, -1}, {1, -2}},
                              .Rel = {kLe, kLe},
                              .Rhs = {1, 2}},
                    .Message = SolveMessage::kNone,
                    .State = kUnbounded,
                    .Obj = 0,
                    .Solution = {0, 0},
                    .Pivots = 1},
        OutcomeCase{.Name = "InfeasibleKeepsPhase1Optimum",
                    .Model = {.OptType = 0,
                              .Cost = {1, 1},
                              .A = {{1, 1}, {1, 1}},
                              .Rel = {kLe, kGe},
                              .Rhs = {2, 4}},
                    .Message = SolveMessage::kNone,
                    .State = kInfeasible,
                    .Obj = -2,
                    .Solution = {0, 0},
                    .Pivots = -1},
        OutcomeCase{.Name = "ManyOptima",
                    .Model = {.OptType = 0,
                              .Cost = {1, 1},
                              .A = {{1, 1}, {1, -1}},
                              .Rel = {kLe, kLe},
                              .Rhs = {4, 2}},
                    .Message = SolveMessage::kNone,
                    .State = kManyOptima,
                    .Obj = 4,
                    .Solution = {3, 1},
                    .Pivots = -1},
        OutcomeCase{.Name = "DegeneratePivotZeroRatioWins",
                    .Model = {.OptType = 0,
                              .Cost = {1, 0},
                              .A = {{1, 1}, {1, -1}},
                              .Rel = {kLe, kLe},
                              .Rhs = {2, 0}},
                    .Message = SolveMessage::kNone,
                    .State = kUniqueOptimum,
                    .Obj = 1,
                    .Solution = {1, 1},
                    .Pivots = 2},
        OutcomeCase{.Name = "NoMoreColumnsThanRowsIsRefused",
                    .Model = {.OptType = 0, .Cost = {1}, .A = {{1}}, .Rel = {kEq}, .Rhs = {5}},
                    .Message = SolveMessage::kSinglePoint,
                    .State = kNotSolved,
                    .Obj = 0,
                    .Solution = {0},
                    .Pivots = 0},
        // Equal reduced costs: the lower column enters, and x2 is left with a
        // reduced cost of exactly zero.
        OutcomeCase{
            .Name = "EqualReducedCostsPickLowerColumn",
            .Model = {.OptType = 0, .Cost = {1, 1}, .A = {{1, 1}}, .Rel = {kLe}, .Rhs = {2}},
            .Message = SolveMessage::kNone,
            .State = kManyOptima,
            .Obj = 2,
            .Solution = {2, 0},
            .Pivots = 1},
        // A free variable that ends negative is read from its copy column.
        OutcomeCase{.Name = "FreeVariableNegativeValue",
                    .Model = {.OptType = 1,
                              .Cost = {1},
                              .Signs = {"无约束"},
                              .A = {{1}},
                              .Rel = {kGe},
                              .Rhs = {-3}},
                    .Message = SolveMessage::kNone,
                    .State = kUniqueOptimum,
                    .Obj = 3,
                    .Solution = {-3},
                    .Pivots = 1},
        OutcomeCase{.Name = "FreeVariablePositiveValue",
                    .Model = {.OptType = 0,
                              .Cost = {1, 0},
                              .Signs = {"无约束", ">=0"},
                              .A = {{1, 1}},
                              .Rel = {kLe},
                              .Rhs = {4}},
                    .Message = SolveMessage::kNone,
                    .State = kUniqueOptimum,
                    .Obj = 4,
                    .Solution = {4, 0},
                    .Pivots = 1},
        // The unit column x1 lies in a "<=" row: it must not take the row
        // from the slack, or two basic columns would share it.
        OutcomeCase{.Name = "UnitColumnInLessEqualRowIsOrdinary",
                    .Model = {.OptType = 0,
                              .Cost = {1, 1},
                              .A = {{1, 1}, {0, 1}},
                              .Rel = {kLe, kGe},
                              .Rhs = {4, 1}},
                    .Message = SolveMessage::kNone,
                    .State = kManyOptima,
                    .Obj = 4,
                    .Solution = {3, 1},
                    .Pivots = -1},
        // x1 and x2 are both unit columns of the same "=" row.
        OutcomeCase{.Name = "TwoUnitColumnsInOneRow",
                    .Model = {.OptType = 0,
                              .Cost = {1, 2, 1},
                              .A = {{1, 1, 0}, {0, 0, 1}},
                              .Rel = {kEq, kLe},
                              .Rhs = {2, 5}},
                    .Message = SolveMessage::kNone,
                    .State = kUniqueOptimum,
                    .Obj = 9,
                    .Solution = {0, 2, 5},
                    .Pivots = -1},
        // A redundant equality leaves an artificial basic at zero after
        // phase 1; it must stay at zero through phase 2.
        OutcomeCase{.Name = "RedundantEqualityRow",
                    .Model = {.OptType = 0,
                              .Cost = {1, 0},
                              .A = {{1, 1}, {2, 2}},
                              .Rel = {kEq, kEq},
                              .Rhs = {2, 4}},
                    .Message = SolveMessage::kNone,
                    .State = kUniqueOptimum,
                    .Obj = 2,
                    .Solution = {2, 0},
                    .Pivots = -1},
        // Overflow in the ratio test: the solve is abandoned as not solved.
        OutcomeCase{
            .Name = "OverflowEndsNotSolved",
            .Model = {.OptType = 0, .Cost = {1}, .A = {{1e-300}}, .Rel = {kLe}, .Rhs = {1e300}},
            .Message = SolveMessage::kNumericOverflow,
            .State = kNotSolved,
            .Obj = 0,
            .Solution = {0},
            .Pivots = 1}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.Name; });

TEST(SolveTest, RewritesNegativeRightHandSidesOnceAndForAll) {
  ModelStore store = MakeStore({.OptType = 0,
                                .Cost = {1, 1},
                                .A = {{-1, -2}, {3, 0}, {1, 1}},
                                .Rel = {kGe, kEq, kLe},
                                .Rhs = {-4, -6, 0}});
  SolverState state;
  EXPECT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_EQ(store.ConsType,
            (std::vector<Relation>{Relation::kLessEqual, Relation::kEqual, Relation::kLessEqual}));
  EXPECT_EQ(store.RhsVec, (std::vector<double>{4, 6, 0}));
  EXPECT_EQ(store.CoefMatrix[0], (std::vector<double>{1, -3, 1}));
  EXPECT_EQ(store.CoefMatrix[1], (std::vector<double>{2, 0, 1}));
  EXPECT_TRUE(std::signbit(store.CoefMatrix[1][1])) << "the flipped zero is a negative zero";

  const ModelStore after_first = store;
  std::fill(store.Solution.begin(), store.Solution.end(), 0.0);
  EXPECT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_EQ(store.RhsVec, after_first.RhsVec);
  EXPECT_EQ(store.ConsType, after_first.ConsType);
  EXPECT_EQ(store.CoefMatrix, after_first.CoefMatrix);
}

TEST(SolveTest, SetsSignFlagsEvenWhenRefused) {
  ModelStore store = MakeStore(
      {.OptType = 0, .Cost = {1}, .Signs = {">=0"}, .A = {{1}}, .Rel = {kEq}, .Rhs = {5}});
  SolverState state;
  EXPECT_EQ(Solve(store, state), SolveMessage::kSinglePoint);
  EXPECT_TRUE(state.AnyNonNeg);
  EXPECT_FALSE(state.AnyFree);
  EXPECT_FALSE(state.IsMin);
}

TEST(SolveTest, MinimisationSetsIsMinAndNegatedObjective) {
  ModelStore store =
      MakeStore({.OptType = 1, .Cost = {1, 1}, .A = {{1, 2}}, .Rel = {kGe}, .Rhs = {4}});
  SolverState state;
  EXPECT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_TRUE(state.IsMin);
  EXPECT_EQ(state.SolveState, kUniqueOptimum);
  EXPECT_EQ(state.ObjValue, -2);
  EXPECT_EQ(store.Solution, (std::vector<double>{0, 2}));
}

// A textbook cycling example: the largest-reduced-cost rule with lowest-row
// ties returns to its starting basis after six degenerate pivots; the
// degenerate-pivot counter must break the cycle.
TEST(SolveTest, CyclingModelTerminatesAtTheOptimum) {
  ModelStore store = MakeStore({.OptType = 0,
                                .Cost = {10, -57, -9, -24},
                                .A = {{0.5, -5.5, -2.5, 9}, {0.5, -1.5, -0.5, 1}, {1, 0, 0, 0}},
                                .Rel = {kLe, kLe, kLe},
                                .Rhs = {0, 0, 1}});
  SolverState state;
  EXPECT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_EQ(state.SolveState, kUniqueOptimum);
  EXPECT_EQ(state.ObjValue, 1);
  EXPECT_EQ(store.Solution, (std::vector<double>{1, 0, 1, 0}));
  EXPECT_GT(state.PivotCount, 50) << "the model should have cycled before the counter stepped in";
}

// Regression: the leaving row under Bland's rule. Once 50 degenerate pivots
// in a row have switched the rules, the row that leaves among equal smallest
// ratios is the one whose basic column has the lowest index, not the lowest
// row. Both textbook cycling models below reach Bland's rule with two rows
// tied at ratio 0; taking the other row of the tie still ends at an optimum,
// but after 52 pivots instead of 55 and, on the second model, with other
// rounding in the last bits of the answer.
TEST(SolveTest, BlandLeavingTieGoesToTheLowestBasicColumn) {
  // max 10x1 - 57x2 - 9x3 - 24x4
  //   0.5x1 - 5.5x2 - 2.5x3 + 9x4 <= 0;  0.5x1 - 1.5x2 - 0.5x3 + x4 <= 0;  x1 <= 1
  ModelStore cycling = MakeStore({.OptType = 0,
                                  .Cost = {10, -57, -9, -24},
                                  .A = {{0.5, -5.5, -2.5, 9}, {0.5, -1.5, -0.5, 1}, {1, 0, 0, 0}},
                                  .Rel = {kLe, kLe, kLe},
                                  .Rhs = {0, 0, 1}});
  SolverState state;
  ASSERT_EQ(Solve(cycling, state), SolveMessage::kNone);
  EXPECT_EQ(state.PivotCount, 55);
  EXPECT_EQ(cycling.Solution, (std::vector<double>{1, 0, 1, 0}));

  // The same with a fifth column -10x5 of entries 0.5, 3, -0.5.
  ModelStore wider =
      MakeStore({.OptType = 0,
                 .Cost = {10, -57, -9, -24, -10},
                 .A = {{0.5, -5.5, -2.5, 9, 0.5}, {0.5, -1.5, -0.5, 1, 3}, {1, 0, 0, 0, -0.5}},
                 .Rel = {kLe, kLe, kLe},
                 .Rhs = {0, 0, 1}});
  ASSERT_EQ(Solve(wider, state), SolveMessage::kNone);
  EXPECT_EQ(state.PivotCount, 55);
  EXPECT_EQ(state.SolveState, kUniqueOptimum);
  EXPECT_EQ(state.ObjValue, 0x1.000000000000cp+0);
  EXPECT_EQ(wider.Solution,
            (std::vector<double>{0x1.0000000000005p+0, 0, 0x1.0000000000004p+0, 0, 0}));
  EXPECT_EQ(BasisProblem(state, state.StdModel.ColCount), "");
}

// Regression: in phase 2 a free variable's copy column costs the negated
// cost of its own column. max -x1 with x1 free, x2 >= 0, -x1 + x2 <= 3 and
// x2 >= 1 (an artificial column, so two phases): phase 1 makes x2 = 1, and in
// phase 2 only the copy column can improve the objective (it carries +1), so
// it enters and x1 = -2. Costed 0.0, it would never enter and the answer
// would be x1 = 0 with objective 0.
TEST(SolveTest, FreeVariableCopyColumnCarriesTheNegatedCostInPhaseTwo) {
  ModelStore store = MakeStore({.OptType = 0,
                                .Cost = {-1, 0},
                                .Signs = {"无约束", ">=0"},
                                .A = {{-1, 1}, {0, 1}},
                                .Rel = {kLe, kGe},
                                .Rhs = {3, 1}});
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_TRUE(state.NeedPhase1);
  EXPECT_EQ(state.SolveState, kUniqueOptimum);
  EXPECT_EQ(state.ObjValue, 2);
  EXPECT_EQ(store.Solution, (std::vector<double>{-2, 1}));
}

// Regression: Bland's rule takes over after exactly 50 consecutive
// degenerate pivots. This widened textbook cycling model (two more columns,
// a fourth row) keeps pivoting degenerately until then; switching one pivot
// earlier ends it after 51 pivots instead of 56.
TEST(SolveTest, BlandsRuleStartsAtTheFiftiethDegeneratePivot) {
  // max 10x1 - 57x2 - 9x3 - 24x4 + 10x5 - 5x6
  ModelStore store = MakeStore({.OptType = 0,
                                .Cost = {10, -57, -9, -24, 10, -5},
                                .A = {{0.5, -5.5, -2.5, 9, 0.5, 1},
                                      {0.5, -1.5, -0.5, 1, 1, 2},
                                      {1, 0, 0, 0, 0.5, 0},
                                      {-0.5, -0.5, 0.5, 2, -0.5, 0}},
                                .Rel = {kLe, kLe, kLe, kLe},
                                .Rhs = {0, 0, 1, 0}});
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_EQ(state.PivotCount, 56);
  EXPECT_EQ(state.SolveState, kUniqueOptimum);
  EXPECT_EQ(state.ObjValue, 1);
  EXPECT_EQ(store.Solution, (std::vector<double>{1, 0, 1, 0, 0, 0}));
}

// Regression: the switch to Bland's rule happens at the 50th consecutive
// degenerate pivot, not the 51st. Beale's cycling model
//   max 10x1 - 57x2 - 9x3 - 24x4
//   0.5x1 - 5.5x2 - 2.5x3 + 9x4 <= 0,  0.5x1 - 1.5x2 - 0.5x3 + x4 <= 0,  x1 <= 1
// with three more columns x5..x7 (costs 1000..1002, each bounded by x <= 0)
// that enter first, degenerately, so that the cycle is at a step where the
// two rules part exactly at pivot 50: switching there ends after 52 pivots,
// one pivot later after 58.
TEST(SolveTest, BlandsRuleTakesTheFiftiethDegeneratePivotItself) {
  ModelStore store = MakeStore({.OptType = 0,
                                .Cost = {10, -57, -9, -24, 1000, 1001, 1002},
                                .Signs = {},
                                .A = {{0.5, -5.5, -2.5, 9, 0, 0, 0},
                                      {0.5, -1.5, -0.5, 1, 0, 0, 0},
                                      {1, 0, 0, 0, 0, 0, 0},
                                      {0, 0, 0, 0, 1, 0, 0},
                                      {0, 0, 0, 0, 0, 1, 0},
                                      {0, 0, 0, 0, 0, 0, 1}},
                                .Rel = {kLe, kLe, kLe, kLe, kLe, kLe},
                                .Rhs = {0, 0, 1, 0, 0, 0}});
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_EQ(state.PivotCount, 52);
  EXPECT_EQ(state.SolveState, kUniqueOptimum);
  EXPECT_EQ(state.ObjValue, 1);
  EXPECT_EQ(store.Solution, (std::vector<double>{1, 0, 1, 0, 0, 0, 0}));
}

// Regression: a pivot with a positive ratio restarts the count of
// consecutive degenerate pivots. Beale's cycling model (above) with four
// columns x5..x8 (costs 1000..1003, each bounded by x <= 0 except x7 <= 1):
// x8 enters degenerately, x7 with the ratio 1, then x6 and x5 degenerately,
// then the cycle. Counted afresh after x7 the solve takes 59 pivots; a count
// that kept the degenerate pivot before x7 would switch rules early (53).
TEST(SolveTest, APositiveRatioRestartsTheDegenerateCount) {
  ModelStore store = MakeStore({.OptType = 0,
                                .Cost = {10, -57, -9, -24, 1000, 1001, 1002, 1003},
                                .Signs = {},
                                .A = {{0.5, -5.5, -2.5, 9, 0, 0, 0, 0},
                                      {0.5, -1.5, -0.5, 1, 0, 0, 0, 0},
                                      {1, 0, 0, 0, 0, 0, 0, 0},
                                      {0, 0, 0, 0, 1, 0, 0, 0},
                                      {0, 0, 0, 0, 0, 1, 0, 0},
                                      {0, 0, 0, 0, 0, 0, 1, 0},
                                      {0, 0, 0, 0, 0, 0, 0, 1}},
                                .Rel = {kLe, kLe, kLe, kLe, kLe, kLe, kLe},
                                .Rhs = {0, 0, 1, 0, 0, 1, 0}});
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_EQ(state.PivotCount, 59);
  EXPECT_EQ(state.SolveState, kUniqueOptimum);
  EXPECT_EQ(state.ObjValue, 1003);
  EXPECT_EQ(store.Solution, (std::vector<double>{1, 0, 1, 0, 0, 0, 1, 0}));
}

TEST(SolveTest, EqualRatiosPickTheLowerRow) {
  ModelStore store =
      MakeStore({.OptType = 0, .Cost = {1}, .A = {{1}, {1}}, .Rel = {kLe, kLe}, .Rhs = {2, 2}});
  SolverState state;
  EXPECT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_EQ(state.BasisCol[0], 0);
  EXPECT_EQ(store.Solution[0], 2);
}

TEST(SolveTest, CancelRequestStopsAtTheNextPivot) {
  ModelStore store = MakeStore(
      {.OptType = 0, .Cost = {2, 3}, .A = {{1, 1}, {1, 2}}, .Rel = {kLe, kLe}, .Rhs = {4, 6}});
  SolverState state;
  SolveProgress progress;
  progress.CancelRequested = true;
  EXPECT_EQ(Solve(store, state, {.Progress = &progress}), SolveMessage::kCancelled);
  EXPECT_EQ(progress.Pivots.load(), 1);
}

TEST(SolveTest, MessagesAndTheirBoxes) {
  EXPECT_EQ(SolveMessageText(SolveMessage::kSinglePoint), "可行域可能只含一个点");
  EXPECT_EQ(SolveMessageText(SolveMessage::kTooManyIterations), "迭代次数过多，求解已停止");
  EXPECT_EQ(SolveMessageText(SolveMessage::kNumericOverflow), "数值超出范围，无法求解");
  EXPECT_EQ(SolveMessageText(SolveMessage::kUnreliable), "数值误差过大，无法得到可靠的解");
  EXPECT_TRUE(SolveMessageText(SolveMessage::kNone).empty());
  EXPECT_TRUE(SolveMessageUsesPromptBox(SolveMessage::kNumericOverflow));
  EXPECT_FALSE(SolveMessageUsesPromptBox(SolveMessage::kSinglePoint));
}

}  // namespace
}  // namespace tarnel
