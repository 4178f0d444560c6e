/*
 * Computes boxes for labels and picks places for them that stay clear of what is already there.
 * LabelPlaces gathers rectangles and segments to avoid, and Place adds each chosen box to them, so
 * marks must be registered first and the labels placed in order of importance.
 */
#include "ui/graph/GraphLabels.h"

#include <Qt>
#include <algorithm>

namespace tarnel {
namespace {

// Whether the segment from a to b meets the rectangle (Liang-Barsky).
bool SegmentMeets(const QPointF& a, const QPointF& b, const QRectF& rect) {
  // The part of the segment inside the sides tested so far, as fractions of the way from a to b.
  // From (0,5) to (10,5) against x from 2 to 4, the left side raises enter to 0.2 and the right
  // lowers leave to 0.4, so they meet. A segment of length zero is tested as a point.
  double enter = 0.0;
  double leave = 1.0;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                       rect.bottom() - a.y()};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;  // parallel to this side and outside it
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

QRectF BoxBeside(const QPointF& anchor, const QSizeF& size, double gap, int towards,
                 const QRectF& keep_inside) {
  QRectF box(QPointF(), size);
  // Above and to the right unless the flags say otherwise. Anchor (100,100), size 40 x 20 and gap
  // 5 give the corner (105,75); left makes x 55, bottom makes y 105.
  QPointF corner = anchor + QPointF(gap, -gap - box.height());
  if (towards & Qt::AlignLeft) corner.setX(anchor.x() - gap - box.width());
  if (towards & Qt::AlignBottom) corner.setY(anchor.y() + gap);
  box.moveTopLeft(corner);
  // The later move wins when the box is larger than keep_inside: too wide, it keeps to the left
  // edge; too tall, to the bottom.
  if (box.right() > keep_inside.right()) box.moveRight(keep_inside.right());
  if (box.left() < keep_inside.left()) box.moveLeft(keep_inside.left());
  if (box.top() < keep_inside.top()) box.moveTop(keep_inside.top());
  if (box.bottom() > keep_inside.bottom()) box.moveBottom(keep_inside.bottom());
  return box;
}

bool LabelPlaces::Clear(const QRectF& box) const {
  for (const QRectF& rect : rects_) {
    // Rectangles that merely share an edge do not intersect, whereas a segment touching the
    // widened box counts as meeting it.
    if (rect.intersects(box)) return false;
  }
  for (const Segment& s : segments_) {
    const QRectF widened = box.adjusted(-s.Clearance, -s.Clearance, s.Clearance, s.Clearance);
    if (SegmentMeets(s.A, s.B, widened)) return false;
  }
  return true;
}

QRectF LabelPlaces::Place(const std::vector<QRectF>& candidates) {
  const auto clear = std::find_if(candidates.begin(), candidates.end(),
                                  [this](const QRectF& box) { return Clear(box); });
  const QRectF chosen = clear != candidates.end() ? *clear : candidates.front();
  // Recorded even when it is the fallback that covers something, so later labels keep away from it
  // too.
  rects_.push_back(chosen);
  return chosen;
}

}  // namespace tarnel
