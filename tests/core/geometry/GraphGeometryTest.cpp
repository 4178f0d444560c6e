// Hand-made two-variable models and the region, vertices and optimum the
// graph must find for each.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "LpFixture.h"
#include "core/geometry/GraphGeometry.h"

namespace tarnel {

// Readable points in failure messages.
void PrintTo(const ExactPoint& point, std::ostream* os) {
  *os << "(" << point.X << ", " << point.Y << ")";
}

namespace {

using testing::Lp;
using testing::MakeStore;

// Takes GMP's text form, integers or fractions like 3/2; decimal text such as 0.5 throws. Write
// fractions in lowest terms, because mpq_class does not reduce a string and its == expects reduced
// values.
ExactPoint P(const char* x, const char* y) { return {mpq_class(x), mpq_class(y)}; }

struct GraphCase {
  const char* Name;
  Lp Model;
  GraphOutcome Outcome;
  // Tells of the region, not the objective: UnboundedRegionUniqueOptimum has false here and still
  // an optimum, while the infeasible cases have true.
  bool Bounded;
  std::vector<ExactPoint> Vertices;     // counter-clockwise, from the first one found
  // Points on the graph's outer box are left out, so OptimalRay lists only its start (0, 1) and
  // FreeVariablesOptimalLine lists nothing although its optimum is 1.
  std::vector<ExactPoint> OptimalFace;  // true points of the face only
  // In the model's own direction, not negated for a minimum: min x1 + x2 at (-3, -2) is listed as
  // -5.
  const char* OptimalValue;             // "" when there is none
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const GraphCase& c, std::ostream* os) { *os << c.Name; }

const std::string kLe = "<=";
const std::string kGe = ">=";
const std::string kEq = "=";
const std::string kFree = "无约束";

// Each model lists 0 for max or 1 for min, then costs, signs, rows, relations and right-hand
// sides. In TextbookUniqueVertex, 3 x1 + 2 x2 = 18 meets x2 = 6 at (2, 6), worth 3 * 2 + 5 * 6 =
// 36. In DecimalDataTakenAsTyped, x1 = 2 leaves 0.2 x2 = 0.1, so x2 is exactly 1/2; binary values
// would miss that, since the double 0.3 is not three times the double 0.1.
std::vector<GraphCase> Cases() {
  return {
      {"TextbookUniqueVertex",
       {0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {kLe, kLe, kLe}, {4, 12, 18}},
       GraphOutcome::kUniqueOptimum,
       true,
       {P("0", "0"), P("4", "0"), P("4", "3"), P("2", "6"), P("0", "6")},
       {P("2", "6")},
       "36"},
      {"ObjectiveParallelToAnEdge",
       {0, {1, 1}, {}, {{1, 1}, {1, -1}}, {kLe, kLe}, {4, 2}},
       GraphOutcome::kManyOptima,
       true,
       {P("0", "0"), P("2", "0"), P("3", "1"), P("0", "4")},
       {P("3", "1"), P("0", "4")},
       "4"},
      {"UnboundedObjective",
       {0, {1, 1}, {}, {{1, -1}, {1, -2}}, {kLe, kLe}, {1, 2}},
       GraphOutcome::kUnbounded,
       false,
       {P("0", "0"), P("1", "0")},
       {},
       ""},
      {"ContradictingRows",
       {0, {1, 1}, {}, {{1, 1}, {1, 1}}, {kLe, kGe}, {2, 4}},
       GraphOutcome::kInfeasible,
       true,
       {},
       {},
       ""},
      {"AllZeroRowThatFails",
       {0, {1, 1}, {}, {{1, 1}, {0, 0}}, {kLe, kGe}, {2, 1}},
       GraphOutcome::kInfeasible,
       true,
       {},
       {},
       ""},
      {"AllZeroRowThatHoldsIsIgnored",
       {0, {1, 2}, {}, {{1, 1}, {0, 0}}, {kLe, kLe}, {2, 1}},
       GraphOutcome::kUniqueOptimum,
       true,
       {P("0", "0"), P("2", "0"), P("0", "2")},
       {P("0", "2")},
       "4"},
      {"EqualityRowGivesASegment",
       {0, {1, 0}, {}, {{1, 1}}, {kEq}, {2}},
       GraphOutcome::kUniqueOptimum,
       true,
       {P("2", "0"), P("0", "2")},
       {P("2", "0")},
       "2"},
      {"TwoEqualitiesGiveAPoint",
       {1, {1, 1}, {}, {{1, 1}, {1, -1}}, {kEq, kEq}, {2, 0}},
       GraphOutcome::kUniqueOptimum,
       true,
       {P("1", "1")},
       {P("1", "1")},
       "2"},
      {"DegenerateVertexThreeLines",
       {0, {1, 0}, {}, {{1, 0}, {1, 1}}, {kLe, kLe}, {1, 1}},
       GraphOutcome::kUniqueOptimum,
       true,
       {P("0", "0"), P("1", "0"), P("0", "1")},
       {P("1", "0")},
       "1"},
      {"ParallelAndRedundantRows",
       {0, {1, 1}, {}, {{1, 1}, {1, 1}, {1, 1}}, {kLe, kLe, kGe}, {4, 2, 1}},
       GraphOutcome::kManyOptima,
       true,
       {P("1", "0"), P("2", "0"), P("0", "2"), P("0", "1")},
       {P("2", "0"), P("0", "2")},
       "2"},
      {"FreeVariablesWithNegativeBounds",
       {1, {1, 1}, {kFree, kFree}, {{1, 0}, {0, 1}, {1, 1}}, {kGe, kGe, kLe}, {-3, -2, 10}},
       GraphOutcome::kUniqueOptimum,
       true,
       {P("-3", "-2"), P("12", "-2"), P("-3", "13")},
       {P("-3", "-2")},
       "-5"},
      {"FreeVariablesOptimalLine",
       {0, {1, 1}, {kFree, kFree}, {{1, 1}}, {kLe}, {1}},
       GraphOutcome::kManyOptima,
       false,
       {},
       {},
       "1"},
      {"UnboundedRegionUniqueOptimum",
       {1, {1, 2}, {}, {{1, 1}}, {kGe}, {2}},
       GraphOutcome::kUniqueOptimum,
       false,
       {P("2", "0"), P("0", "2")},
       {P("2", "0")},
       "2"},
      {"OptimalRay",
       {1, {0, 1}, {}, {{0, 1}}, {kGe}, {1}},
       GraphOutcome::kManyOptima,
       false,
       {P("0", "1")},
       {P("0", "1")},
       "1"},
      {"ZeroObjectiveEveryPointOptimal",
       {0, {0, 0}, {}, {{1, 1}}, {kLe}, {1}},
       GraphOutcome::kManyOptima,
       true,
       {P("0", "0"), P("1", "0"), P("0", "1")},
       {P("0", "0"), P("1", "0"), P("0", "1")},
       "0"},
      {"DecimalDataTakenAsTyped",
       {0, {0.1, 0.2}, {}, {{0.1, 0.2}, {1, 0}}, {kLe, kLe}, {0.3, 2}},
       GraphOutcome::kManyOptima,
       true,
       {P("0", "0"), P("2", "0"), P("2", "1/2"), P("0", "3/2")},
       {P("2", "1/2"), P("0", "3/2")},
       "3/10"},
  };
}

class GraphCaseTest : public ::testing::TestWithParam<GraphCase> {};

TEST_P(GraphCaseTest, RegionVerticesAndOptimum) {
  const GraphCase& c = GetParam();
  const TwoVariableGraph graph = BuildGraph(MakeStore(c.Model));
  ASSERT_EQ(graph.Status, GraphStatus::kReady);
  EXPECT_EQ(graph.Outcome, c.Outcome);
  EXPECT_EQ(graph.Bounded, c.Bounded);
  // Having no vertices is not the same as being empty: FreeVariablesOptimalLine is a whole
  // half-plane without a corner.
  EXPECT_EQ(graph.Empty, c.Outcome == GraphOutcome::kInfeasible);

  // Same cycle, whatever vertex it starts from.
  ASSERT_EQ(graph.Vertices.size(), c.Vertices.size());
  if (!c.Vertices.empty()) {
    // Index in the graph's list of the first expected vertex: if the graph starts the textbook
    // cycle at (4, 0), then (0, 0) comes last and shift becomes 4.
    std::size_t shift = 0;
    while (shift < c.Vertices.size() && !(graph.Vertices[shift] == c.Vertices[0])) ++shift;
    // Without this stop, a shift equal to the size would wrap to 0 in the loop and blame vertices
    // that may be right.
    ASSERT_LT(shift, c.Vertices.size()) << "first expected vertex missing";
    for (std::size_t k = 0; k < c.Vertices.size(); ++k) {
      // With shift 4 of 5 vertices, k = 0 reads index 4 and k = 1 wraps to index 0. Only the start
      // may differ: a clockwise list of three or more vertices fails.
      const ExactPoint& got = graph.Vertices[(k + shift) % c.Vertices.size()];
      EXPECT_TRUE(got == c.Vertices[k]) << "vertex " << k << ": " << got.X << "," << got.Y;
    }
  }

  std::vector<ExactPoint> face;
  for (const ExactPoint& point : graph.OptimalFace) {
    // A coordinate at plus or minus BoxHalfSize marks a point where the box cut off an endless
    // face, not a true end of it, so it is dropped before comparing.
    if (abs(point.X) != graph.BoxHalfSize && abs(point.Y) != graph.BoxHalfSize) {
      face.push_back(point);
    }
  }
  ASSERT_EQ(face.size(), c.OptimalFace.size());
  // Order does not matter here. With equal sizes and distinct expected points, finding each
  // expected one leaves no room for an extra.
  for (const ExactPoint& expected : c.OptimalFace) {
    bool found = false;
    for (const ExactPoint& point : face) found = found || point == expected;
    EXPECT_TRUE(found) << "optimal point " << expected.X << "," << expected.Y;
  }
  if (std::string(c.OptimalValue).empty()) {
    EXPECT_TRUE(graph.OptimalFace.empty());
  } else {
    EXPECT_EQ(graph.OptimalValue, mpq_class(c.OptimalValue));
  }
  // The objective must strictly rise along the growth direction: for max x1 + x2, (1, 1) would
  // give 2, whereas (1, -1) gives 0 and proves nothing.
  if (c.Outcome == GraphOutcome::kUnbounded) {
    EXPECT_GT(MaxFormObjective(graph, graph.GrowthDirection), 0);
  }
}

// GoogleTest builds test names from Name, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, GraphCaseTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GraphGeometryTest, DegenerateVertexCountsItsConstraints) {
  const TwoVariableGraph graph =
      BuildGraph(MakeStore({0, {1, 0}, {}, {{1, 0}, {1, 1}}, {kLe, kLe}, {1, 1}}));
  // Sign conditions count as well: x1 <= 1, x1 + x2 <= 1 and x2 >= 0 all hold with equality at (1,
  // 0).
  EXPECT_EQ(ActiveConstraints(graph, P("1", "0")), 3);
  EXPECT_EQ(ActiveConstraints(graph, P("0", "1")), 2);  // x = 0 and x + y = 1
  // A row given twice binds twice.
  const TwoVariableGraph twice =
      BuildGraph(MakeStore({0, {1, 1}, {}, {{1, 1}, {2, 2}}, {kLe, kLe}, {1, 2}}));
  EXPECT_EQ(ActiveConstraints(twice, P("1", "0")), 3);
}

TEST(GraphGeometryTest, FlippedRowDescribesTheSameRegion) {
  // What a solve leaves in the store for ">= -4" is "<= 4" with negated
  // coefficients: the same half-plane.
  Lp as_typed{0, {1, 1}, {}, {{1, 2}, {1, 0}}, {kGe, kLe}, {-4, 3}};
  Lp as_stored{0, {1, 1}, {}, {{-1, -2}, {1, 0}}, {kLe, kLe}, {4, 3}};
  const TwoVariableGraph a = BuildGraph(MakeStore(as_typed));
  const TwoVariableGraph b = BuildGraph(MakeStore(as_stored));
  // Unlike the table test, this needs the same starting vertex too, since the lists are compared
  // element by element.
  EXPECT_EQ(a.Vertices, b.Vertices);
  EXPECT_EQ(a.Outcome, GraphOutcome::kUnbounded);
  EXPECT_EQ(b.Outcome, GraphOutcome::kUnbounded);
}

TEST(GraphGeometryTest, NoGraphForOtherModels) {
  EXPECT_EQ(BuildGraph(MakeStore({0, {1, 1, 1}, {}, {{1, 1, 1}}, {kLe}, {1}})).Status,
            GraphStatus::kNotTwoVariables);
  EXPECT_EQ(BuildGraph(MakeStore({0, {1}, {}, {{1}}, {kLe}, {1}})).Status,
            GraphStatus::kNotTwoVariables);
  EXPECT_EQ(BuildGraph(ModelStore{}).Status, GraphStatus::kNotTwoVariables);
  // Rationals cannot hold infinity or NaN, so one such number must refuse the graph, in a
  // right-hand side or in a cost alike.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(BuildGraph(MakeStore({0, {1, 1}, {}, {{1, 1}}, {kLe}, {inf}})).Status,
            GraphStatus::kNotFinite);
  EXPECT_EQ(BuildGraph(MakeStore({0, {std::nan(""), 1}, {}, {{1, 1}}, {kLe}, {1}})).Status,
            GraphStatus::kNotFinite);
}

TEST(GraphGeometryTest, ExtremeMagnitudesStayExact) {
  // Vertices far out and very close together: no rounding merges or loses one.
  const TwoVariableGraph graph =
      BuildGraph(MakeStore({0, {1, 1}, {}, {{1, 1e-12}, {1e-12, 1}}, {kLe, kLe}, {1e15, 1e15}}));
  ASSERT_EQ(graph.Outcome, GraphOutcome::kUniqueOptimum);
  EXPECT_EQ(graph.Vertices.size(), 4u);
  // By symmetry x1 = x2 where the rows meet, so x (1 + 1e-12) = 1e15 and x lies about 1000 below
  // 1e15. Equality also needs the double 1e-12 read as exactly 1/10^12.
  const mpq_class expected = mpq_class(1000000000000000) / (1 + mpq_class(1, 1000000000000));
  EXPECT_EQ(graph.OptimalVertex.X, expected);
  EXPECT_EQ(graph.OptimalVertex.Y, expected);
}

TEST(GraphGeometryTest, CutToBoxKeepsThePartInside) {
  const TwoVariableGraph graph =
      BuildGraph(MakeStore({0, {1, 1}, {}, {{1, -1}, {1, -2}}, {kLe, kLe}, {1, 2}}));
  const std::vector<ExactPoint> cut = CutToBox(graph.Region, 0, 10, 0, 10);
  // x >= 0, y >= 0, x - y <= 1 inside [0, 10]^2.
  const std::vector<ExactPoint> expected = {P("1", "0"), P("10", "9"), P("10", "10"), P("0", "10"),
                                            P("0", "0")};
  // The line x1 - x2 = 1 leaves the box at (10, 9), so corner (10, 0) is absent while the other
  // three corners appear. Order and starting point count in this comparison.
  EXPECT_EQ(cut, expected);
}

}  // namespace
}  // namespace tarnel
