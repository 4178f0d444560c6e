// The graphical method for a model with exactly two variables: the feasible
// region as the intersection of the constraint half-planes and the sign
// conditions, its vertices, and where the objective reaches its optimum.
//
// Everything is computed exactly: each stored double is taken as the decimal
// it was typed as (ExactFromDouble), and points are rationals. The region is
// clipped out of a box so large that every vertex (every crossing of two
// constraint lines) lies strictly inside it; whatever of the region touches
// that box goes on for ever. So "bounded", "the optimal edge" and "a
// degenerate vertex" are exact statements about the model, not about
// rounding.
//
// The rows are read as the store holds them (after a solve's rewrite of rows
// with a negative right-hand side they describe the same half-planes); a
// model with OptType 1 is minimised and any other maximised, as the solver
// reads them.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <vector>

#include "core/geometry/ConvexClip.h"
#include "core/model/ModelStore.h"

namespace tarnel {

enum class GraphStatus {
  kReady,
  kNotTwoVariables,  // VarCount is not 2: there is no picture
  kNotFinite,        // a coefficient, right-hand side or cost is NaN or infinite
};

enum class GraphOutcome { kUniqueOptimum, kManyOptima, kUnbounded, kInfeasible };

// One constraint row: A*x1 + B*x2 (Relation) C.
struct GraphRow {
  int32_t Row = 0;  // 0-based: the report's "约束1" is row 0
  mpq_class A;
  mpq_class B;
  mpq_class C;
  tarnel::Relation Relation = tarnel::Relation::kLessEqual;
  bool HasLine = false;  // A or B non-zero; a row 0 (rel) C has no line
  bool Holds = true;     // for a row without a line: whether 0 (rel) C is true
};

struct TwoVariableGraph {
  GraphStatus Status = GraphStatus::kNotTwoVariables;
  bool Free[2] = {false, false};  // the sign condition of x1, x2 is not ">=0"
  bool IsMin = false;
  mpq_class Cost[2];  // objective coefficients as entered
  std::vector<GraphRow> Rows;

  GraphOutcome Outcome = GraphOutcome::kInfeasible;
  bool Empty = true;
  bool Bounded = false;  // the region is bounded (an empty region counts as bounded)

  // The region cut out of the enclosing box, counter-clockwise (0 points =
  // empty, 1 = a single point, 2 = a segment). Points on the box's border
  // (AtInfinity) stand for where the region goes on for ever.
  std::vector<ExactPoint> Region;
  std::vector<bool> AtInfinity;
  mpq_class BoxHalfSize;  // the enclosing box is [-BoxHalfSize, BoxHalfSize]^2

  // The true corners of the region, in the order of Region.
  std::vector<ExactPoint> Vertices;

  // With an optimum: the optimal face as points of Region (1 = a vertex,
  // 2 = the ends of an edge, a point AtInfinity meaning that the edge is a
  // ray; every point of Region when the objective is 0), the optimal vertex
  // shown (the first true vertex of the face) and the optimal value in the
  // model's own sense (the minimum of a minimisation).
  std::vector<ExactPoint> OptimalFace;
  ExactPoint OptimalVertex;
  bool HaveOptimalVertex = false;
  mpq_class OptimalValue;

  // Unbounded objective: a direction in which the region goes on for ever
  // and the objective improves.
  ExactPoint GrowthDirection;
};

// The graph of the model in the store. Status kReady unless VarCount is not
// 2 or a number is not finite; the other fields are then left as defaults.
[[nodiscard]] TwoVariableGraph BuildGraph(const ModelStore& store);

// The objective in the maximisation form (negated for a minimisation).
[[nodiscard]] mpq_class MaxFormObjective(const TwoVariableGraph& graph, const ExactPoint& point);

// How many constraints hold with equality at a point: rows whose line goes
// through it (an "=" row counts once, a row given twice twice) and the
// sign conditions of non-negative variables that are 0 there. A vertex with
// 3 or more is degenerate: the simplex can stand on it with a basic
// variable at 0.
[[nodiscard]] int32_t ActiveConstraints(const TwoVariableGraph& graph, const ExactPoint& point);

// The region, or the points of a face, cut to the rectangle [x0, x1] x [y0, y1].
[[nodiscard]] std::vector<ExactPoint> CutToBox(const std::vector<ExactPoint>& points,
                                               const mpq_class& x0, const mpq_class& x1,
                                               const mpq_class& y0, const mpq_class& y1);

}  // namespace tarnel
