// Random models of every shape (free variables, "=" rows, rows rewritten for
// a negative right-hand side, fractional data): each proof is checked by the
// test's own exact arithmetic, and each conflicting set is re-solved without
// each of its rows in turn, the feasible point found then checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ExactChecks.h"
#include "RandomLp.h"
#include "core/explain/ExactLp.h"
#include "core/explain/Explain.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

using testing::AllRowsOf;
using testing::CoprimeIntegers;
using testing::FarkasFault;
using testing::FeasibleOn;
using testing::RayFault;

struct Shapes {
  int Proofs = 0;
  int WithFree = 0;
  int WithEqualRow = 0;
  int WithRewrittenRow = 0;
};

void NoteShape(Shapes& shapes, const ModelStore& store, const std::vector<int32_t>& rows,
               const std::vector<double>& rhs_before) {
  ++shapes.Proofs;
  bool free = false;
  for (int32_t j = 0; j < store.VarCount; ++j) free = free || IsFree(store, j);
  bool equal = false;
  bool rewritten = false;
  for (const int32_t i : rows) {
    equal = equal || store.ConsType[i] == Relation::kEqual;
    rewritten = rewritten || rhs_before[i] < 0.0;
  }
  shapes.WithFree += free ? 1 : 0;
  shapes.WithEqualRow += equal ? 1 : 0;
  shapes.WithRewrittenRow += rewritten ? 1 : 0;
}

void CheckInfeasibleProof(const ModelStore& store, const Explanation& e) {
  ASSERT_EQ(e.Verdict, ExplainVerdict::kInfeasible);
  EXPECT_EQ(FarkasFault(store, e.Rows, e.Multipliers), "");
  EXPECT_TRUE(std::is_sorted(e.Rows.begin(), e.Rows.end()));
  EXPECT_TRUE(std::adjacent_find(e.Rows.begin(), e.Rows.end()) == e.Rows.end());
  EXPECT_TRUE(CoprimeIntegers(e.Multipliers));
  const ExactLp lp = ExactLpOf(store);
  for (size_t k = 0; k < e.Rows.size(); ++k) {
    std::vector<int32_t> rest = e.Rows;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
    const SubsetResult without = TestFeasibility(lp, rest);
    ASSERT_TRUE(without.Feasible) << "row " << e.Rows[k] + 1 << " is not needed";
    EXPECT_TRUE(FeasibleOn(store, rest, without.Point)) << "row " << e.Rows[k] + 1;
  }
}

TEST(ExplainRandomTest, EveryInfeasibleAndUnboundedModelGetsACheckedProof) {
  Shapes infeasible;
  Shapes unbounded;
  int optimal_checked = 0;
  for (uint64_t seed = 1; seed <= 3000; ++seed) {
    ModelStore store = testing::RandomLp(seed * 7919, 7);
    const std::vector<double> rhs_before = store.RhsVec;
    SolverState state;
    if (Solve(store, state) != SolveMessage::kNone) continue;
    SCOPED_TRACE(::testing::Message() << "seed " << seed * 7919);
    if (state.SolveState == kInfeasible) {
      const Explanation e = ExplainOutcome(store, state.SolveState);
      if (e.Verdict == ExplainVerdict::kFeasible) {
        // Rounding made the solve say infeasible: the point must prove it.
        EXPECT_TRUE(FeasibleOn(store, AllRowsOf(store), e.Point));
        continue;
      }
      CheckInfeasibleProof(store, e);
      NoteShape(infeasible, store, e.Rows, rhs_before);
    } else if (state.SolveState == kUnbounded) {
      const Explanation e = ExplainOutcome(store, state.SolveState);
      ASSERT_EQ(e.Verdict, ExplainVerdict::kUnbounded);
      EXPECT_EQ(RayFault(store, e.Point, e.Direction), "");
      EXPECT_TRUE(CoprimeIntegers(e.Direction));
      NoteShape(unbounded, store, AllRowsOf(store), rhs_before);
    } else if (optimal_checked < 200) {
      // An optimum: no conflict and no ray exists, and exact arithmetic
      // must say so with a point that proves it.
      ++optimal_checked;
      const Explanation why_infeasible = ExplainInfeasible(store);
      ASSERT_EQ(why_infeasible.Verdict, ExplainVerdict::kFeasible);
      EXPECT_TRUE(FeasibleOn(store, AllRowsOf(store), why_infeasible.Point));
      const Explanation why_unbounded = ExplainUnbounded(store);
      ASSERT_EQ(why_unbounded.Verdict, ExplainVerdict::kBounded);
      EXPECT_TRUE(FeasibleOn(store, AllRowsOf(store), why_unbounded.Point));
    }
  }
  // The run covers every shape.
  EXPECT_GE(infeasible.Proofs, 100);
  EXPECT_GT(infeasible.WithFree, 0);
  EXPECT_GT(infeasible.WithEqualRow, 0);
  EXPECT_GT(infeasible.WithRewrittenRow, 0);
  EXPECT_GE(unbounded.Proofs, 100);
  EXPECT_GT(unbounded.WithFree, 0);
  EXPECT_GT(unbounded.WithEqualRow, 0);
  EXPECT_GT(unbounded.WithRewrittenRow, 0);
  EXPECT_EQ(optimal_checked, 200);
  std::printf(
      "infeasible %d (free %d, = %d, rewritten %d); unbounded %d (free %d, = %d, "
      "rewritten %d)\n",
      infeasible.Proofs, infeasible.WithFree, infeasible.WithEqualRow, infeasible.WithRewrittenRow,
      unbounded.Proofs, unbounded.WithFree, unbounded.WithEqualRow, unbounded.WithRewrittenRow);
}

}  // namespace
}  // namespace tarnel
