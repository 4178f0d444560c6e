#include "core/geometry/GraphView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/exact/ExactNumber.h"

namespace tarnel {
namespace {

constexpr int kTickCount = 6;             // about this many steps along each axis
constexpr double kMargin = 0.12;          // share of the span added on each side
constexpr double kFreeShare = 0.25;       // at least this share of a free axis is negative
constexpr double kInterceptReach = 10.0;  // times the extent of the region's corners

struct Span {
  double Lo = 0.0;
  double Hi = 0.0;

  void Add(double value) {
    Lo = std::min(Lo, value);
    Hi = std::max(Hi, value);
  }
};

// One axis: its interesting values, widened, with room for a free variable's
// negative side, and its tick step.
void Settle(Span span, bool free, double& lo, double& hi, double& step) {
  double width = span.Hi - span.Lo;
  if (width <= 0.0) width = std::max(1.0, std::abs(span.Hi));
  span.Lo -= kMargin * width;
  span.Hi += kMargin * width;
  if (free) {
    width = span.Hi - span.Lo;
    span.Lo = std::min(span.Lo, -kFreeShare * width);
    span.Hi = std::max(span.Hi, kFreeShare * width);
  }
  step = NiceStep(span.Hi - span.Lo, kTickCount);
  lo = span.Lo;
  hi = span.Hi;
}

}  // namespace

bool GraphView::Finite() const {
  return std::isfinite(X0) && std::isfinite(X1) && std::isfinite(Y0) && std::isfinite(Y1) &&
         std::isfinite(X1 - X0) && std::isfinite(Y1 - Y0) && XStep > 0.0 && YStep > 0.0 &&
         X1 > X0 && Y1 > Y0;
}

double NiceStep(double span, int count) {
  if (!(span > 0.0) || !std::isfinite(span)) return 1.0;
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double scaled = raw / power;
  const double nice = scaled < 1.5 ? 1.0 : scaled < 3.5 ? 2.0 : scaled < 7.5 ? 5.0 : 10.0;
  return nice * power;
}

std::vector<double> TickValues(double lo, double hi, double step) {
  std::vector<double> ticks;
  if (!(step > 0.0) || !(hi >= lo) || (hi - lo) / step > 1000.0) return ticks;
  const double first = std::ceil(lo / step - kTickSlack);
  const double last = std::floor(hi / step + kTickSlack);
  for (double k = first; k <= last; k += 1.0) {
    const double value = k * step;
    ticks.push_back(std::abs(k) < kTickAtZero ? 0.0 : value);
  }
  return ticks;
}

GraphView ChooseView(const TwoVariableGraph& graph) {
  Span xs;  // both start at the origin, which is always shown
  Span ys;
  const auto add = [&](const mpq_class& x, const mpq_class& y) {
    xs.Add(NearestDouble(x));
    ys.Add(NearestDouble(y));
  };
  for (const ExactPoint& vertex : graph.Vertices) add(vertex.X, vertex.Y);
  if (graph.HaveOptimalVertex) add(graph.OptimalVertex.X, graph.OptimalVertex.Y);

  // Where the lines cross the axes, unless a line almost parallel to an
  // axis crosses it so far out that the region would shrink to a dot.
  const double reach = graph.Vertices.empty()
                           ? std::numeric_limits<double>::infinity()
                           : kInterceptReach * std::max({1.0, xs.Hi - xs.Lo, ys.Hi - ys.Lo, xs.Hi,
                                                         -xs.Lo, ys.Hi, -ys.Lo});
  const auto add_intercept = [&](const mpq_class& x, const mpq_class& y) {
    const double dx = NearestDouble(x);
    const double dy = NearestDouble(y);
    if (std::abs(dx) <= reach && std::abs(dy) <= reach) add(x, y);
  };
  for (const GraphRow& row : graph.Rows) {
    if (sgn(row.A) != 0) add_intercept(mpq_class(row.C / row.A), 0);
    if (sgn(row.B) != 0) add_intercept(0, mpq_class(row.C / row.B));
  }

  // A region that goes on for ever is shown over a good stretch: as much of
  // it as lies within one more span of the points above, on every side.
  if (!graph.Bounded && !graph.Empty) {
    const double reach = std::max({xs.Hi - xs.Lo, ys.Hi - ys.Lo, 1.0});
    const double x0 = xs.Lo - reach;
    const double x1 = xs.Hi + reach;
    const double y0 = ys.Lo - reach;
    const double y1 = ys.Hi + reach;
    if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) {
      for (const ExactPoint& point :
           CutToBox(graph.Region, mpq_class(x0), mpq_class(x1), mpq_class(y0), mpq_class(y1))) {
        add(point.X, point.Y);
      }
    }
  }

  GraphView view;
  Settle(xs, graph.Free[0], view.X0, view.X1, view.XStep);
  Settle(ys, graph.Free[1], view.Y0, view.Y1, view.YStep);
  return view;
}

}  // namespace tarnel
