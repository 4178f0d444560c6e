// The part of the plane a graph shows, and the ticks on its axes.
//
// The view holds every interesting point (the region's vertices, where the
// constraint lines cross the axes, the origin and the optimum) with a margin
// (a crossing more than ten times as far out as the corners is left out),
// reaches into negative values along the axis of a free variable, and has
// its ends on multiples of the tick step (1, 2 or 5 times a power of ten).
#pragma once

#include <vector>

#include "core/geometry/GraphGeometry.h"

namespace tarnel {

struct GraphView {
  double X0 = 0.0;
  double X1 = 1.0;
  double Y0 = 0.0;
  double Y1 = 1.0;
  double XStep = 1.0;  // tick step of each axis
  double YStep = 1.0;

  // False when the points of interest lie beyond the double range.
  [[nodiscard]] bool Finite() const;
};

[[nodiscard]] GraphView ChooseView(const TwoVariableGraph& graph);

// 1, 2 or 5 times a power of ten, so that span holds about `count` steps.
[[nodiscard]] double NiceStep(double span, int count);

// The multiples of step from lo to hi (both included when they are multiples).
// A multiple within a millionth of a step of zero is written as exactly 0.
[[nodiscard]] std::vector<double> TickValues(double lo, double hi, double step);

}  // namespace tarnel
