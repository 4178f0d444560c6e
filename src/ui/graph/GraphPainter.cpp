// Drawing of the graphical method. Geometry comes exact from the core; the
// parts inside the view are cut exactly too and only then become doubles
// and device points, so a far-away corner never reaches the painter.
#include "ui/graph/GraphPainter.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/exact/ExactNumber.h"
#include "ui/graph/GraphBranches.h"
#include "ui/graph/GraphLabels.h"

namespace tarnel {
namespace {

// Alpha 70 of 255 leaves the fill about a quarter opaque, so the grid, which is painted before the
// region, still shows through it.
const QColor kRegionFill(66, 133, 244, 70);
const QColor kRegionEdge(45, 100, 200);
const QColor kOptimum(214, 39, 40);
const QColor kGrid(232, 232, 232);
const QColor kAxis(40, 40, 40);
const QColor kLatticeDot(30, 30, 30);
const QColor kIntegerOptimum(230, 110, 0);  // apart from the lines' colours
const QColor kCutLine(20, 20, 20);          // dash-dotted: apart from the rows and the objective
// Indexed by the zero-based row number modulo 8: row 8, labelled (9), gets the colour of row 0,
// labelled (1), again. Beyond eight rows the labels, not the colours, tell the lines apart.
const std::array<QColor, 8> kLineColours = {
    QColor(31, 119, 180),  QColor(44, 160, 44),  QColor(148, 103, 189), QColor(140, 86, 75),
    QColor(227, 119, 194), QColor(23, 190, 207), QColor(188, 189, 34),  QColor(127, 127, 127)};

QString Number(double value, const NumberFormat& format) {
  return QString::fromStdString(NumberToText(value, format));
}

// The separator follows the decimal symbol so that the pair stays readable: (1.5, 2) with a point,
// but (1,5; 2) with a comma, where a second comma would be ambiguous. The exact coordinates are
// rounded to doubles here, for the text alone.
QString Coordinates(const ExactPoint& point, const NumberFormat& format) {
  const QString between =
      format.DecimalSeparator == "," ? QStringLiteral("; ") : QStringLiteral(", ");
  return QStringLiteral("(") + Number(NearestDouble(point.X), format) + between +
         Number(NearestDouble(point.Y), format) + QStringLiteral(")");
}

// The first installed of a few fonts with Chinese characters; its name is
// also what an exported SVG asks for.
QFont GraphFont(double pixels) {
  static const QStringList kFamilies = {
      QStringLiteral("Noto Sans CJK SC"),  QStringLiteral("Source Han Sans SC"),
      QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("WenQuanYi Micro Hei"),
      QStringLiteral("Microsoft YaHei"),   QStringLiteral("SimSun")};
  QFont font;
  // The list is in order of preference. When none of the families is installed, the font keeps the
  // application's default family and only its size is set below.
  for (const QString& family : kFamilies) {
    if (QFontDatabase::hasFamily(family)) {
      font.setFamily(family);
      break;
    }
  }
  // A size in pixels ties the text to the painter's units, like the rest of the drawing, and not
  // to the resolution of the device. Qt accepts only sizes above zero, hence the floor of 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  return font;
}

// Data coordinates to device points inside the plot rectangle.
struct Frame {
  QRectF Plot;
  GraphView View;
  double Unit = 12.0;  // the text size; line widths and marks follow it

  // Device units per data unit: a plot 400 wide that shows 0 to 8 gives 50. The view must have X1
  // greater than X0, since the width is a divisor; the same holds for Y in Ky. The two scales are
  // independent, so a data angle is in general not the angle seen on the device.
  [[nodiscard]] double Kx() const { return Plot.width() / (View.X1 - View.X0); }
  [[nodiscard]] double Ky() const { return Plot.height() / (View.Y1 - View.Y0); }
  // Device y grows downwards, so heights are measured from Y1 at the top. With a view from Y0 = 0
  // to Y1 = 10, a plot top of 20 and a height of 300, y = 4 lands at 20 + (10 - 4) * 30 = 200.
  [[nodiscard]] QPointF Map(double x, double y) const {
    return {Plot.left() + (x - View.X0) * Kx(), Plot.top() + (View.Y1 - y) * Ky()};
  }
  // Rounding happens at this last step, so exact points should be cut to the view before they come
  // here.
  [[nodiscard]] QPointF Map(const ExactPoint& p) const {
    return Map(NearestDouble(p.X), NearestDouble(p.Y));
  }
  // A direction in the data as a unit vector on the device.
  [[nodiscard]] QPointF Direction(double dx, double dy) const {
    // Scaled before it is normalised, because the axes may have different scales: with Kx = 50 and
    // Ky = 25 the data direction (1, 1) becomes (50, -25) and then about (0.89, -0.45). A zero
    // direction comes back as the null point instead of dividing by zero.
    const QPointF d(dx * Kx(), -dy * Ky());
    const double length = std::hypot(d.x(), d.y());
    return length > 0.0 ? d / length : QPointF();
  }
  // A finite double converts to a rational without rounding, so points cut off at a border carry
  // exactly the border's value. FrameSide depends on that when it compares for equality.
  [[nodiscard]] std::vector<ExactPoint> Cut(const std::vector<ExactPoint>& points) const {
    return CutToBox(points, mpq_class(View.X0), mpq_class(View.X1), mpq_class(View.Y0),
                    mpq_class(View.Y1));
  }
  // The part of the line A*x + B*y = C inside the view.
  [[nodiscard]] std::vector<ExactPoint> LineInView(const mpq_class& a, const mpq_class& b,
                                                   const mpq_class& c) const {
    // Starts from the whole view and clips it by a half-plane and then by the opposite one, which
    // leaves just their shared boundary. For x + y = 4 in a view of 0 to 10 both ways, that is the
    // segment between (4, 0) and (0, 4). Callers take fewer than two points as nothing to draw. A
    // and B must not both be zero: with C zero as well, neither half-plane would cut anything
    // away.
    std::vector<ExactPoint> box =
        BoxPolygon(mpq_class(View.X0), mpq_class(View.X1), mpq_class(View.Y0), mpq_class(View.Y1));
    box = ClipConvex(std::move(box), {a, b, c});
    return ClipConvex(std::move(box), {mpq_class(-a), mpq_class(-b), mpq_class(-c)});
  }
};

void DrawArrow(QPainter& painter, QPointF from, QPointF to, double head) {
  painter.drawLine(from, to);
  const QPointF d = to - from;
  const double length = std::hypot(d.x(), d.y());
  // A line without length has no direction to point the head in, and the division below would
  // fail.
  if (length <= 0.0) return;
  const QPointF u = d / length;
  // The normal to the shaft spreads the base of the head. For an arrow from (0, 0) to (100, 0)
  // with head 10 the triangle is (100, 0), (90, 4.5), (90, -4.5), so it is 0.9 times as wide as it
  // is long.
  const QPointF n(-u.y(), u.x());
  QPolygonF tip;
  tip << to << to - u * head + n * head * 0.45 << to - u * head - n * head * 0.45;
  painter.save();
  // The colour has to be read from the pen before the next line, which replaces the pen and its
  // colour with it. The outline is dropped so that a thick pen does not blunt the tip.
  painter.setBrush(painter.pen().color());
  painter.setPen(Qt::NoPen);
  painter.drawPolygon(tip);
  painter.restore();
}

// A label to place once every mark is drawn: its text and the points it
// may stand beside, best first (each with the side it stands on).
struct LabelRequest {
  QString Text;
  QColor Colour;
  bool Bold = false;
  std::vector<std::pair<QPointF, int>> Spots;
};

// What the marks leave for the labels: the places to keep clear, and the
// labels asked for, in the order they are placed (the optimum's first).
struct Labels {
  LabelPlaces Places;
  std::vector<LabelRequest> Requests;
};

constexpr int kAboveRight = Qt::AlignRight | Qt::AlignTop;
constexpr int kAboveLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr int kBelowRight = Qt::AlignRight | Qt::AlignBottom;
constexpr int kBelowLeft = Qt::AlignLeft | Qt::AlignBottom;

// Text with a white backing so that lines under it do not hide it; each at
// the first of its spots that covers no mark and no other label.
void DrawLabels(QPainter& painter, const QRectF& keep_inside, Labels& labels) {
  // The order of the requests is their priority: a label placed early has the wider choice, and
  // later ones must make do with what is left. This has to run after the marks have entered their
  // places to avoid.
  for (const LabelRequest& label : labels.Requests) {
    painter.save();
    // Bold is set before the text is measured, because bold text is wider and the box must fit
    // what is really drawn. The save and restore around each label keep its weight from passing on
    // to the next one.
    QFont font = painter.font();
    font.setBold(label.Bold);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QSizeF size = metrics.size(Qt::TextSingleLine, label.Text) + QSizeF(6, 2);
    const double gap = metrics.height() * 0.35;
    std::vector<QRectF> candidates;
    for (const auto& [anchor, towards] : label.Spots) {
      candidates.push_back(BoxBeside(anchor, size, gap, towards, keep_inside));
    }
    const QRectF box = labels.Places.Place(candidates);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRect(box);
    painter.setPen(label.Colour);
    painter.drawText(box, Qt::AlignCenter, label.Text);
    painter.restore();
  }
}

QPolygonF DevicePolygon(const Frame& frame, const std::vector<ExactPoint>& points) {
  QPolygonF polygon;
  for (const ExactPoint& p : points) polygon << frame.Map(p);
  return polygon;
}

void DrawGridAndAxes(QPainter& painter, const Frame& frame, const NumberFormat& format,
                     LabelPlaces& places) {
  const GraphView& v = frame.View;
  const QRectF& plot = frame.Plot;
  const QFontMetricsF metrics(painter.font());
  painter.setPen(QPen(kGrid, 1.0));
  // PaintGraph calls TickValues with the same Y arguments to reserve the left margin, so a change
  // to the ticks here must be made there too or the labels may no longer fit.
  const std::vector<double> xs = TickValues(v.X0, v.X1, v.XStep);
  const std::vector<double> ys = TickValues(v.Y0, v.Y1, v.YStep);
  for (double x : xs) painter.drawLine(frame.Map(x, v.Y0), frame.Map(x, v.Y1));
  for (double y : ys) painter.drawLine(frame.Map(v.X0, y), frame.Map(v.X1, y));

  painter.setPen(QPen(QColor(160, 160, 160), 1.0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);

  // Tick labels along the bottom and the left side of the plot.
  painter.setPen(kAxis);
  const double tick = frame.Unit * 0.35;
  // These labels hang below the plot and the next ones stand to its left, so this function has to
  // run before PaintGraph clips to the plot.
  for (double x : xs) {
    const QPointF at = frame.Map(x, v.Y0);
    painter.drawLine(at, at + QPointF(0, tick));
    const QString text = Number(x, format);
    const double w = metrics.horizontalAdvance(text);
    painter.drawText(QRectF(at.x() - w / 2 - 2, at.y() + tick, w + 4, metrics.height()),
                     Qt::AlignCenter, text);
  }
  for (double y : ys) {
    const QPointF at = frame.Map(v.X0, y);
    painter.drawLine(at, at - QPointF(tick, 0));
    const QString text = Number(y, format);
    // The box ends 2 beyond the tick's outer end and the text is aligned to its right, so numbers
    // of different length line up beside the axis.
    painter.drawText(QRectF(plot.left() - tick - 2 - frame.Unit * 8, at.y() - metrics.height() / 2,
                            frame.Unit * 8, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, text);
  }

  // The axes through the origin, arrows at their positive ends.
  painter.setPen(QPen(kAxis, std::max(1.0, frame.Unit * 0.1)));
  const double head = frame.Unit * 0.6;
  DrawArrow(painter, frame.Map(v.X0, 0), frame.Map(v.X1, 0), head);
  DrawArrow(painter, frame.Map(0, v.Y0), frame.Map(0, v.Y1), head);
  const QPointF x_end = frame.Map(v.X1, 0);
  const QPointF y_end = frame.Map(0, v.Y1);
  const QRectF x_name(x_end.x() - frame.Unit * 3, x_end.y() - frame.Unit * 1.9, frame.Unit * 2.8,
                      frame.Unit * 1.4);
  const QRectF y_name(y_end.x() + frame.Unit * 0.6, y_end.y(), frame.Unit * 3, frame.Unit * 1.4);
  painter.drawText(x_name, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("X1"));
  painter.drawText(y_name, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("X2"));
  // No label on an axis, its arrow or its name.
  places.AvoidSegment(frame.Map(v.X0, 0), x_end, head);
  // Uses the head's length as the margin, so the arrow tip, which is wider than the shaft, is kept
  // clear as well.
  places.AvoidSegment(frame.Map(0, v.Y0), y_end, head);
  places.AvoidRect(x_name);
  places.AvoidRect(y_name);
}

// Which side of the view a cut edge lies on, if any: 0 left, 1 right,
// 2 bottom, 3 top, -1 none.
int FrameSide(const Frame& frame, const ExactPoint& a, const ExactPoint& b) {
  // Exact equality is meant: Cut clips with these same view limits, so an edge made by the
  // clipping lies on them without rounding error. Both ends must be on the same side; an edge that
  // merely ends at the border belongs to none.
  const mpq_class x0(frame.View.X0), x1(frame.View.X1), y0(frame.View.Y0), y1(frame.View.Y1);
  if (a.X == x0 && b.X == x0) return 0;
  if (a.X == x1 && b.X == x1) return 1;
  if (a.Y == y0 && b.Y == y0) return 2;
  if (a.Y == y1 && b.Y == y1) return 3;
  return -1;
}

void DrawRegion(QPainter& painter, const Frame& frame, const TwoVariableGraph& graph) {
  // The number of points left by the cut decides the drawing: none means that the region is out of
  // sight, one is a point, two a segment, and three or more a polygon with an area to fill.
  const std::vector<ExactPoint> cut = frame.Cut(graph.Region);
  if (cut.empty()) return;
  const QPolygonF polygon = DevicePolygon(frame, cut);
  painter.save();
  if (cut.size() >= 3) {
    painter.setPen(QPen(kRegionEdge, std::max(1.0, frame.Unit * 0.08)));
    painter.setBrush(kRegionFill);
    painter.drawPolygon(polygon);
  } else {
    // A segment or a single point: drawn thick so that it is seen.
    painter.setPen(QPen(QColor(66, 133, 244, 170), frame.Unit * 0.55, Qt::SolidLine, Qt::RoundCap));
    if (cut.size() == 2) {
      painter.drawLine(polygon[0], polygon[1]);
    } else {
      painter.drawPoint(polygon[0]);
    }
  }

  // Sides where the region goes on beyond the view: arrows pointing out.
  if (!graph.Bounded && cut.size() >= 2) {
    painter.setPen(QPen(kRegionEdge, std::max(1.0, frame.Unit * 0.12)));
    // Indexed by FrameSide's result, so the order left, right, bottom, top must match it. Bottom
    // is (0, 1) because device y grows downwards.
    const std::array<QPointF, 4> outwards = {QPointF(-1, 0), QPointF(1, 0), QPointF(0, 1),
                                             QPointF(0, -1)};
    const double length = frame.Unit * 1.3;
    for (std::size_t k = 0; k < cut.size(); ++k) {
      const ExactPoint& a = cut[k];
      // The index wraps so that the closing edge from the last point to the first is tested too.
      const ExactPoint& b = cut[(k + 1) % cut.size()];
      const int side = FrameSide(frame, a, b);
      if (side < 0) continue;
      const QPointF pa = frame.Map(a);
      const QPointF pb = frame.Map(b);
      const double span = std::hypot(pb.x() - pa.x(), pb.y() - pa.y());
      // About one arrow per six text sizes of edge, at least one and at most four. With Unit 12 an
      // edge of 300 gives 300 / 72, cut to 4 arrows at 1/5 to 4/5 of its length; an edge of 100
      // gives one, in the middle.
      const int marks = std::clamp(static_cast<int>(span / (frame.Unit * 6)), 1, 4);
      for (int i = 1; i <= marks; ++i) {
        const QPointF at = pa + (pb - pa) * (static_cast<double>(i) / (marks + 1));
        const QPointF out = outwards[static_cast<std::size_t>(side)];
        // The arrow stays inside the view, from 1.6 units before the border to 0.3 units before
        // it, because PaintGraph clips to the plot and would cut off anything drawn further out.
        DrawArrow(painter, at - out * (length + frame.Unit * 0.3), at - out * frame.Unit * 0.3,
                  frame.Unit * 0.55);
      }
    }
  }
  painter.restore();
}

void DrawConstraintLines(QPainter& painter, const Frame& frame, const TwoVariableGraph& graph,
                         Labels& labels) {
  painter.save();
  for (const GraphRow& row : graph.Rows) {
    if (!row.HasLine) continue;
    const std::vector<ExactPoint> seen = frame.LineInView(row.A, row.B, row.C);
    // The line misses the view or touches it in a single point. Neither a line nor a label is
    // wanted then.
    if (seen.size() < 2) continue;
    const QColor colour = kLineColours[static_cast<std::size_t>(row.Row) % kLineColours.size()];
    painter.setPen(QPen(colour, std::max(1.0, frame.Unit * 0.12)));
    QPointF a = frame.Map(seen[0]);
    QPointF b = frame.Map(seen[1]);
    painter.drawLine(a, b);
    // The label near the end that lies higher up (or further right), out
    // by the view's border where the corners of the region seldom are; the
    // distance differs from row to row so that labels rarely collide. Where
    // that covers an axis or the optimum, further along the line.
    if (a.y() < b.y() || (a.y() == b.y() && a.x() > b.x())) std::swap(a, b);
    // After the swap b is the higher end on the device (smaller y), or the right one of a level
    // line, so a larger t below means closer to that end. Rows are counted from zero but labelled
    // from one.
    LabelRequest label{.Text = QStringLiteral("(%1)").arg(row.Row + 1),
                       .Colour = colour,
                       .Bold = false,
                       .Spots = {}};
    // Rows 0, 1 and 2 start at 0.95, 0.88 and 0.81 of the way to b, and row 3 starts at 0.95
    // again. Each step back of 0.1 offers both sides; on a line falling to the right, above right
    // and below left are the two sides clear of it. Row 0 thus gets nine positions, from 0.95 down
    // to 0.15, and 18 spots.
    for (double t = 0.95 - 0.07 * static_cast<double>(row.Row % 3); t > 0.1; t -= 0.1) {
      label.Spots.emplace_back(a + (b - a) * t, kAboveRight);
      label.Spots.emplace_back(a + (b - a) * t, kBelowLeft);
    }
    labels.Requests.push_back(std::move(label));
  }
  painter.restore();
}

void DrawCutLines(QPainter& painter, const Frame& frame, const std::vector<GraphCutLine>& cuts,
                  Labels& labels) {
  painter.save();
  for (const GraphCutLine& cut : cuts) {
    const std::vector<ExactPoint> seen = frame.LineInView(cut.A, cut.B, cut.C);
    // As for the rows, a cut that does not cross the view gets no label either.
    if (seen.size() < 2) continue;
    QPen pen(kCutLine, std::max(1.0, frame.Unit * 0.14), Qt::DashDotLine);
    painter.setPen(pen);
    QPointF a = frame.Map(seen[0]);
    QPointF b = frame.Map(seen[1]);
    painter.drawLine(a, b);
    // Makes b the higher end, or the right one of a level line, since t below runs from b back
    // towards a.
    if (a.y() < b.y() || (a.y() == b.y() && a.x() > b.x())) std::swap(a, b);
    LabelRequest label{.Text = cut.Label, .Colour = kCutLine, .Bold = true, .Spots = {}};
    // Starts at 0.85 for each cut, with no shift from one to the next; labels of neighbouring cuts
    // are kept apart by the search through the spots alone.
    for (double t = 0.85; t > 0.1; t -= 0.1) {
      label.Spots.emplace_back(a + (b - a) * t, kAboveRight);
      label.Spots.emplace_back(a + (b - a) * t, kBelowLeft);
    }
    labels.Requests.push_back(std::move(label));
  }
  painter.restore();
}

// A point inside what is shown of the region: its first vertex, or the
// middle of its visible part.
QPointF AnchorPoint(const Frame& frame, const TwoVariableGraph& graph, ExactPoint& exact) {
  // Gives the same point twice: rounded to the device as the result, and unrounded in exact, from
  // which DrawObjective computes the level of its line.
  if (!graph.Vertices.empty()) {
    exact = graph.Vertices.front();
    return frame.Map(exact);
  }
  const std::vector<ExactPoint> cut = frame.Cut(graph.Region);
  mpq_class x = 0;
  mpq_class y = 0;
  // The average of the corners of a convex polygon lies inside it. The strip 1 <= x <= 3 seen from
  // y = 0 to 10 has the corners (1, 0), (3, 0), (3, 10), (1, 10), which gives (2, 5).
  for (const ExactPoint& p : cut) {
    x += p.X;
    y += p.Y;
  }
  // With nothing of the region in view there is no count to divide by, and dividing a rational by
  // zero aborts the program; the point then stays at the origin.
  if (!cut.empty()) {
    x /= static_cast<long>(cut.size());
    y /= static_cast<long>(cut.size());
  }
  exact = {x, y};
  return frame.Map(exact);
}

void DrawObjective(QPainter& painter, const Frame& frame, const GraphPicture& picture,
                   Labels& labels) {
  const TwoVariableGraph& graph = picture.Graph;
  if (graph.Empty) return;
  // Minimising is turned into maximising the negated cost, so (fx, fy) points towards improvement
  // in both cases: Min 2*x1 + 3*x2 gives (-2, -3). The explicit mpq_class is needed because
  // negation yields a gmpxx expression type, which does not match the other branch.
  const mpq_class fx = graph.IsMin ? mpq_class(-graph.Cost[0]) : graph.Cost[0];
  const mpq_class fy = graph.IsMin ? mpq_class(-graph.Cost[1]) : graph.Cost[1];
  // A constant objective has no level line and no direction of improvement; the arrow below would
  // divide by a zero length.
  const bool constant = sgn(fx) == 0 && sgn(fy) == 0;
  painter.save();

  ExactPoint through;
  QPointF anchor;
  if (graph.Outcome == GraphOutcome::kUnbounded) {
    anchor = AnchorPoint(frame, graph, through);
  } else if (graph.HaveOptimalVertex) {
    through = graph.OptimalVertex;
    anchor = frame.Map(through);
  } else {
    // An optimal line with no vertex: anchor on its visible middle.
    anchor = AnchorPoint(frame, graph, through);
  }

  if (!constant) {
    // The level line through the anchor (through the optimum when there is one).
    const mpq_class level = fx * through.X + fy * through.Y;
    // The level is computed from the exact point, so the line passes exactly through it: (fx, fy)
    // = (3, 2) through (2, 3) gives 3x + 2y = 12. Only its ends in the view are rounded.
    const std::vector<ExactPoint> line = frame.LineInView(fx, fy, level);
    painter.setPen(QPen(kOptimum, std::max(1.0, frame.Unit * 0.12), Qt::DashLine));
    if (line.size() == 2) painter.drawLine(frame.Map(line[0]), frame.Map(line[1]));
  }

  const double head = frame.Unit * 0.8;
  if (graph.Outcome == GraphOutcome::kUnbounded) {
    const QPointF d = frame.Direction(NearestDouble(graph.GrowthDirection.X),
                                      NearestDouble(graph.GrowthDirection.Y));
    // The arrow's length depends on the plot alone, since Direction has already removed the size
    // of the growth vector.
    const double length = 0.3 * std::min(frame.Plot.width(), frame.Plot.height());
    painter.setPen(QPen(kOptimum, frame.Unit * 0.25));
    DrawArrow(painter, anchor, anchor + d * length, head * 1.3);
    labels.Places.AvoidSegment(anchor, anchor + d * length, frame.Unit * 0.3);
    labels.Requests.push_back({.Text = QStringLiteral("目标函数无界增长方向"),
                               .Colour = kOptimum,
                               .Bold = false,
                               .Spots = {{anchor + d * length, kAboveRight},
                                         {anchor + d * length, kBelowRight},
                                         {anchor + d * length, kAboveLeft},
                                         {anchor + d * length, kBelowLeft}}});
  } else if (!constant) {
    // Towards improvement: across the level line, steepest on the device.
    const QPointF n(NearestDouble(fx) / frame.Kx(), -NearestDouble(fy) / frame.Ky());
    // The costs are divided by the scales, where Direction multiplies, because this vector must be
    // perpendicular to the line as drawn. With Kx = 50, Ky = 25 and fx = fy = 1 the level line
    // runs along (50, 25) on the device and n is (0.02, -0.04); their product is 1 - 1 = 0.
    const QPointF u = n / std::hypot(n.x(), n.y());
    painter.setPen(QPen(kOptimum, frame.Unit * 0.18));
    const QPointF tip = anchor + u * frame.Unit * 3.5;
    DrawArrow(painter, anchor, tip, head);
    labels.Places.AvoidSegment(anchor, tip, frame.Unit * 0.3);
    // The label goes first to the side the arrow points to. Its request is put at the front of the
    // list here, and the optimum's coordinates are put before it further down, so swapping these
    // two blocks would swap their priority.
    const bool left = u.x() < 0;
    // Placed right after the optimum's coordinates, before the rows' labels.
    labels.Requests.insert(labels.Requests.begin(),
                           {.Text = graph.IsMin ? QStringLiteral("Z减小") : QStringLiteral("Z增大"),
                            .Colour = kOptimum,
                            .Bold = false,
                            .Spots = {{tip, left ? kAboveLeft : kAboveRight},
                                      {tip, left ? kBelowLeft : kBelowRight},
                                      {tip, left ? kAboveRight : kAboveLeft}}});
  }

  if (graph.Outcome == GraphOutcome::kManyOptima) {
    // The optimal face may reach beyond the view, so it is cut as the region is. Two points left
    // are an edge; more are a face with an area, of which only the outline is drawn.
    const std::vector<ExactPoint> face = frame.Cut(graph.OptimalFace);
    painter.setPen(QPen(QColor(214, 39, 40, 200), frame.Unit * 0.45, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const QPolygonF polygon = DevicePolygon(frame, face);
    if (face.size() == 2) {
      painter.drawLine(polygon[0], polygon[1]);
    } else if (face.size() > 2) {
      painter.drawPolygon(polygon);
    }
    // The optimal edge stays in sight: no label on it.
    const qsizetype edges = polygon.size() > 2 ? polygon.size() : polygon.size() - 1;
    // Three or more points close up into as many edges, two make one edge and a single point none.
    // An empty polygon gives -1, so the loop does not run; this relies on the count being signed.
    for (qsizetype k = 0; k < edges; ++k) {
      labels.Places.AvoidSegment(polygon[k], polygon[(k + 1) % polygon.size()], frame.Unit * 0.3);
    }
  }
  if ((graph.Outcome == GraphOutcome::kUniqueOptimum ||
       graph.Outcome == GraphOutcome::kManyOptima) &&
      graph.HaveOptimalVertex) {
    const QPointF at = frame.Map(graph.OptimalVertex);
    painter.setPen(QPen(Qt::white, frame.Unit * 0.12));
    painter.setBrush(kOptimum);
    painter.drawEllipse(at, frame.Unit * 0.45, frame.Unit * 0.45);
    // Other labels keep off the mark; its own label stands just beside it.
    const double r = frame.Unit * 0.3;
    // The square reaches 0.3 units from the centre, less than the dot's radius of 0.45: with Unit
    // 20 it is 12 wide under a dot 18 wide. This leaves the dot's own label room to stand close.
    labels.Places.AvoidRect(QRectF(at - QPointF(r, r), at + QPointF(r, r)));
    // Towards the middle of the view first, then the other three corners.
    const bool right_half = at.x() > frame.Plot.center().x();
    // A mark in the right half has more room on its left, so both left corners are tried before
    // the right ones, and the other way round in the left half.
    const int first = right_half ? kAboveLeft : kAboveRight;
    const int second = right_half ? kBelowLeft : kBelowRight;
    const int third = right_half ? kAboveRight : kAboveLeft;
    const int fourth = right_half ? kBelowRight : kBelowLeft;
    // The optimum's coordinates are placed before every other label.
    labels.Requests.insert(labels.Requests.begin(),
                           {.Text = Coordinates(graph.OptimalVertex, picture.Format),
                            .Colour = kOptimum,
                            .Bold = true,
                            .Spots = {{at, first}, {at, second}, {at, third}, {at, fourth}}});
  }
  painter.restore();
}

// The integer points as small dots; the integer optimum as a square with
// its coordinates, drawn last so that it stays visible beside the LP optimum.
void DrawLatticeDots(QPainter& painter, const Frame& frame, const LatticePoints& lattice) {
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kLatticeDot);
  // The floor of 1.5 keeps the dots visible when the text size is small.
  const double radius = std::max(1.5, frame.Unit * 0.16);
  for (const ExactPoint& point : lattice.Points) {
    painter.drawEllipse(frame.Map(point), radius, radius);
  }
  painter.restore();
}

void DrawIntegerOptimum(QPainter& painter, const Frame& frame, const GraphPicture& picture,
                        Labels& labels) {
  const LatticePoints& lattice = picture.Lattice;
  if (!lattice.HaveOptimum) return;
  painter.save();
  const QPointF at = frame.Map(lattice.Optimum);
  const double half = frame.Unit * 0.42;
  painter.setPen(QPen(Qt::white, frame.Unit * 0.12));
  painter.setBrush(kIntegerOptimum);
  painter.drawRect(QRectF(at - QPointF(half, half), at + QPointF(half, half)));
  painter.restore();
  labels.Places.AvoidRect(QRectF(at - QPointF(half, half), at + QPointF(half, half)));
  // Starts below the mark, while the LP optimum's label starts above its own, so that the two
  // texts tend to part when the points are close together. Being requested last, this label also
  // has to avoid the ones placed before it.
  const int first = at.x() > frame.Plot.center().x() ? kBelowLeft : kBelowRight;
  const int second = first == kBelowLeft ? kAboveLeft : kAboveRight;
  labels.Requests.push_back(
      {.Text = QStringLiteral("整数最优解") + Coordinates(lattice.Optimum, picture.Format),
       .Colour = kIntegerOptimum,
       .Bold = true,
       .Spots = {{at, first}, {at, second}, {at, kBelowRight}, {at, kAboveLeft}}});
}

// What the lattice picture adds to the caption.
QString LatticeCaption(const GraphPicture& picture) {
  const LatticePoints& lattice = picture.Lattice;
  // The order of these tests matters. Mixed kinds come before the test for an optimum, because
  // ShowIntegerPoints clears HaveOptimum for them and the caption would wrongly say that there are
  // no integer points. An incomplete lattice comes before it too: finding no optimum in part of
  // the region says nothing about the whole.
  if (lattice.Status == LatticeStatus::kTooMany) return QStringLiteral("；整数点太密，未画出");
  if (picture.MixedKinds)
    return QStringLiteral("；图中是两个变量都取整数的点（另一变量连续，未标整数最优解）");
  if (!lattice.Complete) return QStringLiteral("；图中只画出视野内的整数点");
  if (!lattice.HaveOptimum) return QStringLiteral("；可行域内没有整数点");
  const TwoVariableGraph& graph = picture.Graph;
  QString text = QStringLiteral("；整数最优解 X=") + Coordinates(lattice.Optimum, picture.Format) +
                 QStringLiteral("，") +
                 (graph.IsMin ? QStringLiteral("MinZ=") : QStringLiteral("MaxZ=")) +
                 Number(NearestDouble(lattice.OptimalValue), picture.Format);
  // Only one of several equally good points is marked and named, so the count tells the reader
  // that there are others.
  if (lattice.OptimumCount > 1) {
    text += QStringLiteral("（共%1个整数最优解）").arg(lattice.OptimumCount);
  }
  return text;
}

void DrawCentredNote(QPainter& painter, const QRectF& area, const QString& text, double unit) {
  painter.save();
  QFont font = painter.font();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(unit * 1.6))));
  font.setBold(true);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  QRectF box(QPointF(), metrics.size(Qt::TextSingleLine, text) + QSizeF(unit * 1.6, unit * 0.8));
  box.moveCenter(area.center());
  painter.setPen(QPen(kOptimum, 1.5));
  painter.setBrush(QColor(255, 255, 255, 225));
  painter.drawRoundedRect(box, unit * 0.4, unit * 0.4);
  painter.drawText(box, Qt::AlignCenter, text);
  painter.restore();
}

// The caption of the model and its LP outcome.
QString ModelCaption(const GraphPicture& picture) {
  const TwoVariableGraph& graph = picture.Graph;
  const QString z = graph.IsMin ? QStringLiteral("MinZ=") : QStringLiteral("MaxZ=");
  const QString value = Number(NearestDouble(graph.OptimalValue), picture.Format);
  QString caption;
  switch (graph.Outcome) {
    case GraphOutcome::kUniqueOptimum:
      caption = QStringLiteral("唯一最优解 X=") + Coordinates(graph.OptimalVertex, picture.Format) +
                QStringLiteral("，") + z + value;
      break;
    case GraphOutcome::kManyOptima:
      caption = QStringLiteral("无穷多最优解（红色粗线上各点），");
      if (graph.HaveOptimalVertex) {
        caption += QStringLiteral("如 X=") + Coordinates(graph.OptimalVertex, picture.Format) +
                   QStringLiteral("，");
      }
      caption += z + value;
      break;
    case GraphOutcome::kUnbounded:
      // Returns at once, as does the infeasible case, so neither gets the remark on an unbounded
      // region. That remark is for an optimum that exists although the region goes on without end.
      return QStringLiteral("目标函数无界：沿箭头方向可无限改进");
    case GraphOutcome::kInfeasible:
      return QStringLiteral("可行域为空，无可行解");
  }
  if (!graph.Bounded) caption += QStringLiteral("（可行域无界）");
  return caption;
}

}  // namespace

void ShowIntegerPoints(GraphPicture& picture, bool show) {
  picture.ShowLattice = show;
  // Cleared before any test, so that points from an earlier call do not survive switching off or a
  // graph that cannot be drawn. The points belong to the current view; after a change of View this
  // has to be called again.
  picture.Lattice = {};
  // The limits must be finite before they become rationals, which have no form for infinity or
  // NaN.
  if (!show || picture.Graph.Status != GraphStatus::kReady || !picture.View.Finite()) return;
  const GraphView& view = picture.View;
  picture.Lattice = IntegerPointsIn(picture.Graph, mpq_class(view.X0), mpq_class(view.X1),
                                    mpq_class(view.Y0), mpq_class(view.Y1), picture.Binary);
  // The points themselves are kept and drawn; just the mark, its label and the value in the
  // caption are dropped, since the continuous variable may reach a better value between the
  // points.
  if (picture.MixedKinds) picture.Lattice.HaveOptimum = false;
}

GraphPicture MakeGraphPicture(const ModelStore& store, const NumberFormat& format) {
  GraphPicture picture;
  picture.Graph = BuildGraph(store);
  // Binary has two entries, so the kinds are read only for a model with exactly two variables.
  // Since at least one of them is integer here, finding a continuous one means that the kinds are
  // mixed.
  if (store.VarCount == 2 && HasIntegerVariables(store)) {
    for (int32_t k = 0; k < 2; ++k) {
      picture.Binary[static_cast<size_t>(k)] = KindOf(store, k) == VarKind::kBinary;
      if (KindOf(store, k) == VarKind::kContinuous) picture.MixedKinds = true;
    }
  }
  // Otherwise View keeps its initial state; GraphUnavailableText looks at the status first and
  // reports that reason. The lattice is not computed here but by ShowIntegerPoints.
  if (picture.Graph.Status == GraphStatus::kReady) picture.View = ChooseView(picture.Graph);
  picture.Format = format;
  return picture;
}

QString GraphUnavailableText(const GraphPicture& picture) {
  switch (picture.Graph.Status) {
    case GraphStatus::kNotTwoVariables:
      return QStringLiteral("图解法只适用于恰有两个变量的模型");
    case GraphStatus::kNotFinite:
      return QStringLiteral("模型中有非有限的数值，无法作图");
    case GraphStatus::kReady:
      break;
  }
  // A ready graph can still have a view too large for doubles. PaintGraph and ShowIntegerPoints
  // both stop in that case, before any scale or rational is made from the limits.
  if (!picture.View.Finite()) return QStringLiteral("数值过大，无法作图");
  return {};
}

QString GraphCaption(const GraphPicture& picture) {
  QString caption = ModelCaption(picture);
  // For an empty region the model's caption already says everything; a remark on integer points
  // would add nothing.
  if (picture.ShowLattice && !picture.Graph.Empty) caption += LatticeCaption(picture);
  caption += picture.BranchCaption;
  return caption;
}

void PaintGraph(QPainter& painter, const QRectF& area, const GraphPicture& picture) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(area, Qt::white);
  // The text size is 1/34 of the shorter side, held between 10 and 30: an area of 680 by 510 gives
  // 15, a shorter side of 340 or less gives 10, and one of 1020 or more gives 30. Margins, marks
  // and most line widths are multiples of it.
  const double unit = std::clamp(std::min(area.width(), area.height()) / 34.0, 10.0, 30.0);
  painter.setFont(GraphFont(unit));
  painter.setPen(kAxis);

  const QString unavailable = GraphUnavailableText(picture);
  if (!unavailable.isEmpty()) {
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, unavailable);
    painter.restore();
    return;
  }

  const QFontMetricsF metrics(painter.font());
  double label_width = 0.0;
  // The tick labels are measured before the plot is laid out, because the widest of them decides
  // where its left edge lies.
  for (double y : TickValues(picture.View.Y0, picture.View.Y1, picture.View.YStep)) {
    label_width = std::max(label_width, metrics.horizontalAdvance(Number(y, picture.Format)));
  }
  const QRectF caption_box(area.left() + unit, area.top() + unit * 0.4, area.width() - 2 * unit,
                           metrics.height() * 1.3);
  Frame frame;
  frame.Unit = unit;
  frame.View = picture.View;
  frame.Plot =
      QRectF(QPointF(area.left() + label_width + unit * 1.2, caption_box.bottom() + unit * 0.6),
             QPointF(area.right() - unit * 1.2, area.bottom() - metrics.height() - unit * 0.9));
  // Too little room is left once caption, labels and margins are taken off; just the white
  // background remains. This also keeps the scales above zero, which Frame and DrawObjective
  // divide by.
  if (frame.Plot.width() < 10 || frame.Plot.height() < 10) {
    painter.restore();
    return;
  }

  QFont caption_font = painter.font();
  caption_font.setBold(true);
  painter.save();
  painter.setFont(caption_font);
  painter.drawText(caption_box, Qt::AlignLeft | Qt::AlignVCenter, GraphCaption(picture));
  painter.restore();

  // Collects the places to avoid and the label requests from the drawing steps below; DrawLabels
  // uses them up at the end.
  Labels labels;
  DrawGridAndAxes(painter, frame, picture.Format, labels.Places);
  painter.save();
  // Set after the grid, whose tick labels lie outside the plot. The extra 1 on each side keeps
  // lines that run along the border from losing their outer half.
  painter.setClipRect(frame.Plot.adjusted(-1, -1, 1, 1));
  // Later steps paint over earlier ones: the translucent region lies under the lines, the dots
  // above the branch strips, and the optima on top of both.
  DrawRegion(painter, frame, picture.Graph);
  DrawConstraintLines(painter, frame, picture.Graph, labels);
  DrawBranchStrips(painter, frame.Plot, frame.View, frame.Unit, picture.Branches);
  if (picture.ShowLattice) DrawLatticeDots(painter, frame, picture.Lattice);
  DrawCutLines(painter, frame, picture.CutLines, labels);
  DrawObjective(painter, frame, picture, labels);
  if (picture.ShowLattice) DrawIntegerOptimum(painter, frame, picture, labels);
  // Last within the clip, since the labels' white backing must cover the lines and not be covered
  // by them, and since only now are the marks and requests complete.
  DrawLabels(painter, frame.Plot, labels);
  painter.restore();
  if (picture.Graph.Empty) DrawCentredNote(painter, frame.Plot, QStringLiteral("可行域为空"), unit);
  painter.restore();
}

}  // namespace tarnel
