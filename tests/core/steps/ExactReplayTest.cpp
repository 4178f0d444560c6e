// The exact replay follows the engine's pivots, shows the fractions a
// student computes by hand, marks where the engine's doubles drifted, and
// says where it stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "LpFixture.h"
#include "RandomLp.h"
#include "core/exact/ExactNumber.h"
#include "core/steps/ExactReplay.h"
#include "core/steps/StepSolve.h"

namespace tarnel {
namespace {

// Max 2x1 + x2, 3x1 + x2 <= 2, x1 + 3x2 <= 2: X1 enters on the element 3,
// then X2 on 8/3; optimum x = (1/2, 1/2), z = 3/2.
ModelStore ThirdsModel() {
  return testing::MakeStore({0, {2, 1}, {}, {{3, 1}, {1, 3}}, {"<=", "<="}, {2, 2}});
}

TEST(ExactReplayTest, ShowsTheFractionsOfEachTableau) {
  const StepRecord record = RecordSteps(ThirdsModel());
  ASSERT_EQ(record.Steps.size(), 3u);
  const ExactReplay replay = ReplayExact(record);
  EXPECT_EQ(replay.Cut, ReplayCut::kNone);
  EXPECT_EQ(ReplayCutText(replay), "");
  ASSERT_EQ(replay.Steps.size(), 3u);
  const ExactStep& second = replay.Steps[1];
  EXPECT_EQ(RationalText(second.Rhs[0]), "2/3");
  EXPECT_EQ(RationalText(second.Rhs[1]), "4/3");
  EXPECT_EQ(RationalText(second.Coef[1][0]), "1/3");
  EXPECT_EQ(RationalText(second.Coef[1][1]), "8/3");
  EXPECT_EQ(RationalText(second.Sigma[1]), "1/3");
  EXPECT_EQ(RationalText(second.Sigma[2]), "-2/3");
  EXPECT_EQ(RationalText(second.Theta[0]), "2");
  EXPECT_EQ(RationalText(second.Theta[1]), "1/2");
  EXPECT_EQ(RationalText(second.Objective), "4/3");
  const ExactStep& last = replay.Steps[2];
  EXPECT_EQ(RationalText(last.Rhs[0]), "1/2");
  EXPECT_EQ(RationalText(last.Rhs[1]), "1/2");
  EXPECT_EQ(RationalText(last.Objective), "3/2");
  EXPECT_TRUE(last.HasTheta.empty());
  // 0.333333333333333 against 1/3 is rounding, not drift.
  for (const ExactStep& step : replay.Steps) EXPECT_TRUE(step.Drift.empty());
}

TEST(ExactReplayTest, PhaseTwoStartsFromThePhaseTwoCosts) {
  const StepRecord record =
      RecordSteps(testing::MakeStore({1, {2, 3}, {}, {{1, 1}, {1, 2}}, {">=", ">="}, {4, 6}}));
  const ExactReplay replay = ReplayExact(record);
  ASSERT_EQ(replay.Steps.size(), record.Steps.size());
  EXPECT_EQ(RationalText(replay.Steps.back().Objective), "-10");
  for (size_t s = 0; s < record.Steps.size(); ++s) {
    ASSERT_EQ(replay.Steps[s].Cost.size(), record.Steps[s].Cost.size());
    for (size_t j = 0; j < record.Steps[s].Cost.size(); ++j) {
      EXPECT_EQ(replay.Steps[s].Cost[j], ExactFromDouble(record.Steps[s].Cost[j]));
    }
    EXPECT_TRUE(replay.Steps[s].Drift.empty());
  }
}

bool Differs(double engine, const mpq_class& exact) {
  const double q = NearestDouble(exact);
  return std::fabs(engine - q) > 1e-9 * std::fabs(q) || (q == 0.0) != (engine == 0.0);
}

// Every cell marked as drift differs from its exact value beyond rounding,
// every other cell does not; and fractional random data do drift somewhere.
TEST(ExactReplayTest, MarksExactlyTheCellsThatDrifted) {
  int drifted_steps = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    const StepRecord record = RecordSteps(testing::RandomLp(seed, 9));
    const ExactReplay replay = ReplayExact(record);
    SCOPED_TRACE(seed);
    for (size_t s = 0; s < replay.Steps.size(); ++s) {
      const TableauStep& step = record.Steps[s];
      const ExactStep& exact = replay.Steps[s];
      size_t expected = 0;
      for (int32_t i = 0; i < record.RowCount; ++i) {
        expected += Differs(step.Rhs[i], exact.Rhs[i]) ? 1 : 0;
        for (int32_t j = 0; j < step.ColumnsUsed; ++j) {
          expected += Differs(step.Coef[j][i], exact.Coef[j][i]) ? 1 : 0;
        }
      }
      for (size_t j = 0; j < step.Sigma.size(); ++j) {
        expected += Differs(step.Sigma[j], exact.Sigma[j]) ? 1 : 0;
        // The reduced costs are those of the exact tableau shown.
        mpq_class priced = exact.Cost[j];
        for (int32_t i = 0; i < record.RowCount; ++i) {
          priced -= exact.BasisCost[i] * exact.Coef[j][i];
        }
        ASSERT_EQ(exact.Sigma[j], priced) << "step " << s << " column " << j;
      }
      for (size_t i = 0; i < step.Theta.size(); ++i) {
        const bool engine_has = step.Theta[i] != -1.0;
        if (engine_has != (exact.HasTheta[i] != 0)) {
          ++expected;
        } else if (engine_has) {
          expected += Differs(step.Theta[i], exact.Theta[i]) ? 1 : 0;
        }
      }
      EXPECT_EQ(exact.Drift.size(), expected) << "step " << s;
      if (!exact.Drift.empty()) ++drifted_steps;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(drifted_steps, 0);
}

// Replaying step by step, as the window does while paging, gives the same
// values as one replay of the whole sequence.
TEST(ExactReplayTest, ContinuedReplayEqualsTheWholeReplay) {
  int cuts = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    const StepRecord record = RecordSteps(testing::RandomLp(seed, 8));
    const ExactReplay whole = ReplayExact(record);
    ExactReplay parts;
    for (int32_t s = 0; s < static_cast<int32_t>(record.Steps.size()); s += 2) {
      ContinueReplay(record, parts, s);
      if (parts.Cut == ReplayCut::kNone) {
        ASSERT_GE(parts.Steps.size(), static_cast<size_t>(s + 1));
      }
    }
    ContinueReplay(record, parts, static_cast<int32_t>(record.Steps.size()));
    SCOPED_TRACE(seed);
    ASSERT_EQ(parts.Steps.size(), whole.Steps.size());
    EXPECT_EQ(parts.Cut, whole.Cut);
    EXPECT_EQ(parts.At, whole.At);
    cuts += whole.Cut != ReplayCut::kNone ? 1 : 0;
    for (size_t s = 0; s < whole.Steps.size(); ++s) {
      EXPECT_EQ(parts.Steps[s].Coef, whole.Steps[s].Coef);
      EXPECT_EQ(parts.Steps[s].Rhs, whole.Steps[s].Rhs);
      EXPECT_EQ(parts.Steps[s].Sigma, whole.Steps[s].Sigma);
      EXPECT_EQ(parts.Steps[s].Theta, whole.Steps[s].Theta);
      EXPECT_EQ(parts.Steps[s].Drift.size(), whole.Steps[s].Drift.size());
    }
  }
  EXPECT_GT(cuts, 0);  // a model whose engine pivoted on rounding residue
}

TEST(ExactReplayTest, StopsAtTheTimeBudgetAndSaysSo) {
  const StepRecord record = RecordSteps(ThirdsModel());
  ReplayLimits limits;
  limits.Budget = std::chrono::milliseconds(0);
  const ExactReplay replay = ReplayExact(record, limits);
  EXPECT_EQ(replay.Cut, ReplayCut::kTime);
  EXPECT_EQ(replay.At, 0);
  EXPECT_TRUE(replay.Steps.empty());
  EXPECT_EQ(ReplayCutText(replay), "精确分数计算超时，从第 1 步起只显示小数");
}

TEST(ExactReplayTest, StopsAtOverlongFractionsAndSaysSo) {
  const StepRecord record = RecordSteps(ThirdsModel());
  ReplayLimits limits;
  limits.MaxDigits = 0;  // one bit: the first tableau's 3 is already too long
  const ExactReplay replay = ReplayExact(record, limits);
  EXPECT_EQ(replay.Cut, ReplayCut::kSize);
  EXPECT_EQ(replay.At, 1);
  EXPECT_EQ(replay.Steps.size(), 1u);
  EXPECT_EQ(ReplayCutText(replay), "分数位数过多，从第 2 步起只显示小数");
}

}  // namespace
}  // namespace tarnel
