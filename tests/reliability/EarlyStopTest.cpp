// The program's solve stops the floating-point rules at the first pivot the
// rounding guard marks, because from there they can only refuse, and hands
// the model to the exact path at once. Nothing the user sees may change:
// the exact answer is the one the full run led to, and when the exact path
// gives no answer, the refusal (message, state, pivot count) is the one of
// the rules run to their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "RefereeModels.h"
#include "TextbookLp.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactSolve.h"
#include "core/solver/LpFixture.h"
#include "core/solver/Numerics.h"
#include "core/solver/Solve.h"
#include "core/solver/SolveObserver.h"

namespace tarnel::testing {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](double x, double y) { return SameBits(x, y); });
}

// Counts the pivots a solve makes and those on an element the rounding guard
// calls residue.
class PivotWatch : public SolveObserver {
 public:
  void Observe(const SolverState& state, const SolveEvent& event) override {
    if (event.Kind != SolveEventKind::kPivot && event.Kind != SolveEventKind::kDriveOut) return;
    ++Pivots;
    const std::vector<double>& c = state.StdModel.Coef[event.Column];
    double largest = 0.0;
    for (double v : c) largest = std::max(largest, std::fabs(v));
    if (std::fabs(c[event.Row]) < numerics::kTinyPivotRatio * largest) ++ResiduePivots;
  }
  int Pivots = 0;
  int ResiduePivots = 0;
};

struct SolveRun {
  SolveMessage Message = SolveMessage::kNone;
  SolverState State;
  ModelStore Store;
};

SolveRun SolveCopy(const ModelStore& model, SolveStop stop, SolveObserver* observer = nullptr) {
  SolveRun run;
  run.Store = model;
  std::fill(run.Store.Solution.begin(), run.Store.Solution.end(), 0.0);
  run.Message = Solve(run.Store, run.State, {.Observer = observer, .Stop = stop});
  return run;
}

SolveRun FallbackCopy(const ModelStore& model, const ExactOptions& options) {
  SolveRun run;
  run.Store = model;
  std::fill(run.Store.Solution.begin(), run.Store.Solution.end(), 0.0);
  run.Message = SolveWithExactFallback(run.Store, run.State, nullptr, {.Exact = options});
  return run;
}

// What the program's solve gave before the early stop: the rules run to
// their end, then the exact solve where they refused or left a residue.
SolveRun BeforeEarlyStop(const ModelStore& model, const ExactOptions& options) {
  SolveRun run = SolveCopy(model, SolveStop::kAtEnd);
  const bool refused = run.Message == SolveMessage::kUnreliable ||
                       run.Message == SolveMessage::kTooManyIterations ||
                       run.Message == SolveMessage::kNumericOverflow;
  const bool residue =
      run.Message == SolveMessage::kNone && HasResidueReducedCost(run.Store, run.State);
  if (!refused && !residue) return run;
  const ExactResult exact = ExactSolve(run.Store, options);
  if (ApplyExactResult(exact, run.Store, run.State)) run.Message = SolveMessage::kExactAnswer;
  return run;
}

void ExpectSameResult(const SolveRun& now, const SolveRun& before, const std::string& what) {
  EXPECT_EQ(now.Message, before.Message) << what;
  EXPECT_EQ(now.State.SolveState, before.State.SolveState) << what;
  EXPECT_TRUE(SameBits(now.State.ObjValue, before.State.ObjValue)) << what;
  EXPECT_TRUE(SameBits(now.Store.Solution, before.Store.Solution)) << what;
  EXPECT_EQ(now.State.PivotCount, before.State.PivotCount) << what;
  EXPECT_EQ(now.Store.RhsVec, before.Store.RhsVec) << what;
}

// x1 enters in row 0 on 1e-150 against 1e20 in its column, a pivot the guard
// marks; eliminating it from row 1 then overflows, so the rules end with the
// overflow message.
ModelStore MarkedThenOverflow() {
  return MakeStore({0, {1.0, 0.0}, {}, {{1e-150, 1e150}, {1e20, 0.0}}, {"<=", "<="}, {1.0, 1e300}});
}

// A degenerate referee model that the guard marks at its 6th pivot; the
// rules then make 274 more pivots before they refuse.
constexpr uint64_t kLateRefusalSeed = 86;

TEST(EarlyStopTest, StopsBeforeTheMarkedPivotWithTheSameRefusal) {
  struct Case {
    const char* name;
    ModelStore model;
    SolveMessage at_end;
  };
  const Case cases[] = {
      {"late refusal", RefereeModel(kLateRefusalSeed), SolveMessage::kUnreliable},
      {"marked, then overflow", MarkedThenOverflow(), SolveMessage::kNumericOverflow},
  };
  for (const Case& c : cases) {
    PivotWatch full_watch;
    const SolveRun full = SolveCopy(c.model, SolveStop::kAtEnd, &full_watch);
    ASSERT_EQ(full.Message, c.at_end) << c.name;
    EXPECT_GT(full_watch.ResiduePivots, 0) << c.name << ": the rules pivot on residue";
    EXPECT_FALSE(full.State.StoppedAtDoubt) << c.name;

    PivotWatch early_watch;
    const SolveRun early = SolveCopy(c.model, SolveStop::kAtFirstDoubt, &early_watch);
    EXPECT_EQ(early.Message, SolveMessage::kUnreliable) << c.name;
    EXPECT_TRUE(early.State.StoppedAtDoubt) << c.name;
    EXPECT_EQ(early_watch.ResiduePivots, 0) << c.name;
    EXPECT_LT(early_watch.Pivots, full_watch.Pivots) << c.name;
    EXPECT_EQ(early.State.SolveState, kNotSolved) << c.name;
    EXPECT_EQ(early.State.ObjValue, 0.0) << c.name;
    EXPECT_TRUE(std::all_of(early.Store.Solution.begin(), early.Store.Solution.end(), [](double v) {
      return v == 0.0;
    })) << c.name;
  }
  // The seed's pivot counts, as the comment above states them.
  EXPECT_EQ(SolveCopy(RefereeModel(kLateRefusalSeed), SolveStop::kAtEnd).State.PivotCount, 279);
  EXPECT_EQ(SolveCopy(RefereeModel(kLateRefusalSeed), SolveStop::kAtFirstDoubt).State.PivotCount,
            5);
}

TEST(EarlyStopTest, AnExactAnswerIsTheOneTheFullRunLedTo) {
  const SolveRun now = FallbackCopy(RefereeModel(kLateRefusalSeed), {});
  ASSERT_EQ(now.Message, SolveMessage::kExactAnswer);
  ExpectSameResult(now, BeforeEarlyStop(RefereeModel(kLateRefusalSeed), {}), "late refusal");
}

// Without an exact answer (here: every tableau is too big for the exact
// solve), the refusal is the full run's: its message (the overflow's here,
// not the guard's), state and pivot count.
TEST(EarlyStopTest, WithoutAnExactAnswerTheFullRunsRefusalStands) {
  ExactOptions none;
  none.EntryBudget = 0;
  const SolveRun now = FallbackCopy(MarkedThenOverflow(), none);
  EXPECT_EQ(now.Message, SolveMessage::kNumericOverflow);
  EXPECT_FALSE(now.State.StoppedAtDoubt);
  ExpectSameResult(now, BeforeEarlyStop(MarkedThenOverflow(), none), "marked, then overflow");

  const SolveRun late = FallbackCopy(RefereeModel(kLateRefusalSeed), none);
  EXPECT_EQ(late.Message, SolveMessage::kUnreliable);
  ExpectSameResult(late, BeforeEarlyStop(RefereeModel(kLateRefusalSeed), none), "late refusal");
}

// Every model of the referee families and the textbook family, with and
// without exact answers: the program's solve gives what it gave before the
// early stop, to the bit.
TEST(EarlyStopTest, ProgramSolveUnchangedOnTheFamilies) {
  constexpr uint64_t kSeeds = 600;
  ExactOptions none;
  none.EntryBudget = 0;
  int stopped_early = 0;
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    for (const bool textbook : {false, true}) {
      const ModelStore model = textbook ? TextbookLp(seed) : RefereeModel(seed);
      const std::string what =
          (textbook ? "textbook seed " : "referee seed ") + std::to_string(seed);
      if (SolveCopy(model, SolveStop::kAtFirstDoubt).State.StoppedAtDoubt) ++stopped_early;
      ExpectSameResult(FallbackCopy(model, {}), BeforeEarlyStop(model, {}), what);
      ExpectSameResult(FallbackCopy(model, none), BeforeEarlyStop(model, none),
                       what + ", no exact");
    }
  }
  EXPECT_GT(stopped_early, 100) << "the families should exercise the early stop";
}

}  // namespace
}  // namespace tarnel::testing
