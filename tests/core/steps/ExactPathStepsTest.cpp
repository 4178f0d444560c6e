// Where the program's answer comes from the exact path, the steps shown are
// that path's pivots: the last tableau is the one the answer was read from,
// its decimals rounded from the fractions, and the title says so. Everywhere
// else the steps stay the floating-point engine's.
#include <gtest/gtest.h>

#include <string>

#include "LpFixture.h"
#include "TextbookLp.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactNumber.h"
#include "core/steps/ExactReplay.h"
#include "core/steps/StepSolve.h"
#include "core/steps/StepTable.h"

namespace tarnel {
namespace {

// Max 2 x1 + 0.333333333333333 x2 + x3; 0.333333333333333 x1 + x3 = 4;
// 0.333333333333333 x1 + 3 x2 + 3 x3 <= 4: the floating-point rules refuse it
// on rounding residue; exactly x1 = 4 / 0.333333333333333 is the only optimum.
ModelStore TypedThirds() {
  const double third = 0.333333333333333;
  return testing::MakeStore(
      testing::Lp{0, {2, third, 1}, {}, {{third, 0, 1}, {third, 3, 3}}, {"=", "<="}, {4, 4}});
}

// Max 3 x1 + 3 x2; x2 <= 2; x1 + 0.666666666666667 x2 <= 1;
// 1.33333333333333 x1 + 1.33333333333333 x2 = 2: infeasible by 6e-15.
ModelStore Hair() {
  return testing::MakeStore(
      testing::Lp{0,
                  {3, 3},
                  {},
                  {{0, 1}, {1, 0.666666666666667}, {1.33333333333333, 1.33333333333333}},
                  {"<=", "<=", "="},
                  {2, 1, 2}});
}

struct Answered {
  ModelStore Store;
  SolverState State;
  ExactFallbackTrace Trace;
};

Answered ProgramAnswer(const ModelStore& model) {
  Answered a{model, {}, {}};
  (void)SolveWithExactFallback(a.Store, a.State, nullptr, {.Trace = &a.Trace});
  return a;
}

TEST(ExactPathStepsTest, StepsOfAnExactAnswerEndInItsTableau) {
  const struct {
    const char* Name;
    ModelStore Model;
  } cases[] = {
      {"residue reduced cost (many optima)", testing::TextbookLp(13)},
      {"refused on rounding (thirds)", TypedThirds()},
      {"infeasible by 6e-15", Hair()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const Answered program = ProgramAnswer(c.Model);
    ASSERT_EQ(program.Trace.Tier, 1);
    const StepRecord record = RecordAnswerSteps(c.Model);
    ASSERT_TRUE(record.ExactPath);
    EXPECT_EQ(record.Message, SolveMessage::kExactAnswer);
    EXPECT_EQ(record.Outcome, OutcomeOf(program.State));
    EXPECT_EQ(record.PivotCount, program.State.PivotCount);
    ASSERT_FALSE(record.Steps.empty());
    EXPECT_NE(StepTitle(record, 0).find("（精确算术求解）"), std::string::npos);

    // The fractions replayed from the recorded pivots are the exact path's,
    // and every decimal shown is the nearest double of its fraction.
    const ExactReplay replay = ReplayExact(record);
    ASSERT_EQ(replay.Cut, ReplayCut::kNone);
    ASSERT_EQ(replay.Steps.size(), record.Steps.size());
    for (size_t s = 0; s < record.Steps.size(); ++s) {
      EXPECT_TRUE(replay.Steps[s].Drift.empty()) << "step " << s;
      for (size_t i = 0; i < record.Steps[s].Rhs.size(); ++i) {
        EXPECT_EQ(record.Steps[s].Rhs[i], NearestDouble(replay.Steps[s].Rhs[i]));
      }
    }
    // The last tableau is the one the answer was read from: its basis and
    // objective are the program's.
    const TableauStep& last = record.Steps.back();
    EXPECT_EQ(last.BasisCol, program.State.BasisCol);
    if (program.State.SolveState == kUniqueOptimum || program.State.SolveState == kManyOptima) {
      EXPECT_EQ(replay.Steps.back().Objective, program.Trace.ObjValue);
    } else {
      EXPECT_LT(sgn(replay.Steps.back().Objective), 0);  // phase 1 ends below 0
    }
  }
}

TEST(ExactPathStepsTest, ThirdsStepsShowTheExactOptimum) {
  const StepRecord record = RecordAnswerSteps(TypedThirds());
  const ExactReplay replay = ReplayExact(record);
  ASSERT_FALSE(replay.Steps.empty());
  const ExactStep& last = replay.Steps.back();
  const mpq_class x1 = mpq_class(4) / mpq_class(333333333333333, 1000000000000000);
  bool found = false;
  for (size_t i = 0; i < last.Rhs.size(); ++i) {
    if (record.Steps.back().BasisCol[i] == 0) {
      EXPECT_EQ(last.Rhs[i], x1);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

// A model the floating-point rules answer keeps the engine's steps.
TEST(ExactPathStepsTest, FloatingAnswersKeepTheEngineSteps) {
  for (uint64_t seed = 0; seed < 40; ++seed) {
    const ModelStore model = testing::TextbookLp(seed);
    const Answered program = ProgramAnswer(model);
    if (program.Trace.Tier != 0) continue;
    const StepRecord engine = RecordSteps(model);
    const StepRecord shown = RecordAnswerSteps(model);
    EXPECT_FALSE(shown.ExactPath) << seed;
    ASSERT_EQ(shown.Steps.size(), engine.Steps.size()) << seed;
    for (size_t s = 0; s < engine.Steps.size(); ++s) {
      EXPECT_EQ(shown.Steps[s].Rhs, engine.Steps[s].Rhs) << seed;
      EXPECT_EQ(shown.Steps[s].Entering, engine.Steps[s].Entering) << seed;
    }
    EXPECT_EQ(StepTitle(shown, 0).find("精确"), std::string::npos) << seed;
  }
}

}  // namespace
}  // namespace tarnel
