// Exact convex polygons in the plane: a box clipped by half-planes.
//
// A polygon is its vertex list in counter-clockwise order. Clipping keeps
// every point exactly (rational arithmetic), so a polygon clipped to a line
// ("=" as two half-planes) becomes a segment or a point, never a sliver.
// Sizes: 0 points = empty, 1 = a point, 2 = a segment, 3 or more = an area.
#pragma once

#include <gmpxx.h>

#include <vector>

namespace tarnel {

struct ExactPoint {
  mpq_class X;
  mpq_class Y;

  bool operator==(const ExactPoint&) const = default;
};

// The points with A*x + B*y <= C.
struct HalfPlane {
  mpq_class A;
  mpq_class B;
  mpq_class C;
};

// The rectangle [x0, x1] x [y0, y1] (x0 <= x1, y0 <= y1) counter-clockwise.
[[nodiscard]] std::vector<ExactPoint> BoxPolygon(const mpq_class& x0, const mpq_class& x1,
                                                 const mpq_class& y0, const mpq_class& y1);

// The part of a convex polygon (every point a corner, as BoxPolygon and
// ClipConvex give them) inside the half-plane, in the same order; its points
// are corners again.
// Taken by value: a polygon the half-plane does not cut comes back as it
// went in, without a copy when the caller moves it in.
[[nodiscard]] std::vector<ExactPoint> ClipConvex(std::vector<ExactPoint> polygon,
                                                 const HalfPlane& half_plane);

// Cross product of (b - a) and (c - a): positive when a, b, c turn left.
[[nodiscard]] mpq_class Turn(const ExactPoint& a, const ExactPoint& b, const ExactPoint& c);

}  // namespace tarnel
