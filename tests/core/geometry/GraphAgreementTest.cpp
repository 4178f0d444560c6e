// The graph and the solver on thousands of random two-variable models of
// every kind: the same outcome and the same optimal value, and the solver's
// point on the graph's optimal face.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/exact/ExactNumber.h"
#include "core/geometry/GraphGeometry.h"
#include "core/solver/Solve.h"
#include "core/text/Report.h"

namespace tarnel {
namespace {

enum class Kind { kGeneral, kParallelObjective, kFewRows, kContradiction, kFree, kDegenerate };
constexpr int kKindCount = 6;

// Small integers, now and then halves or tenths (decimals that binary
// doubles do not hold exactly). Each number is drawn as an integer
// numerator and divided once, so it is the double nearest to the decimal a
// user would type.
ModelStore RandomTwoVariableModel(uint64_t seed) {
  std::mt19937_64 rng(seed);
  const auto pick = [&rng](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  const Kind kind = static_cast<Kind>(seed % kKindCount);
  const int64_t divisor = pick(0, 5) == 0 ? 10 : pick(0, 4) == 0 ? 2 : 1;

  const int32_t m = kind == Kind::kFewRows      ? static_cast<int32_t>(pick(1, 2))
                    : kind == Kind::kDegenerate ? static_cast<int32_t>(pick(3, 5))
                                                : static_cast<int32_t>(pick(1, 5));
  int64_t cost[2];
  std::vector<std::array<int64_t, 3>> rows(static_cast<size_t>(m));  // a, b, rhs numerators
  std::vector<Relation> relations(static_cast<size_t>(m));
  bool free[2];
  for (int j = 0; j < 2; ++j) {
    cost[j] = pick(0, 9) == 0 ? 0 : pick(-6, 9);
    free[j] = kind == Kind::kFree && pick(0, 2) > 0;
  }
  for (int32_t i = 0; i < m; ++i) {
    for (int j = 0; j < 2; ++j) rows[i][j] = pick(0, 4) == 0 ? 0 : pick(-5, 9);
    rows[i][2] = pick(0, 4) == 0 ? 0 : pick(-10, 30);
    const int64_t r = pick(0, 9);
    relations[i] = r < 5   ? Relation::kLessEqual
                   : r < 8 ? Relation::kGreaterEqual
                           : Relation::kEqual;
  }
  switch (kind) {
    case Kind::kParallelObjective: {
      // The objective along a row: an edge is optimal when that row binds.
      const auto row = static_cast<size_t>(pick(0, m - 1));
      const int64_t scale = pick(1, 3) * (pick(0, 1) == 0 ? 1 : -1);
      for (int j = 0; j < 2; ++j) cost[j] = scale * rows[row][j];
      break;
    }
    case Kind::kContradiction: {
      // Two rows on the same line, pointing away from each other.
      if (m < 2) break;
      rows[1] = {rows[0][0], rows[0][1], rows[0][2] + pick(-1, 4)};
      relations[0] = Relation::kLessEqual;
      relations[1] = Relation::kGreaterEqual;
      break;
    }
    case Kind::kDegenerate: {
      // Three rows through one point (often the origin, where the axes meet too).
      const int64_t px = pick(0, 2) == 0 ? 0 : pick(-2, 5);
      const int64_t py = pick(0, 2) == 0 ? 0 : pick(-2, 5);
      if (pick(0, 1) == 0) free[pick(0, 1)] = true;
      for (size_t i = 0; i < 3; ++i) {
        rows[i][0] = pick(-4, 6);
        rows[i][1] = pick(-4, 6);
        rows[i][2] = rows[i][0] * px + rows[i][1] * py;
      }
      break;
    }
    default:
      break;
  }

  const auto number = [divisor](int64_t numerator) {
    return static_cast<double>(numerator) / static_cast<double>(divisor);
  };
  ModelStore s;
  s.VarCount = 2;
  s.ConsCount = m;
  s.OptType = DirectionFromCode(static_cast<int32_t>(pick(0, 1)));
  AllocModel(s);
  for (int j = 0; j < 2; ++j) {
    s.CostVec[j] = number(cost[j]);
    s.VarSign[j] = free[j] ? Sign::kFree : Sign::kNonNeg;
    for (int32_t i = 0; i < m; ++i) s.CoefMatrix[j][i] = number(rows[i][j]);
  }
  for (int32_t i = 0; i < m; ++i) {
    s.ConsType[i] = relations[i];
    s.RhsVec[i] = number(rows[i][2]);
  }
  return s;
}

// The model and the solver's outcome as the report writes them.
std::string Described(ModelStore store, const SolverState& state) {
  ReportState report;
  std::string text;
  for (const std::string& line : ShowReport(report, store, OutcomeOf(state))) text += line + "\n";
  return text;
}

// A non-basic column whose reduced cost is rounding residue: the floating
// rules then tell "unique" from "infinitely many" by chance, and the solve
// hands such models to exact arithmetic.
bool RoundingResidue(const SolverState& state) {
  const TStandardModel& model = state.StdModel;
  const int32_t used = model.ColCount - state.ArtCount;
  double largest = 1.0;
  for (int32_t j = 0; j < used; ++j) largest = std::max(largest, std::abs(model.Cost[j]));
  for (int32_t j = 0; j < used && j < static_cast<int32_t>(state.Sigma.size()); ++j) {
    const double sigma = std::abs(state.Sigma[j]);
    if (!state.IsBasic[j] && sigma > 0.0 && sigma <= 1e-9 * largest) return true;
  }
  return false;
}

double Scale(double value) { return std::max(1.0, std::abs(value)); }

// How far the point lies outside the region, in the units of each row.
bool InRegion(const TwoVariableGraph& graph, double x, double y) {
  const double point[2] = {x, y};
  for (int j = 0; j < 2; ++j) {
    if (!graph.Free[j] && point[j] < -1e-9 * Scale(point[j])) return false;
  }
  for (const GraphRow& row : graph.Rows) {
    if (!row.HasLine) continue;
    const double a = NearestDouble(row.A);
    const double b = NearestDouble(row.B);
    const double c = NearestDouble(row.C);
    const double lhs = a * x + b * y;
    const double tol = 1e-9 * std::max({1.0, std::abs(c), std::abs(a * x) + std::abs(b * y)});
    if (row.Relation != Relation::kGreaterEqual && lhs - c > tol) return false;
    if (row.Relation != Relation::kLessEqual && c - lhs > tol) return false;
  }
  return true;
}

GraphOutcome OutcomeOfState(OutcomeCode state) {
  switch (state) {
    case kUniqueOptimum:
      return GraphOutcome::kUniqueOptimum;
    case kManyOptima:
      return GraphOutcome::kManyOptima;
    case kUnbounded:
      return GraphOutcome::kUnbounded;
    default:
      return GraphOutcome::kInfeasible;
  }
}

TEST(GraphAgreementTest, RandomModelsAgreeWithTheSolver) {
  constexpr uint64_t kModels = 6000;
  std::map<std::string, int> counts;
  for (uint64_t seed = 0; seed < kModels; ++seed) {
    ModelStore store = RandomTwoVariableModel(seed);
    SolverState state;
    const SolveMessage message = Solve(store, state);
    if (message == SolveMessage::kSinglePoint) {
      ++counts["refused: too few columns"];
      continue;
    }
    if (state.SolveState == kNotSolved) {
      ++counts["not solved"];
      continue;
    }
    // The graph reads the store as the solve left it (rows flipped).
    const TwoVariableGraph graph = BuildGraph(store);
    ASSERT_EQ(graph.Status, GraphStatus::kReady) << "seed " << seed;
    const GraphOutcome solver = OutcomeOfState(state.SolveState);
    const std::string where = "seed " + std::to_string(seed) + "\n" + Described(store, state);

    if (solver == GraphOutcome::kManyOptima && graph.Outcome == GraphOutcome::kUniqueOptimum) {
      // The simplex test for other optima (a non-basic column with reduced
      // cost 0) also fires at a degenerate vertex, where moving along that
      // column is a step of length 0: the optimum is still one point.
      ASSERT_TRUE(graph.HaveOptimalVertex) << where;
      EXPECT_GE(ActiveConstraints(graph, graph.OptimalVertex), 3) << where;
      ++counts["solver many, graph unique at a degenerate vertex"];
    } else if (graph.Outcome != solver && RoundingResidue(state) &&
               (solver == GraphOutcome::kUniqueOptimum || solver == GraphOutcome::kManyOptima)) {
      ++counts["solver unique/many decided by rounding residue"];
    } else {
      ASSERT_EQ(graph.Outcome, solver) << where;
      ++counts[std::to_string(OutcomeByte(state.SolveState)) +
               (graph.Free[0] || graph.Free[1] ? " free" : "")];
    }
    if (graph.HaveOptimalVertex && ActiveConstraints(graph, graph.OptimalVertex) >= 3) {
      ++counts["optimum at a degenerate vertex"];
    }
    if (solver != GraphOutcome::kUniqueOptimum && solver != GraphOutcome::kManyOptima) continue;

    const double max_form =
        NearestDouble(graph.IsMin ? mpq_class(-graph.OptimalValue) : graph.OptimalValue);
    EXPECT_NEAR(state.ObjValue, max_form, 1e-9 * Scale(max_form)) << where;
    const double x = store.Solution[0];
    const double y = store.Solution[1];
    EXPECT_TRUE(InRegion(graph, x, y)) << where << ": " << x << ", " << y;
    if (graph.Outcome == GraphOutcome::kUniqueOptimum) {
      const double vx = NearestDouble(graph.OptimalVertex.X);
      const double vy = NearestDouble(graph.OptimalVertex.Y);
      EXPECT_NEAR(x, vx, 1e-9 * Scale(vx)) << where;
      EXPECT_NEAR(y, vy, 1e-9 * Scale(vy)) << where;
    }
  }
  for (const auto& [what, count] : counts) std::printf("  %-52s %d\n", what.c_str(), count);
  // Every outcome occurs, with and without free variables.
  for (const char* key : {"0", "1", "2", "3", "0 free", "1 free", "2 free", "3 free"}) {
    EXPECT_GT(counts[key], 20) << key;
  }
  EXPECT_GT(counts["optimum at a degenerate vertex"], 20);
}

}  // namespace
}  // namespace tarnel
