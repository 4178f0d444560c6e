// Where the graph's labels go: the first candidate that covers no avoided
// mark and no label placed before it, else the first.
#include <gtest/gtest.h>

#include <Qt>

#include "ui/graph/GraphLabels.h"

namespace tarnel {
namespace {

TEST(GraphLabelsTest, FirstCandidateClearOfMarksAndEarlierLabels) {
  LabelPlaces places;
  // An axis from (100, 0) down to (100, 400), kept 5 pixels clear.
  places.AvoidSegment(QPointF(100, 0), QPointF(100, 400), 5);
  const QRectF on_axis(90, 10, 30, 12);
  const QRectF near_axis(104, 10, 30, 12);  // within the clearance
  const QRectF beside(110, 10, 30, 12);
  EXPECT_FALSE(places.Clear(on_axis));
  EXPECT_FALSE(places.Clear(near_axis));
  EXPECT_TRUE(places.Clear(beside));
  EXPECT_EQ(places.Place({on_axis, near_axis, beside}), beside);
  // The label just placed is avoided by the next one.
  EXPECT_FALSE(places.Clear(beside.translated(10, 5)));
  const QRectF below(110, 30, 30, 12);
  EXPECT_EQ(places.Place({beside.translated(10, 5), below}), below);
  // A slanted edge from (200, 200) to (300, 100) passes through a box that
  // none of its end points lies in.
  places.AvoidSegment(QPointF(200, 200), QPointF(300, 100), 2);
  EXPECT_FALSE(places.Clear(QRectF(240, 145, 20, 10)));
  EXPECT_TRUE(places.Clear(QRectF(200, 100, 20, 10)));
  // Nothing clear: the first.
  EXPECT_EQ(places.Place({on_axis, near_axis}), on_axis);
}

TEST(GraphLabelsTest, BoxBesideItsAnchorAndInsideTheView) {
  const QRectF view(0, 0, 400, 300);
  const QSizeF size(40, 12);
  EXPECT_EQ(BoxBeside(QPointF(100, 100), size, 4, Qt::AlignRight | Qt::AlignTop, view),
            QRectF(104, 84, 40, 12));
  EXPECT_EQ(BoxBeside(QPointF(100, 100), size, 4, Qt::AlignLeft | Qt::AlignBottom, view),
            QRectF(56, 104, 40, 12));
  // Near the corner it is moved back inside.
  EXPECT_EQ(BoxBeside(QPointF(390, 5), size, 4, Qt::AlignRight | Qt::AlignTop, view),
            QRectF(360, 0, 40, 12));
}

}  // namespace
}  // namespace tarnel
