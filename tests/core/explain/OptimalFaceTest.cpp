// Unique or many optima decided exactly from the final basis: degenerate
// vertices whose zero reduced cost moves the point and ones where it does
// not, free variables' copy columns, rays, and the basis check itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LpFixture.h"
#include "core/explain/OptimalFace.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

std::vector<mpq_class> Q(std::initializer_list<const char*> texts) {
  std::vector<mpq_class> values;
  for (const char* text : texts) values.emplace_back(text);
  return values;
}

struct FaceCase {
  const char* Name;
  Lp Model;
  OutcomeCode Rules;  // what the rules' zero-Sigma test says
  FaceKind Kind;
  std::vector<const char*> X;        // the optimum at the final basis
  std::vector<const char*> Other{};  // kMany: the second point, or
  std::vector<const char*> Ray{};    // the ray
  UniqueReason Reason = UniqueReason::kNoZeroReducedCost;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.Name; }

std::vector<mpq_class> Q(const std::vector<const char*>& texts) {
  std::vector<mpq_class> values;
  for (const char* text : texts) values.emplace_back(text);
  return values;
}

class OptimalFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(OptimalFaceTest, DecidesTheFaceExactly) {
  const FaceCase& c = GetParam();
  ModelStore store = MakeStore(c.Model);
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_EQ(state.SolveState, c.Rules);
  const FaceVerdict v = DecideOptimalFace(store, state);
  ASSERT_EQ(v.Basis, BasisStatus::kOptimal);
  ASSERT_EQ(v.Kind, c.Kind);
  EXPECT_EQ(v.X, Q(c.X));
  if (c.Kind == FaceKind::kUnique) {
    EXPECT_EQ(v.Reason, c.Reason);
  } else {
    EXPECT_EQ(v.IsRay, !c.Ray.empty());
    EXPECT_EQ(v.Other, Q(c.Other));
    EXPECT_EQ(v.Ray, Q(c.Ray));
  }

  // The solve's outcome after the decision: only "many" at a single point
  // changes, to the unique optimum with the same bits.
  const SolverState before = state;
  const std::vector<double> solution = store.Solution;
  (void)SettleManyOptima(store, state);
  const OutcomeCode settled =
      c.Rules == kManyOptima && c.Kind == FaceKind::kUnique ? kUniqueOptimum : c.Rules;
  EXPECT_EQ(state.SolveState, settled);
  EXPECT_EQ(state.ObjValue, before.ObjValue);
  EXPECT_EQ(store.Solution, solution);
}

const FaceCase kFaceCases[] = {
    {.Name = "IssueExampleDegenerateSinglePoint",
     // Max -X1; 6X2 >= 30, X1 + 4X2 >= 19, 2X1 + 4X2 <= 36, 10X2 <= 50:
     // the only optimum is (0, 5), where four rows meet.
     .Model = {0,
               {-1, 0},
               {},
               {{0, 6}, {1, 4}, {2, 4}, {0, 10}},
               {">=", ">=", "<=", "<="},
               {30, 19, 36, 50}},
     .Rules = kManyOptima,
     .Kind = FaceKind::kUnique,
     .X = {"0", "5"},
     .Reason = UniqueReason::kDegenerateVertex},
    {.Name = "SegmentFromNonDegenerateVertex",
     // Max X1 + X2; X1 + X2 <= 4, X1 - X2 <= 2: optima from (3, 1) to (0, 4).
     .Model = {0, {1, 1}, {}, {{1, 1}, {1, -1}}, {"<=", "<="}, {4, 2}},
     .Rules = kManyOptima,
     .Kind = FaceKind::kMany,
     .X = {"3", "1"},
     .Other = {"0", "4"}},
    {.Name = "DegenerateVertexWhoseZeroSigmaMoves",
     // Max X1 + X2; X1 + X2 <= 4, X1 - X2 <= 2, X1 <= 3: three rows meet at
     // (3, 1), and the optimal edge still runs to (0, 4).
     .Model = {0, {1, 1}, {}, {{1, 1}, {1, -1}, {1, 0}}, {"<=", "<=", "<="}, {4, 2, 3}},
     .Rules = kManyOptima,
     .Kind = FaceKind::kMany,
     .X = {"3", "1"},
     .Other = {"0", "4"}},
    {.Name = "DegenerateVertexZeroSigmaOnlyChangesBasis",
     // Max X1 + X2; X1 + X2 <= 2, X1 <= 1, X2 <= 1: (1, 1) only. The rules
     // end with X2, X1 and the slack of row 3 (at 0) basic; the slack of
     // row 2 has reduced cost 0 but would enter at a step of 0.
     .Model = {0, {1, 1}, {}, {{1, 1}, {1, 0}, {0, 1}}, {"<=", "<=", "<="}, {2, 1, 1}},
     .Rules = kManyOptima,
     .Kind = FaceKind::kUnique,
     .X = {"1", "1"},
     .Reason = UniqueReason::kDegenerateVertex},
    {.Name = "OptimalRay",
     // Max X1; X1 <= 2, X1 - X2 <= 1: X1 = 2 and any X2 >= 1.
     .Model = {0, {1, 0}, {}, {{1, 0}, {1, -1}}, {"<=", "<="}, {2, 1}},
     .Rules = kManyOptima,
     .Kind = FaceKind::kMany,
     .X = {"2", "1"},
     .Ray = {"0", "1"}},
    {.Name = "FreeVariableMovesAlongTheFace",
     // Max X1; X1 <= 2, X1 + X2 <= 5, X2 free: X1 = 2 and X2 <= 3. X2's own
     // column moves first, to the end (2, 3) of the face's ray.
     .Model = {0, {1, 0}, {">=0", "无约束"}, {{1, 0}, {1, 1}}, {"<=", "<="}, {2, 5}},
     .Rules = kManyOptima,
     .Kind = FaceKind::kMany,
     .X = {"2", "0"},
     .Other = {"2", "3"}},
    {.Name = "FreeVariableCopyColumnIsNoMove",
     // Max X1; X1 + X2 <= 2, X1 - X2 <= 0, X2 free: (1, 1) only; X2's copy
     // column has reduced cost 0 while X2 is basic.
     .Model = {0, {1, 0}, {">=0", "无约束"}, {{1, 1}, {1, -1}}, {"<=", "<="}, {2, 0}},
     .Rules = kUniqueOptimum,
     .Kind = FaceKind::kUnique,
     .X = {"1", "1"}},
    {.Name = "PlainUniqueOptimum",
     // Max 3X1 + 5X2; X1 <= 4, 2X2 <= 12, 3X1 + 2X2 <= 18: (2, 6).
     .Model = {0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}},
     .Rules = kUniqueOptimum,
     .Kind = FaceKind::kUnique,
     .X = {"2", "6"}},
    {.Name = "TwoPhaseMinWithDecimals",
     // Min X1 + X2; X1 + X2 >= 0.3, X1 - X2 = 0.1: (0.2, 0.1), the decimals
     // taken as typed.
     .Model = {1, {1, 1}, {}, {{1, 1}, {1, -1}}, {">=", "="}, {0.3, 0.1}},
     .Rules = kUniqueOptimum,
     .Kind = FaceKind::kUnique,
     .X = {"1/5", "1/10"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, OptimalFaceTest, ::testing::ValuesIn(kFaceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(OptimalFaceTest, NoOptimumNoBasisCheck) {
  // Max X1 + X2; X1 - X2 <= 1: unbounded.
  ModelStore store = MakeStore({0, {1, 1}, {}, {{1, -1}}, {"<="}, {1}});
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  ASSERT_EQ(state.SolveState, kUnbounded);
  EXPECT_EQ(DecideOptimalFace(store, state).Kind, FaceKind::kUndecided);
  EXPECT_EQ(ExactFinalBasis(store, state).Status, BasisStatus::kNoOptimum);
}

TEST(OptimalFaceTest, WrongBasisIsCaught) {
  // The optimum of Max 3X1 + 5X2 above is (2, 6); a state claiming the
  // starting basis (all slacks) as optimal fails the check.
  ModelStore store =
      MakeStore({0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}});
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  SolverState wrong = state;
  wrong.BasisCol = {2, 3, 4};
  EXPECT_EQ(ExactFinalBasis(store, wrong).Status, BasisStatus::kNotOptimal);
  // X1, X2 and the slack of row 3 basic: X1 = 4 and X2 = 6 break row 3.
  wrong.BasisCol = {0, 1, 4};
  EXPECT_EQ(ExactFinalBasis(store, wrong).Status, BasisStatus::kInfeasible);
  EXPECT_EQ(ExactFinalBasis(store, state, {.Time = kExactTimeBudget, .Entries = 5}).Status,
            BasisStatus::kTooBig);
  const ExactBasis right = ExactFinalBasis(store, state);
  ASSERT_EQ(right.Status, BasisStatus::kOptimal);
  EXPECT_EQ(right.Objective, 36);
  EXPECT_EQ(right.X, Q({"2", "6"}));
}

}  // namespace
}  // namespace tarnel
