// Floating-point faults in a solve: coefficients near the top of the double
// range overflow in a pivot, a ratio or the objective. The solve must end
// "not solved" with the overflow message, ObjValue 0 and the commit's zero
// Solution, without a crash, and the next solve must work as usual.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/ModelStore.h"
#include "core/solver/LpFixture.h"
#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

struct OverflowCase {
  const char* name;
  Lp lp;
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

// Each overflows at a different place of the method.
const OverflowCase kOverflowCases[] = {
    // x1 enters at 1e300 and the objective 1e300 * 1e300 is out of range.
    {"ObjectiveValue", {0, {1e300, 1.0}, {}, {{1.0, 1.0}}, {"<="}, {1e300}}},
    // The ratio 1e300 / 1e-10 of the only row is out of range.
    {"RatioTest", {0, {1.0, 0.0}, {}, {{1e-10, 1.0}}, {"<="}, {1e300}}},
    // Pivoting on 1e-300 divides 1e300 in the same row by it.
    {"PivotRow", {0, {1.0, 0.0}, {}, {{1e-300, 1e300}}, {"<="}, {1.0}}},
    // x1 enters in row 0 (ratio 1e150 against 1e280); eliminating it from
    // row 1 subtracts 1e20 * 1e300 from x2's entry there.
    {"Elimination",
     {0, {1.0, 0.0}, {}, {{1e-150, 1e150}, {1e20, 0.0}}, {"<=", "<="}, {1.0, 1e300}}},
    // Reduced costs: a cost near the top minus a basis cost product.
    {"Pricing",
     {0, {1.7e308, -1.7e308}, {}, {{1.0, -1.0}, {1.0, 1.0}}, {"<=", "<="}, {1e300, 1e308}}},
};

class OverflowTest : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(OverflowTest, EndsNotSolvedWithTheMessageAndTheNextSolveWorks) {
  for (const SolveEngine engine : {SolveEngine::kFast, SolveEngine::kReference}) {
    ModelStore store = MakeStore(GetParam().lp);
    SolverState state;
    state.ObjValue = 99.0;  // a previous outcome that must not survive
    state.SolveState = kManyOptima;

    EXPECT_EQ(Solve(store, state, {.Engine = engine}), SolveMessage::kNumericOverflow);
    EXPECT_EQ(state.SolveState, kNotSolved);
    EXPECT_EQ(state.ObjValue, 0.0);
    EXPECT_FALSE(std::signbit(state.ObjValue));
    for (const double x : store.Solution) EXPECT_EQ(x, 0.0);
    EXPECT_EQ(SolveMessageText(SolveMessage::kNumericOverflow), "数值超出范围，无法求解");
    EXPECT_TRUE(SolveMessageUsesPromptBox(SolveMessage::kNumericOverflow));

    // The same state object solves an ordinary model afterwards: Max 2x1 +
    // 3x2 with x1 + x2 <= 4 and x1 + 2x2 <= 6 has its optimum 10 at (2, 2).
    ModelStore normal =
        MakeStore({0, {2.0, 3.0}, {}, {{1.0, 1.0}, {1.0, 2.0}}, {"<=", "<="}, {4.0, 6.0}});
    EXPECT_EQ(Solve(normal, state, {.Engine = engine}), SolveMessage::kNone);
    EXPECT_EQ(state.SolveState, kUniqueOptimum);
    EXPECT_EQ(state.ObjValue, 10.0);
    EXPECT_EQ(normal.Solution, (std::vector<double>{2.0, 2.0}));
    EXPECT_EQ(state.PivotCount, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, OverflowTest, ::testing::ValuesIn(kOverflowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Flags raised before the solve (by anything else the program did) are no
// fault of the solve, and the solve leaves none that it raised behind for
// the next one to mistake.
TEST(NumericFaultTest, StaleFlagsDoNotFailASolve) {
  ModelStore store =
      MakeStore({0, {2.0, 3.0}, {}, {{1.0, 1.0}, {1.0, 2.0}}, {"<=", "<="}, {4.0, 6.0}});
  SolverState state;
  std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  EXPECT_EQ(Solve(store, state), SolveMessage::kNone);
  EXPECT_EQ(state.ObjValue, 10.0);
}

// Model files may carry infinities and NaNs (they are read as stored), and
// the command-line program solves such files directly. No floating-point
// fault need arise from them (INF / 1 is exact), yet every result would be
// meaningless, e.g. a "unique optimum" of INF: the solve refuses them as out
// of range, without a crash.
TEST(NumericFaultTest, NonFiniteDataIsRefusedAsOutOfRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Lp> models = {
      {0, {inf, 1.0}, {}, {{1.0, 1.0}}, {"<="}, {4.0}},
      {0, {nan, 1.0}, {}, {{1.0, 1.0}}, {"<="}, {4.0}},
      {1, {1.0, 1.0}, {}, {{nan, 1.0}}, {">="}, {4.0}},
      {0, {1.0, 1.0}, {}, {{inf, 1.0}}, {"<="}, {4.0}},
      {0, {1.0, 1.0}, {}, {{1.0, 1.0}}, {"<="}, {inf}},
      {0, {1.0, 1.0}, {}, {{1.0, 1.0}}, {"="}, {nan}},
      {0, {-inf, 1.0}, {}, {{1.0, -1.0}}, {">="}, {-inf}},
  };
  for (size_t k = 0; k < models.size(); ++k) {
    for (const SolveEngine engine : {SolveEngine::kFast, SolveEngine::kReference}) {
      ModelStore store = MakeStore(models[k]);
      SolverState state;
      state.ObjValue = 5.0;
      EXPECT_EQ(Solve(store, state, {.Engine = engine}), SolveMessage::kNumericOverflow)
          << "model " << k;
      EXPECT_EQ(state.SolveState, kNotSolved) << "model " << k;
      EXPECT_EQ(state.ObjValue, 0.0) << "model " << k;
      for (const double x : store.Solution) EXPECT_EQ(x, 0.0) << "model " << k;
    }
  }
}

}  // namespace
}  // namespace tarnel
