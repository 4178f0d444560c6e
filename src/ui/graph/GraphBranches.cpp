/*
 * Maps each strip's optional bounds from model to device coordinates and draws the resulting box.
 * A missing bound becomes an edge one unit outside the plot. An own box gets only a dashed
 * outline, while the others are filled in alternating colours and labelled, in the order of the
 * list, so later strips paint over earlier ones.
 */
#include "ui/graph/GraphBranches.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>

namespace tarnel {
namespace {

// The fills are translucent, so what was painted before stays visible through them. Fill and edge
// share an index.
const std::array<QColor, 2> kChildFill = {QColor(46, 160, 67, 60), QColor(156, 39, 176, 50)};
const std::array<QColor, 2> kChildEdge = {QColor(30, 120, 50), QColor(120, 30, 140)};
const QColor kOwnEdge(90, 90, 90);

}  // namespace

void DrawBranchStrips(QPainter& painter, const QRectF& plot, const GraphView& view, double unit,
                      const std::vector<BranchStrip>& strips) {
  if (strips.empty()) return;
  // Device units per model unit; the view must have a width and height other than zero.
  const double kx = plot.width() / (view.X1 - view.X0);
  const double ky = plot.height() / (view.Y1 - view.Y0);
  // A box's side in device units, held a little outside the plot where it is open.
  auto left = [&](const std::optional<double>& x) {
    // With the plot's left at 50, X0 = 0, kx = 40 and unit 12, a bound of 3 gives 170, while -5
    // would give -150 and is held at 38.
    return x ? std::max(plot.left() - unit, plot.left() + (*x - view.X0) * kx) : plot.left() - unit;
  };
  auto right = [&](const std::optional<double>& x) {
    return x ? std::min(plot.right() + unit, plot.left() + (*x - view.X0) * kx)
             : plot.right() + unit;
  };
  auto top = [&](const std::optional<double>& y) {
    // Device y grows downwards, so the upper bound gives the top edge, measured from Y1.
    return y ? std::max(plot.top() - unit, plot.top() + (view.Y1 - *y) * ky) : plot.top() - unit;
  };
  auto bottom = [&](const std::optional<double>& y) {
    return y ? std::min(plot.bottom() + unit, plot.top() + (view.Y1 - *y) * ky)
             : plot.bottom() + unit;
  };
  painter.save();
  size_t child = 0;
  for (const BranchStrip& strip : strips) {
    const QRectF box(QPointF(left(strip.Lower[0]), top(strip.Upper[1])),
                     QPointF(right(strip.Upper[0]), bottom(strip.Lower[1])));
    // Each edge is held on its own side only, so a box beyond the view turns inside out. With the
    // plot's right at 450 and unit 12, a left edge at 530 meets a right edge at 462, a width of
    // -68.
    if (box.width() < 0 || box.height() < 0) continue;  // outside the view
    if (strip.Own) {
      QPen pen(kOwnEdge, std::max(1.0, unit * 0.12), Qt::DashLine);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box);
      continue;
    }
    // Own boxes and skipped strips do not advance the counter, so the colours alternate among the
    // children drawn.
    const size_t colour = child++ % kChildFill.size();
    painter.setPen(QPen(kChildEdge[colour], std::max(1.0, unit * 0.14)));
    painter.setBrush(kChildFill[colour]);
    painter.drawRect(box);
    // The bound, inside the strip near the top of what is visible; above it
    // when the strip is a line (x2 <= 4 below x2 >= 4).
    const QRectF visible(
        QPointF(std::max(box.left(), plot.left()), std::max(box.top(), plot.top())),
        QPointF(std::min(box.right(), plot.right()), std::min(box.bottom(), plot.bottom())));
    // A box may lie wholly in the margin of one unit around the plot; it passes the first test but
    // has no place for a label.
    if (visible.width() < 0 || visible.height() < 0) continue;
    painter.setPen(kChildEdge[colour]);
    const QFontMetricsF metrics(painter.font());
    // With a text height of 15 and unit 12 the strip needs 22.2 to hold its label; one of height 0
    // gets it 17.4 above its top.
    const double text_top = visible.height() < metrics.height() + unit * 0.6
                                ? visible.top() - metrics.height() - unit * 0.2
                                : visible.top() + unit * 0.3;
    // At least as wide as the label, so a narrow strip does not cut its text off.
    const QRectF text(
        visible.left() + unit * 0.3, text_top,
        std::max(visible.width() - unit * 0.6, metrics.horizontalAdvance(strip.Label)),
        metrics.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, strip.Label);
  }
  painter.restore();
}

}  // namespace tarnel
