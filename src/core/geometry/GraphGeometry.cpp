// Half-plane intersection and the optimal face for two variables, exactly.
#include "core/geometry/GraphGeometry.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "core/exact/ExactNumber.h"

namespace tarnel {
namespace {

bool RowHolds(const mpq_class& lhs, Relation relation, const mpq_class& rhs) {
  switch (relation) {
    case Relation::kLessEqual:
      return lhs <= rhs;
    case Relation::kEqual:
      return lhs == rhs;
    case Relation::kGreaterEqual:
      return lhs >= rhs;
  }
  return false;
}

// Every half-plane of the model (rows with a line, and x >= 0 for a
// non-negative variable) in the form A*x + B*y <= C.
std::vector<HalfPlane> HalfPlanesOf(const TwoVariableGraph& graph) {
  std::vector<HalfPlane> planes;
  for (const GraphRow& row : graph.Rows) {
    if (!row.HasLine) continue;
    if (row.Relation != Relation::kGreaterEqual) planes.push_back({row.A, row.B, row.C});
    if (row.Relation != Relation::kLessEqual) {
      planes.push_back({mpq_class(-row.A), mpq_class(-row.B), mpq_class(-row.C)});
    }
  }
  if (!graph.Free[0]) planes.push_back({-1, 0, 0});
  if (!graph.Free[1]) planes.push_back({0, -1, 0});
  return planes;
}

// Half the side of a box that holds every crossing of two of the lines
// strictly inside, and the point of each line nearest to the origin. With
// each line scaled to integers a, b, c, a crossing is a quotient of integer
// determinants whose denominator is at least 1 in size, so no coordinate
// exceeds 2 * max|c| * max(|a|, |b|).
mpq_class EnclosingHalfSize(const std::vector<HalfPlane>& planes) {
  mpz_class largest_c = 0;
  mpz_class largest_ab = 1;
  for (const HalfPlane& plane : planes) {
    mpz_class scale = 1;
    for (const mpq_class* value : {&plane.A, &plane.B, &plane.C}) {
      mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), value->get_den_mpz_t());
    }
    const mpz_class a = abs(plane.A.get_num() * (scale / plane.A.get_den()));
    const mpz_class b = abs(plane.B.get_num() * (scale / plane.B.get_den()));
    const mpz_class c = abs(plane.C.get_num() * (scale / plane.C.get_den()));
    if (c > largest_c) largest_c = c;
    if (a > largest_ab) largest_ab = a;
    if (b > largest_ab) largest_ab = b;
  }
  return mpq_class(2 * largest_c * largest_ab + 2);
}

bool OnBoxBorder(const ExactPoint& point, const mpq_class& half) {
  return abs(point.X) == half || abs(point.Y) == half;
}

// The cone of directions in which the region goes on for ever, cut to the
// unit box: the homogeneous half-planes A*x + B*y <= 0.
std::vector<ExactPoint> RecessionCone(const std::vector<HalfPlane>& planes) {
  std::vector<ExactPoint> cone = BoxPolygon(-1, 1, -1, 1);
  for (const HalfPlane& plane : planes) cone = ClipConvex(std::move(cone), {plane.A, plane.B, 0});
  return cone;
}

mpq_class MaxFormCost(const TwoVariableGraph& graph, int k) {
  return graph.IsMin ? mpq_class(-graph.Cost[k]) : graph.Cost[k];
}

void FindOptimum(TwoVariableGraph& graph, const std::vector<HalfPlane>& planes) {
  const mpq_class fx = MaxFormCost(graph, 0);
  const mpq_class fy = MaxFormCost(graph, 1);

  const std::vector<ExactPoint> cone = RecessionCone(planes);
  mpq_class best_growth = 0;
  for (const ExactPoint& d : cone) {
    const mpq_class growth = fx * d.X + fy * d.Y;
    if (growth > best_growth) {
      best_growth = growth;
      graph.GrowthDirection = d;
    }
  }
  if (sgn(best_growth) > 0) {
    graph.Outcome = GraphOutcome::kUnbounded;
    return;
  }

  // The objective is bounded above on the region, so its maximum over the
  // region cut to the box is reached on a face of the region itself.
  mpq_class best;
  for (std::size_t k = 0; k < graph.Region.size(); ++k) {
    const mpq_class value = MaxFormObjective(graph, graph.Region[k]);
    if (k == 0 || value > best) best = value;
  }
  for (const ExactPoint& point : graph.Region) {
    if (MaxFormObjective(graph, point) == best) graph.OptimalFace.push_back(point);
  }
  graph.OptimalValue = graph.IsMin ? mpq_class(-best) : best;
  graph.Outcome =
      graph.OptimalFace.size() == 1 ? GraphOutcome::kUniqueOptimum : GraphOutcome::kManyOptima;
  for (const ExactPoint& point : graph.OptimalFace) {
    if (!OnBoxBorder(point, graph.BoxHalfSize)) {
      graph.OptimalVertex = point;
      graph.HaveOptimalVertex = true;
      break;
    }
  }
}

}  // namespace

mpq_class MaxFormObjective(const TwoVariableGraph& graph, const ExactPoint& point) {
  return MaxFormCost(graph, 0) * point.X + MaxFormCost(graph, 1) * point.Y;
}

int32_t ActiveConstraints(const TwoVariableGraph& graph, const ExactPoint& point) {
  int32_t count = 0;
  for (const GraphRow& row : graph.Rows) {
    if (row.HasLine && row.A * point.X + row.B * point.Y == row.C) ++count;
  }
  if (!graph.Free[0] && sgn(point.X) == 0) ++count;
  if (!graph.Free[1] && sgn(point.Y) == 0) ++count;
  return count;
}

std::vector<ExactPoint> CutToBox(const std::vector<ExactPoint>& points, const mpq_class& x0,
                                 const mpq_class& x1, const mpq_class& y0, const mpq_class& y1) {
  std::vector<ExactPoint> cut = points;
  cut = ClipConvex(std::move(cut), {-1, 0, mpq_class(-x0)});
  cut = ClipConvex(std::move(cut), {1, 0, x1});
  cut = ClipConvex(std::move(cut), {0, -1, mpq_class(-y0)});
  cut = ClipConvex(std::move(cut), {0, 1, y1});
  return cut;
}

TwoVariableGraph BuildGraph(const ModelStore& store) {
  TwoVariableGraph graph;
  if (store.VarCount != 2) return graph;
  if (!AllFinite(store)) {
    graph.Status = GraphStatus::kNotFinite;
    return graph;
  }

  graph.Status = GraphStatus::kReady;
  graph.IsMin = IsMinimise(store);
  for (int k = 0; k < 2; ++k) {
    graph.Free[k] = IsFree(store, k);
    graph.Cost[k] = ExactFromDouble(store.CostVec[k]);
  }
  bool contradiction = false;
  for (int32_t i = 0; i < store.ConsCount; ++i) {
    GraphRow row;
    row.Row = i;
    row.A = ExactFromDouble(store.CoefMatrix[0][i]);
    row.B = ExactFromDouble(store.CoefMatrix[1][i]);
    row.C = ExactFromDouble(store.RhsVec[i]);
    row.Relation = store.ConsType[i];
    row.HasLine = sgn(row.A) != 0 || sgn(row.B) != 0;
    if (!row.HasLine) {
      row.Holds = RowHolds(0, row.Relation, row.C);
      contradiction = contradiction || !row.Holds;
    }
    graph.Rows.push_back(std::move(row));
  }

  const std::vector<HalfPlane> planes = HalfPlanesOf(graph);
  graph.BoxHalfSize = EnclosingHalfSize(planes);
  const mpq_class& h = graph.BoxHalfSize;
  if (!contradiction) {
    graph.Region = BoxPolygon(mpq_class(-h), h, mpq_class(-h), h);
    for (const HalfPlane& plane : planes) {
      graph.Region = ClipConvex(std::move(graph.Region), plane);
      if (graph.Region.empty()) break;
    }
  }
  graph.Empty = graph.Region.empty();
  graph.Bounded = true;
  for (const ExactPoint& point : graph.Region) {
    const bool far = OnBoxBorder(point, h);
    graph.AtInfinity.push_back(far);
    if (far) {
      graph.Bounded = false;
    } else {
      graph.Vertices.push_back(point);
    }
  }
  if (graph.Empty) {
    graph.Outcome = GraphOutcome::kInfeasible;
  } else {
    FindOptimum(graph, planes);
  }
  return graph;
}

}  // namespace tarnel
