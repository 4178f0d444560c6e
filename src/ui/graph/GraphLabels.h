// Where the texts of the graph go. Each label has candidate places, best
// first; it takes the first that covers none of the marks a reader must see
// (the axes and their names, the optimal edge and vertex, the improvement
// arrow) and no label placed before it. When every candidate covers
// something, the first is taken.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace tarnel {

// The box of a label of the given size a gap away from anchor, on the side
// towards names (Qt::AlignLeft or right, Qt::AlignBottom or top), moved
// inside keep_inside.
[[nodiscard]] QRectF BoxBeside(const QPointF& anchor, const QSizeF& size, double gap, int towards,
                               const QRectF& keep_inside);

class LabelPlaces {
 public:
  void AvoidRect(const QRectF& rect) { rects_.push_back(rect); }
  // The segment from a to b, widened by clearance on each side.
  void AvoidSegment(const QPointF& a, const QPointF& b, double clearance) {
    segments_.push_back({a, b, clearance});
  }

  [[nodiscard]] bool Clear(const QRectF& box) const;

  // The first clear candidate (the first when none is); it is avoided from
  // now on. candidates must not be empty.
  QRectF Place(const std::vector<QRectF>& candidates);

 private:
  struct Segment {
    QPointF A;
    QPointF B;
    double Clearance;
  };
  std::vector<QRectF> rects_;
  std::vector<Segment> segments_;
};

}  // namespace tarnel
