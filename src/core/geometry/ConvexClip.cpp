// Sutherland-Hodgman clipping of one convex polygon by one half-plane, in
// rational arithmetic. Points on the boundary line count as inside.
#include "core/geometry/ConvexClip.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tarnel {
namespace {

// Repeated neighbours go (the clip of a segment meets its crossing twice);
// an all-collinear list becomes its two ends, an all-equal list one point.
// Clipping a polygon whose points are all corners keeps them corners: a new
// point lies strictly inside an edge that crosses the line, so only a
// result on one line can hold a point inside a straight stretch.
std::vector<ExactPoint> Simplify(std::vector<ExactPoint> points) {
  std::vector<ExactPoint> distinct;
  for (ExactPoint& p : points) {
    if (distinct.empty() || !(distinct.back() == p)) distinct.push_back(std::move(p));
  }
  while (distinct.size() > 1 && distinct.front() == distinct.back()) distinct.pop_back();
  if (distinct.size() <= 2) return distinct;

  for (std::size_t k = 2; k < distinct.size(); ++k) {
    if (sgn(Turn(distinct[0], distinct[1], distinct[k])) != 0) return distinct;
  }
  const auto less = [](const ExactPoint& a, const ExactPoint& b) {
    return a.X < b.X || (a.X == b.X && a.Y < b.Y);
  };
  const auto [lo, hi] = std::minmax_element(distinct.begin(), distinct.end(), less);
  return {*lo, *hi};
}

}  // namespace

std::vector<ExactPoint> BoxPolygon(const mpq_class& x0, const mpq_class& x1, const mpq_class& y0,
                                   const mpq_class& y1) {
  return Simplify({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

mpq_class Turn(const ExactPoint& a, const ExactPoint& b, const ExactPoint& c) {
  return mpq_class((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X));
}

std::vector<ExactPoint> ClipConvex(std::vector<ExactPoint> polygon, const HalfPlane& half_plane) {
  const std::size_t k = polygon.size();
  std::vector<mpq_class> excess(k);  // A*x + B*y - C: positive outside
  bool any_outside = false;
  for (std::size_t i = 0; i < k; ++i) {
    excess[i] = half_plane.A * polygon[i].X + half_plane.B * polygon[i].Y - half_plane.C;
    if (sgn(excess[i]) > 0) any_outside = true;
  }
  if (!any_outside) return polygon;

  std::vector<ExactPoint> kept;
  for (std::size_t i = 0; i < k; ++i) {
    const std::size_t j = (i + 1) % k;
    const int si = sgn(excess[i]);
    const int sj = sgn(excess[j]);
    if (si <= 0) kept.push_back(polygon[i]);
    if (k > 1 && si * sj < 0) {
      // The edge crosses the line strictly between its ends.
      const mpq_class t = excess[i] / (excess[i] - excess[j]);
      kept.push_back({mpq_class(polygon[i].X + t * (polygon[j].X - polygon[i].X)),
                      mpq_class(polygon[i].Y + t * (polygon[j].Y - polygon[i].Y))});
    }
  }
  return Simplify(std::move(kept));
}

}  // namespace tarnel
