// The integer points of a two-variable model's feasible region inside a
// window of the plane, exactly, and the best of them.
//
// Column by column: for each integer x1 in the window, every row and sign
// condition bounds x2 to an interval with rational ends (a row without x2
// either holds at that x1 or empties the column); the integers of that
// interval inside the window are the points. When the region is bounded and
// lies wholly inside the window, these are all the integer points of the
// region, so the best of them is the integer optimum of the model, by
// complete enumeration: an answer that needs no integer solver.
#pragma once

#include <gmpxx.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/geometry/GraphGeometry.h"

namespace tarnel {

// Beyond this many points (or columns) nothing is listed: dots that close
// would fill the picture, and counting them would take long.
inline constexpr int64_t kLatticePointLimit = 20000;

enum class LatticeStatus { kReady, kTooMany };

struct LatticePoints {
  LatticeStatus Status = LatticeStatus::kReady;
  std::vector<ExactPoint> Points;  // x1 ascending, then x2 ascending
  // Every integer point of the region is listed (bounded region inside the window).
  bool Complete = false;
  // With Complete and at least one point: the best point by the objective
  // (the first in the order above among equals), its value in the model's
  // own sense, and how many points share it.
  bool HaveOptimum = false;
  ExactPoint Optimum;
  mpq_class OptimalValue;
  int64_t OptimumCount = 0;
};

// The integer points of graph's region in [x0, x1] x [y0, y1]. graph must be
// ready (GraphStatus::kReady). binary[k] limits variable k+1 to 0 and 1 (a
// binary variable, whose bound the region itself does not carry).
[[nodiscard]] LatticePoints IntegerPointsIn(const TwoVariableGraph& graph, const mpq_class& x0,
                                            const mpq_class& x1, const mpq_class& y0,
                                            const mpq_class& y1,
                                            std::array<bool, 2> binary = {false, false});

}  // namespace tarnel
