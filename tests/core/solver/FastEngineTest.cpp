#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "RandomLp.h"
#include "core/solver/Solve.h"
#include "core/solver/UpdateKernel.h"

namespace tarnel {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

::testing::AssertionResult SameBits(const std::vector<double>& a, const std::vector<double>& b,
                                    const char* what) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << what << ": sizes differ";
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameBits(a[i], b[i])) {
      return ::testing::AssertionFailure() << what << "[" << i << "]: " << a[i] << " vs " << b[i];
    }
  }
  return ::testing::AssertionSuccess();
}

struct SolveRun {
  ModelStore Store;
  SolverState State;
  SolveMessage Message;
};

SolveRun SolveWith(const ModelStore& model, SolveEngine engine, const EngineTuning& tuning = {}) {
  SolveRun run{model, {}, SolveMessage::kNone};
  run.Message = Solve(run.Store, run.State, {.Engine = engine, .Tuning = tuning});
  return run;
}

// Both column kernels, forced: the x87 loop and the AVX-512 kernel (the x87
// loop again on processors without AVX-512).
constexpr UpdateKernel kKernels[] = {UpdateKernel::kX87, UpdateKernel::kWide};

EngineTuning WithKernel(UpdateKernel kernel) {
  EngineTuning tuning;
  tuning.Kernel = kernel;
  return tuning;
}

void ExpectIdentical(const SolveRun& fast, const SolveRun& ref) {
  EXPECT_EQ(fast.Message, ref.Message);
  EXPECT_EQ(fast.State.SolveState, ref.State.SolveState);
  EXPECT_TRUE(SameBits(fast.State.ObjValue, ref.State.ObjValue));
  EXPECT_EQ(fast.State.PivotCount, ref.State.PivotCount);
  EXPECT_TRUE(SameBits(fast.Store.Solution, ref.Store.Solution, "Solution"));
  EXPECT_TRUE(SameBits(fast.Store.RhsVec, ref.Store.RhsVec, "RhsVec"));
  // A solve stopped by an overflow leaves its working arrays mid-pass, and
  // the fast form orders the work of a pass differently: only what the
  // outcome shows has to agree.
  if (ref.Message == SolveMessage::kNumericOverflow) return;
  const TStandardModel& a = fast.State.StdModel;
  const TStandardModel& b = ref.State.StdModel;
  ASSERT_EQ(a.ColCount, b.ColCount);
  EXPECT_EQ(fast.State.BasisCol, ref.State.BasisCol);
  EXPECT_EQ(fast.State.IsBasic, ref.State.IsBasic);
  EXPECT_TRUE(SameBits(a.Rhs, b.Rhs, "Rhs"));
  EXPECT_TRUE(SameBits(fast.State.Sigma, ref.State.Sigma, "Sigma"));
  EXPECT_TRUE(SameBits(fast.State.Theta, ref.State.Theta, "Theta"));
  for (int32_t j = 0; j < a.ColCount && j < static_cast<int32_t>(a.Coef.size()); ++j) {
    ASSERT_TRUE(SameBits(a.Coef[j], b.Coef[j], "Coef")) << "column " << j;
  }
}

// Seeds 1..seeds of the random generator, every tenth one up to big_size.
void ExpectSameAsReferenceOnRandomModels(SolveEngine engine, uint64_t seeds, int32_t small_size,
                                         int32_t big_size, const EngineTuning& tuning = {}) {
  for (uint64_t seed = 1; seed <= seeds; ++seed) {
    const ModelStore model = testing::RandomLp(seed, seed % 10 == 0 ? big_size : small_size);
    SCOPED_TRACE(seed);
    ExpectIdentical(SolveWith(model, engine, tuning), SolveWith(model, SolveEngine::kReference));
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(FastEngineTest, MatchesReferenceBitForBitOnRandomModels) {
  int outcomes[6] = {};
  for (uint64_t seed = 1; seed <= 1500; ++seed) {
    const ModelStore model = testing::RandomLp(seed, seed % 10 == 0 ? 60 : 14);
    const SolveRun ref = SolveWith(model, SolveEngine::kReference);
    SCOPED_TRACE(seed);
    ExpectIdentical(SolveWith(model, SolveEngine::kFast), ref);
    for (UpdateKernel kernel : kKernels) {
      SCOPED_TRACE(UpdateKernelName(kernel));
      ExpectIdentical(SolveWith(model, SolveEngine::kFast, WithKernel(kernel)), ref);
    }
    if (HasFatalFailure() || HasNonfatalFailure()) return;
    ++outcomes[std::min<int>(OutcomeByte(ref.State.SolveState), 5)];
  }
  // The generator must reach every outcome, or the comparison proves little.
  for (int code = 0; code <= 4; ++code) EXPECT_GT(outcomes[code], 0) << "outcome " << code;
}

// Without AVX-512 (as on processors that lack it) the fast form is the same.
TEST(FastEngineTest, ScalarFormMatchesReference) {
  ExpectSameAsReferenceOnRandomModels(SolveEngine::kFastScalar, 400, 14, 60);
}

// Scaled models take every path: entries out of the wide update's range,
// results that underflow to a signed zero, overflows.
TEST(FastEngineTest, ExtremeMagnitudesMatchReference) {
  int outcomes[6] = {};
  int overflows = 0;
  for (uint64_t seed = 1; seed <= 800; ++seed) {
    const ModelStore model = testing::RandomScaledLp(seed, seed % 8 == 0 ? 40 : 12);
    const SolveRun ref = SolveWith(model, SolveEngine::kReference);
    SCOPED_TRACE(seed);
    ExpectIdentical(SolveWith(model, SolveEngine::kFastScalar), ref);
    for (UpdateKernel kernel : kKernels) {
      SCOPED_TRACE(UpdateKernelName(kernel));
      ExpectIdentical(SolveWith(model, SolveEngine::kFast, WithKernel(kernel)), ref);
      ExpectIdentical(SolveWith(model, SolveEngine::kFastTwoThreads, WithKernel(kernel)), ref);
    }
    if (HasFailure()) return;
    ++outcomes[std::min<int>(OutcomeByte(ref.State.SolveState), 5)];
    if (ref.Message == SolveMessage::kNumericOverflow) ++overflows;
  }
  EXPECT_GT(overflows, 0);
  for (int code = 1; code <= 4; ++code) EXPECT_GT(outcomes[code], 0) << "outcome " << code;
}

TEST(FastEngineTest, MatchesReferenceOnLargerModels) {
  for (uint64_t seed = 9001; seed <= 9006; ++seed) {
    const ModelStore model = testing::RandomLp(seed, 250);
    const SolveRun ref = SolveWith(model, SolveEngine::kReference);
    SCOPED_TRACE(seed);
    for (UpdateKernel kernel : kKernels) {
      SCOPED_TRACE(UpdateKernelName(kernel));
      ExpectIdentical(SolveWith(model, SolveEngine::kFast, WithKernel(kernel)), ref);
    }
  }
}

// Passes shared with the helper thread give the same bits as the plain rules,
// with either kernel.
TEST(FastEngineTest, SharedPassesMatchReference) {
  for (UpdateKernel kernel : kKernels) {
    SCOPED_TRACE(UpdateKernelName(kernel));
    ExpectSameAsReferenceOnRandomModels(SolveEngine::kFastTwoThreads, 300, 20, 120,
                                        WithKernel(kernel));
    if (HasFailure()) return;
    for (uint64_t seed : {424242u, 515151u}) {
      const ModelStore dense = testing::FeasibleDenseLp(seed, 150, 160);
      SCOPED_TRACE(seed);
      ExpectIdentical(SolveWith(dense, SolveEngine::kFastTwoThreads, WithKernel(kernel)),
                      SolveWith(dense, SolveEngine::kReference));
    }
  }
}

// A helper that takes no group of a pass before the solving thread has
// taken one of the helper's share: every shared pass goes through stealing,
// and the helper still joins in afterwards (it also takes groups from the
// back of the solving thread's share). The same bits as the plain rules.
TEST(FastEngineTest, StolenSharesMatchReference) {
  for (UpdateKernel kernel : kKernels) {
    SCOPED_TRACE(UpdateKernelName(kernel));
    int64_t stolen = 0;
    int64_t shared = 0;
    auto run = [&](const ModelStore& model) {
      SharedPassStats stats;
      EngineTuning tuning = WithKernel(kernel);
      tuning.Stats = &stats;
      tuning.HelperPause = [&stats] {
        const int64_t seen = stats.StolenGroups.load();
        while (stats.StolenGroups.load() == seen && !stats.Finished.load()) {
          std::this_thread::yield();
        }
      };
      ExpectIdentical(SolveWith(model, SolveEngine::kFastTwoThreads, tuning),
                      SolveWith(model, SolveEngine::kReference));
      stolen += stats.StolenGroups.load();
      shared += stats.Passes.load();
    };
    for (uint64_t seed = 1; seed <= 120; ++seed) {
      SCOPED_TRACE(seed);
      run(testing::RandomLp(seed, seed % 10 == 0 ? 120 : 30));
      if (HasFailure()) return;
    }
    run(testing::FeasibleDenseLp(424242u, 150, 160));
    // Every shared pass whose helper share is not empty has a stolen group.
    EXPECT_GT(shared, 0);
    EXPECT_GE(stolen, shared);
  }
}

// An overflow in any column, on either thread, ends the solve as not solved.
TEST(FastEngineTest, OverflowOnEitherThreadEndsNotSolved) {
  for (SolveEngine engine :
       {SolveEngine::kFastTwoThreads, SolveEngine::kFastSingleThread, SolveEngine::kReference}) {
    ModelStore model;
    model.VarCount = 150;
    model.ConsCount = 2;
    AllocModel(model);
    for (int32_t j = 0; j < model.VarCount; ++j) {
      model.CostVec[j] = j == 0 ? 2.0 : 1.0;
      model.VarSign[j] = Sign::kNonNeg;
      model.CoefMatrix[j] = {1.0, j == 0 ? -1e308 : 1e308};
    }
    model.ConsType = {Relation::kLessEqual, Relation::kLessEqual};
    model.RhsVec = {1.0, 1.0};
    const SolveRun run = SolveWith(model, engine);
    EXPECT_EQ(run.Message, SolveMessage::kNumericOverflow);
    EXPECT_EQ(run.State.SolveState, kNotSolved);
    EXPECT_EQ(run.State.ObjValue, 0.0);
  }
}

}  // namespace
}  // namespace tarnel
