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

// How far, in steps, an end of the view may miss a multiple of the step and
// still count as one: lo / step of a view built from multiples carries the
// rounding of one division and one product (about 1e-16 steps); 1e-9 is far
// above that and far below a step the axis could show.
inline constexpr double kTickSlack = 1e-9;

// A multiple k * step with |k| below this is the origin's tick, written as
// +0: k is a whole number, but the ceiling of a small negative quotient is
// -0.0, whose multiple would be written "-0". No other whole number is this
// close to 0.
inline constexpr double kTickAtZero = 1e-6;

// The multiples of step from lo to hi (both included when they are multiples,
// within kTickSlack). A multiple within kTickAtZero of a step of zero is
// written as exactly 0.
[[nodiscard]] std::vector<double> TickValues(double lo, double hi, double step);

}  // namespace tarnel
