// The recorder watches and changes nothing: every engine gives the same
// bits and pivots with it as without it, and what it records is the pivot
// sequence the engine made.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LpFixture.h"
#include "RandomLp.h"
#include "core/solver/Simplex.h"
#include "core/solver/Solve.h"
#include "core/solver/StandardForm.h"
#include "core/steps/StepRecorder.h"
#include "core/steps/StepSolve.h"

namespace tarnel {
namespace {

// Compares the stored bytes, not the values: 0.0 and -0.0 count as different, and a NaN matches a
// NaN with the same bits. With == both cases would come out the other way round.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

::testing::AssertionResult SameBits(const std::vector<double>& a, const std::vector<double>& b,
                                    const char* what) {
  // The sizes have to agree before the loop, which indexes b with positions taken from a.
  if (a.size() != b.size()) return ::testing::AssertionFailure() << what << ": sizes differ";
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameBits(a[i], b[i])) {
      return ::testing::AssertionFailure() << what << "[" << i << "]: " << a[i] << " vs " << b[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Everything one solve leaves behind. Store is the solve's own copy of the model, because the
// solution is written into it, and Record stays empty when the run was not observed.
struct SolveRun {
  ModelStore Store;
  SolverState State;
  SolveMessage Message = SolveMessage::kNone;
  StepRecord Record;
};

// Copies the model, so the caller can pass the same one again for the next engine. The recorder is
// built in either case, but the engine gets its address only when observe is true; a plain run
// passes a null observer.
SolveRun SolveOnce(const ModelStore& model, SolveEngine engine, bool observe) {
  SolveRun run{model, {}, SolveMessage::kNone, {}};
  StepRecorder recorder(run.Record);
  run.Message =
      Solve(run.Store, run.State, {.Engine = engine, .Observer = observe ? &recorder : nullptr});
  return run;
}

// Compares two runs field by field, with doubles by their bits. An ASSERT in here leaves only this
// helper, not the test that called it, so the callers check HasFailure() themselves.
void ExpectIdentical(const SolveRun& a, const SolveRun& b) {
  EXPECT_EQ(a.Message, b.Message);
  EXPECT_EQ(a.State.SolveState, b.State.SolveState);
  EXPECT_TRUE(SameBits(a.State.ObjValue, b.State.ObjValue));
  EXPECT_EQ(a.State.PivotCount, b.State.PivotCount);
  EXPECT_EQ(a.State.AnyFree, b.State.AnyFree);
  EXPECT_EQ(a.State.AnyNonNeg, b.State.AnyNonNeg);
  EXPECT_TRUE(SameBits(a.Store.Solution, b.Store.Solution, "Solution"));
  EXPECT_TRUE(SameBits(a.Store.RhsVec, b.Store.RhsVec, "RhsVec"));
  const TStandardModel& x = a.State.StdModel;
  const TStandardModel& y = b.State.StdModel;
  ASSERT_EQ(x.ColCount, y.ColCount);
  EXPECT_EQ(a.State.BasisCol, b.State.BasisCol);
  EXPECT_EQ(a.State.IsBasic, b.State.IsBasic);
  EXPECT_TRUE(SameBits(x.Rhs, y.Rhs, "Rhs"));
  EXPECT_TRUE(SameBits(x.Cost, y.Cost, "Cost"));
  EXPECT_TRUE(SameBits(a.State.Sigma, b.State.Sigma, "Sigma"));
  EXPECT_TRUE(SameBits(a.State.Theta, b.State.Theta, "Theta"));
  EXPECT_TRUE(SameBits(a.State.BasisCost, b.State.BasisCost, "BasisCost"));
  // Guards the loop below, which indexes both matrices by the same column.
  ASSERT_EQ(x.Coef.size(), y.Coef.size());
  for (size_t j = 0; j < x.Coef.size(); ++j) {
    ASSERT_TRUE(SameBits(x.Coef[j], y.Coef[j], "Coef")) << "column " << j;
  }
}

// The recorded list mixes ordinary pivots, drive-out pivots and the phase-two mark, which is a
// change of costs and no pivot at all, so its length is not a pivot count.
int32_t CountPivots(const StepRecord& record, PivotMarkKind kind) {
  int32_t count = 0;
  for (const PivotMark& mark : record.Pivots) count += mark.Kind == kind ? 1 : 0;
  return count;
}

constexpr SolveEngine kEngines[] = {SolveEngine::kReference, SolveEngine::kFast,
                                    SolveEngine::kFastSingleThread, SolveEngine::kFastTwoThreads,
                                    SolveEngine::kFastScalar};

// Each engine's observed run is compared with its own plain run and with the plain reference run,
// so agreement carries over between engines too. Every tenth seed asks RandomLp for size 40
// instead of 12.
TEST(RecordingTest, ObserverChangesNoBitWithAnyEngine) {
  int outcomes[5] = {};
  int two_phase = 0;
  for (uint64_t seed = 1; seed <= 600; ++seed) {
    const ModelStore model = testing::RandomLp(seed, seed % 10 == 0 ? 40 : 12);
    SCOPED_TRACE(seed);
    const SolveRun ref = SolveOnce(model, SolveEngine::kReference, false);
    // The reference engine's recording is the yardstick for the recorded steps; ref was run
    // without an observer, so its Record is empty.
    const SolveRun first = SolveOnce(model, SolveEngine::kReference, true);
    for (SolveEngine engine : kEngines) {
      SCOPED_TRACE(static_cast<int>(engine));
      const SolveRun observed = SolveOnce(model, engine, true);
      ExpectIdentical(observed, SolveOnce(model, engine, false));
      ExpectIdentical(observed, ref);
      // Every engine records the same tableaus.
      ASSERT_EQ(observed.Record.Steps.size(), first.Record.Steps.size());
      // Entering and leaving indices are compared before the numbers, so a different pivot choice
      // is reported as such and not as a difference somewhere in the tableau.
      for (size_t s = 0; s < first.Record.Steps.size(); ++s) {
        const TableauStep& p = observed.Record.Steps[s];
        const TableauStep& q = first.Record.Steps[s];
        ASSERT_EQ(p.Entering, q.Entering);
        ASSERT_EQ(p.Leaving, q.Leaving);
        ASSERT_TRUE(SameBits(p.Sigma, q.Sigma, "Sigma"));
        ASSERT_TRUE(SameBits(p.Theta, q.Theta, "Theta"));
        ASSERT_TRUE(SameBits(p.Rhs, q.Rhs, "Rhs"));
        for (size_t j = 0; j < p.Coef.size(); ++j)
          ASSERT_TRUE(SameBits(p.Coef[j], q.Coef[j], "Coef"));
      }
    }
    // Stops at the first failing seed, which also catches failures raised inside ExpectIdentical.
    if (HasFailure()) return;
    // OutcomeByte is used as an index here, so it must stay within 0 to 4 for this array of five.
    ++outcomes[OutcomeByte(ref.State.SolveState)];
    if (ref.State.NeedPhase1) ++two_phase;
  }
  // Shows that the comparisons above were not empty: each of the five outcomes must have turned
  // up, and more than 100 of the 600 models must have needed phase 1.
  for (int code = 0; code <= 4; ++code) EXPECT_GT(outcomes[code], 0) << "outcome " << code;
  EXPECT_GT(two_phase, 100);
}

// Overflowing and underflowing data: solves that end in a floating-point
// fault end the same way with the recorder attached.
TEST(RecordingTest, ObserverChangesNoBitOnExtremeMagnitudes) {
  int overflows = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    const ModelStore model = testing::RandomScaledLp(seed, 12);
    SCOPED_TRACE(seed);
    for (SolveEngine engine : {SolveEngine::kReference, SolveEngine::kFast}) {
      const SolveRun plain = SolveOnce(model, engine, false);
      const SolveRun observed = SolveOnce(model, engine, true);
      EXPECT_EQ(observed.Message, plain.Message);
      EXPECT_EQ(observed.State.SolveState, plain.State.SolveState);
      EXPECT_EQ(observed.State.PivotCount, plain.State.PivotCount);
      EXPECT_TRUE(SameBits(observed.Store.Solution, plain.Store.Solution, "Solution"));
      // The whole tableau is compared only when the solve ended without a message. For other
      // endings the checks stop at the message, state, pivot count and solution.
      if (plain.Message == SolveMessage::kNone) ExpectIdentical(observed, plain);
      // Counted per engine, so one seed can add two. The check at the end makes sure the overflow
      // ending was really reached.
      if (plain.Message == SolveMessage::kNumericOverflow) ++overflows;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(overflows, 0);
}

// The recorded pivots, replayed with the engine's own Pivot on a fresh
// standard form, give the final tableau bit for bit; and there are exactly
// as many as PivotCount counts.
TEST(RecordingTest, PivotSequenceReproducesTheSolve) {
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    const ModelStore model = testing::RandomLp(seed, 12);
    SCOPED_TRACE(seed);
    const SolveRun run = SolveOnce(model, SolveEngine::kFast, true);
    if (run.Message != SolveMessage::kNone) continue;
    const StepRecord& record = run.Record;
    const int32_t pivots = CountPivots(record, PivotMarkKind::kPivot);
    // The iteration that finds the objective unbounded counts too.
    EXPECT_EQ(pivots + (run.State.SolveState == kUnbounded ? 1 : 0), run.State.PivotCount);

    // Sets up the standard form by hand from the untouched model. Sizes and direction are filled
    // in before AnalyseModel and BuildStandardForm, and the phase 1 costs go in last, once
    // NeedPhase1 is known.
    ModelStore store = model;
    SolverState state;
    state.StdModel.ColCount = store.VarCount;
    state.StdModel.RowCount = store.ConsCount;
    state.IsMin = IsMinimise(store);
    AnalyseModel(store, state);
    BuildStandardForm(store, state);
    if (state.NeedPhase1) SetPhase1Costs(state);
    // Read after BuildStandardForm, because ColCount started as the number of variables and now
    // includes the added columns. The artificial columns come last, so subtracting ArtCount gives
    // the width without them: 6 - 2 = 4 for two variables and two ">=" rows.
    const int32_t all = state.StdModel.ColCount;
    const int32_t without_art = all - state.ArtCount;
    bool phase_two = false;
    for (const PivotMark& mark : record.Pivots) {
      // This mark carries no pivot. It switches the costs at the point where the engine did, and
      // the pivots after it work on the narrower width.
      if (mark.Kind == PivotMarkKind::kPhaseTwo) {
        ASSERT_TRUE(state.NeedPhase1);
        SetPhase2Costs(store, state);
        phase_two = true;
        continue;
      }
      // Drive-out pivots leave out the artificial columns even before the phase-two mark has been
      // seen; ordinary phase 1 pivots still update them.
      const int32_t a = mark.Kind == PivotMarkKind::kDrive || phase_two ? without_art : all;
      Pivot(state, mark.Column, mark.Row, a);
    }
    EXPECT_EQ(state.BasisCol, run.State.BasisCol);
    EXPECT_TRUE(SameBits(state.StdModel.Rhs, run.State.StdModel.Rhs, "Rhs"));
    // Once phase 2 has begun, the replay no longer updates the artificial columns, so they are not
    // compared.
    for (int32_t j = 0; j < (phase_two ? without_art : all); ++j) {
      ASSERT_TRUE(SameBits(state.StdModel.Coef[j], run.State.StdModel.Coef[j], "Coef")) << j;
    }
    if (HasFailure()) return;
  }
}

// Max 2x1 + 3x2, x1 + x2 <= 4, x1 + 2x2 <= 6: X2 enters first (3 against 2)
// in row 1 (ratio 3 against 4), then X1 in row 0; optimum 10.
TEST(RecordingTest, TextbookSinglePhase) {
  // After the first pivot row 0 reads x1/2 = 1 and row 1 x1/2 + x2 = 3 (slacks left out), and X1
  // has reduced cost 2 - 3/2 = 1/2. The ratios 2 and 6 choose row 0, giving x = (2, 2) and z = 4 +
  // 6 = 10.
  const ModelStore model =
      testing::MakeStore({0, {2, 3}, {}, {{1, 1}, {1, 2}}, {"<=", "<="}, {4, 6}});
  const StepRecord record = RecordSteps(model);
  // Two pivots give three steps, because the optimal tableau is recorded as a step of its own.
  ASSERT_EQ(record.Steps.size(), 3u);
  const TableauStep& first = record.Steps[0];
  EXPECT_EQ(first.Kind, StepKind::kPivot);
  // Phase 0 stands for a solve that needs no phase 1; two-phase solves use 1 and 2.
  EXPECT_EQ(first.Phase, 0);
  EXPECT_TRUE(first.PhaseStart);
  EXPECT_EQ(first.Entering, 1);
  EXPECT_EQ(first.Leaving, 1);
  EXPECT_EQ(first.Sigma, (std::vector<double>{2, 3, 0, 0}));
  EXPECT_EQ(first.Theta, (std::vector<double>{4, 3}));
  EXPECT_EQ(first.BasisCol, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(record.Steps[1].Entering, 0);
  EXPECT_EQ(record.Steps[1].Leaving, 0);
  EXPECT_FALSE(record.Steps[1].PhaseStart);
  EXPECT_EQ(record.Steps[2].Kind, StepKind::kOptimal);
  EXPECT_EQ(record.Steps[2].Objective, 10.0);
  EXPECT_EQ(record.Steps[2].Rhs, (std::vector<double>{2, 2}));
  EXPECT_EQ(record.PivotCount, 2);
}

// Min 2x1 + 3x2, x1 + x2 >= 4, x1 + 2x2 >= 6: phase 1 with both artificial
// columns, the change of costs, phase 2; phase 2 shows no artificial column.
TEST(RecordingTest, TwoPhasesAndTheChangeOfCosts) {
  // The minimum is solved as a maximum of the negated costs, which is why phase 2 shows -2 and -3
  // and ends at -10 for x = (2, 2).
  const ModelStore model =
      testing::MakeStore({1, {2, 3}, {}, {{1, 1}, {1, 2}}, {">=", ">="}, {4, 6}});
  const StepRecord record = RecordSteps(model);
  ASSERT_GE(record.Steps.size(), 3u);
  EXPECT_EQ(record.ArtCount, 2);
  EXPECT_EQ(record.Steps[0].Phase, 1);
  EXPECT_EQ(record.Steps[0].ColumnsUsed, 6);
  // Phase 1 maximises minus the sum of the artificial variables, so an objective of 0 at its end
  // means that a feasible point was found.
  EXPECT_EQ(record.Steps[0].Cost, (std::vector<double>{0, 0, 0, 0, -1, -1}));
  size_t p2 = 0;
  while (p2 < record.Steps.size() && record.Steps[p2].Phase != 2) ++p2;
  ASSERT_LT(p2, record.Steps.size());
  EXPECT_EQ(record.Steps[p2 - 1].Kind, StepKind::kOptimal);
  EXPECT_EQ(record.Steps[p2 - 1].Objective, 0.0);
  EXPECT_TRUE(record.Steps[p2].PhaseStart);
  EXPECT_EQ(record.Steps[p2].ColumnsUsed, 4);
  EXPECT_EQ(record.Steps[p2].Cost, (std::vector<double>{-2, -3, 0, 0}));
  EXPECT_EQ(record.Steps.back().Kind, StepKind::kOptimal);
  EXPECT_EQ(record.Steps.back().Objective, -10.0);
  // The stored phase 2 costs cover all six columns, while the phase 2 steps show only the first
  // four.
  EXPECT_EQ(record.Phase2Cost, (std::vector<double>{-2, -3, 0, 0, -1, -1}));
  EXPECT_EQ(CountPivots(record, PivotMarkKind::kPhaseTwo), 1);
}

// An artificial column still basic after phase 1 (a redundant "=" row that
// repeats another) is driven out or stays: the drive-out pivots are recorded
// and not counted.
TEST(RecordingTest, DriveOutPivotsAreRecorded) {
  int drives = 0;
  // Searches the seeds until three models with a drive-out have been checked, since only some
  // random models leave an artificial column basic.
  for (uint64_t seed = 1; seed <= 3000 && drives < 3; ++seed) {
    const ModelStore model = testing::RandomLp(seed, 6);
    const StepRecord record = RecordSteps(model);
    const int32_t count = CountPivots(record, PivotMarkKind::kDrive);
    if (count == 0 || record.Message != SolveMessage::kNone) continue;
    ++drives;
    SCOPED_TRACE(seed);
    int32_t drive_steps = 0;
    for (const TableauStep& step : record.Steps) {
      if (step.Kind != StepKind::kDriveOut) continue;
      ++drive_steps;
      EXPECT_EQ(step.Phase, 1);
      // A drive-out step carries no reduced costs. BasisCol is the basis before the pivot, so the
      // leaving row must still hold one of the last ArtCount columns.
      EXPECT_TRUE(step.Sigma.empty());
      EXPECT_GE(step.BasisCol[step.Leaving], record.ColCount - record.ArtCount);
    }
    EXPECT_EQ(drive_steps, count);
  }
  EXPECT_GT(drives, 0);
}

// Each row adds one slack column, so 20 variables and 40 rows make 60 columns and fit, while 21
// and 40 make 61 and do not. 30 and 30 also reach 60; 20 and 41 give 61 columns and 41 rows.
TEST(RecordingTest, StepViewSizeLimit) {
  struct Case {
    int32_t Vars, Rows;
    bool Fits;
  } cases[] = {{20, 40, true}, {21, 40, false}, {30, 30, true}, {20, 41, false}};
  for (const Case& c : cases) {
    ModelStore model;
    model.VarCount = c.Vars;
    model.ConsCount = c.Rows;
    AllocModel(model);
    for (int32_t j = 0; j < c.Vars; ++j) {
      model.VarSign[j] = Sign::kNonNeg;
      for (int32_t i = 0; i < c.Rows; ++i) model.CoefMatrix[j][i] = 1.0 + i + j;
    }
    for (int32_t i = 0; i < c.Rows; ++i) {
      // With "<=", a positive right side and no free variable, a row needs a slack and no
      // artificial column, which keeps the expected width at Vars + Rows.
      model.ConsType[i] = Relation::kLessEqual;
      model.RhsVec[i] = 10.0;
    }
    const TableauSize size = TableauSizeOf(model);
    EXPECT_EQ(size.Columns, c.Vars + c.Rows);
    EXPECT_EQ(size.Rows, c.Rows);
    EXPECT_EQ(FitsStepView(size), c.Fits) << c.Vars << " x " << c.Rows;
  }
}

}  // namespace
}  // namespace tarnel
