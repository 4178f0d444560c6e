// The exact check of an optimum: a right answer is verified; a planted wrong
// one (a basis that is not optimal, a value off beyond rounding, a wrong
// "unique" / "many") is caught and replaced by the exact path's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LpFixture.h"
#include "core/explain/VerifyOptimum.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

// Max 3X1 + 5X2; X1 <= 4, 2X2 <= 12, 3X1 + 2X2 <= 18: (2, 6), 36.
const Lp kTextbook{0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}};

// One planted fault. Apply edits a store and state that Solve has already filled, and Reason is
// the exact text VerifyOptimum must then give, so a change of wording there breaks these cases.
// Apply is a plain function pointer, so its lambdas cannot capture anything.
struct Plant {
  const char* Name;
  void (*Apply)(ModelStore& store, SolverState& state);
  const char* Reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the struct's raw bytes.
void PrintTo(const Plant& p, std::ostream* os) { *os << p.Name; }

// Basis columns count from 0: 0 and 1 are X1 and X2, 2 to 4 the slacks of rows 1 to 3. The two
// basis plants also set a point and objective that fit the wrong basis, so the basis test has to
// catch them and not a mismatch of values.
const Plant kPlants[] = {
    {"SuboptimalBasis",
     [](ModelStore& store, SolverState& state) {
       // X1, X2 and the slack of row 2: the vertex (4, 3), objective 27.
       state.BasisCol = {0, 1, 3};
       // Rows 1 and 3 are tight here: X1 = 4 and 3*4 + 2*3 = 18. Row 2 keeps a slack of 12 - 6 =
       // 6, and the objective is 3*4 + 5*3 = 27, below 36.
       store.Solution = {4, 3};
       state.ObjValue = 27;
     },
     "the final basis is not optimal in exact arithmetic (a reduced cost is positive)"},
    {"InfeasibleBasis",
     [](ModelStore& store, SolverState& state) {
       // X1 = 4 and X2 = 6 make row 3 equal 24, so its basic slack is 18 - 24 = -6. The objective
       // 42 beats the true 36 just because the point is infeasible.
       state.BasisCol = {0, 1, 4};
       store.Solution = {4, 6};
       state.ObjValue = 42;
     },
     "the final basis is not feasible in exact arithmetic (a basic value is negative)"},
    {"ValueOffBeyondRounding", [](ModelStore& store, SolverState&) { store.Solution[1] = 6.0001; },
     "X2 is 6.0001, exactly 6"},
    {"ObjectiveOff", [](ModelStore&, SolverState& state) { state.ObjValue = 36.5; },
     "the objective is 36.5, exactly 36 (maximisation form)"},
    {"ManyAtASinglePoint", [](ModelStore&, SolverState& state) { state.SolveState = kManyOptima; },
     "the optimum is unique: the optimal face is a single point"},
};

class VerifyOptimumTest : public ::testing::TestWithParam<Plant> {};

TEST_P(VerifyOptimumTest, PlantedWrongAnswerIsCaughtAndReplaced) {
  const Plant& p = GetParam();
  ModelStore store = MakeStore(kTextbook);
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  // Copied before the plant, since Apply and CheckAnswer both change store and state in place.
  const ModelStore right_store = store;
  const SolverState right = state;
  // The control: the same pair passes untouched, so the kWrong below comes from the plant.
  ASSERT_EQ(VerifyOptimum(store, state).Status, VerifyStatus::kVerified);

  p.Apply(store, state);
  const VerifyResult check = VerifyOptimum(store, state);
  EXPECT_EQ(check.Status, VerifyStatus::kWrong);
  EXPECT_EQ(check.Reason, p.Reason);

  // CheckAnswer gets the pair still planted. Its Check keeps the verdict on the wrong answer even
  // though the answer has been replaced by the time it returns.
  const CheckedAnswer repaired = CheckAnswer(store, state);
  EXPECT_EQ(repaired.Check.Status, VerifyStatus::kWrong);
  ASSERT_TRUE(repaired.Replaced);
  EXPECT_EQ(store.Solution, right_store.Solution);
  EXPECT_EQ(OutcomeOf(state), OutcomeOf(right));
  // A second check also covers the repaired basis, which the comparison of solutions above does
  // not.
  EXPECT_EQ(VerifyOptimum(store, state).Status, VerifyStatus::kVerified);
}

INSTANTIATE_TEST_SUITE_P(Plants, VerifyOptimumTest, ::testing::ValuesIn(kPlants),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(VerifyOptimumTest, WhatIsNotCheckedSaysWhy) {
  ModelStore store = MakeStore(kTextbook);
  SolverState state;
  ASSERT_EQ(Solve(store, state), SolveMessage::kNone);
  // An entry budget of 1 is too small even for this model. Running out of budget must give
  // kUnverified, as kWrong would condemn a right answer.
  const VerifyResult big = VerifyOptimum(store, state, {.Time = kVerifyTimeBudget, .Entries = 1});
  EXPECT_EQ(big.Status, VerifyStatus::kUnverified);
  EXPECT_EQ(big.Reason, "not verified: the model is beyond the exact budget");
  // The flag is set before the call, so the result does not depend on timing.
  std::atomic<bool> cancel{true};
  ModelStore wide = MakeStore({0, {1, 1, 1}, {}, {{1, 2, 3}, {3, 2, 1}}, {"<=", "<="}, {6, 6}});
  SolverState wide_state;
  ASSERT_EQ(Solve(wide, wide_state), SolveMessage::kNone);
  EXPECT_EQ(VerifyOptimum(wide, wide_state, {}, &cancel).Reason, "not verified: cancelled");

  // Max X1 + X2; X1 - X2 <= 1: unbounded, nothing to verify.
  ModelStore ray = MakeStore({0, {1, 1}, {}, {{1, -1}}, {"<="}, {1}});
  SolverState ray_state;
  ASSERT_EQ(Solve(ray, ray_state), SolveMessage::kNone);
  // With no optimum there is nothing to compare, so CheckAnswer must leave the unbounded outcome
  // in place.
  const CheckedAnswer none = CheckAnswer(ray, ray_state);
  EXPECT_EQ(none.Check.Status, VerifyStatus::kUnverified);
  EXPECT_EQ(none.Check.Reason, "no optimum to verify");
  EXPECT_FALSE(none.Replaced);
}

}  // namespace
}  // namespace tarnel
