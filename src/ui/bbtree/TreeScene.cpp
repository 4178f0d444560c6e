/*
 * Turns a laid-out tree into scene items, and the finished scene into a picture file. DrawTree
 * works in two passes: first a box per node with its text as a child item, then the lines, which
 * need the boxes at both ends. The node index stored on box and text lets NodeOfItem lead from an
 * item back to its node. WriteTreePicture renders the same scene into a memory buffer and hands
 * over the bytes in one call at the end, so an encoding failure returns before the target file is
 * replaced.
 */
#include "ui/bbtree/TreeScene.h"

#include <QBrush>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <QSvgGenerator>
#include <algorithm>
#include <span>
#include <string>

#include "core/bbtree/NodeText.h"
#include "core/files/FileAccess.h"

namespace tarnel {
namespace {

// Boxes one slot apart keep 190 - 172 = 18 pixels between them, so kBoxWidth has to stay below
// this.
constexpr double kSlotWidth = 190.0;  // pixels per layout slot
constexpr double kRowHeight = 130.0;  // pixels per depth
constexpr double kBoxWidth = 172.0;
constexpr double kMargin = 20.0;

QColor FillOf(TreeFate fate) {
  switch (fate) {
    case TreeFate::kBranched:
      return {0xe8, 0xee, 0xf7};
    case TreeFate::kPruned:
      return {0xfd, 0xe9, 0xc8};
    case TreeFate::kInfeasible:
      return {0xf6, 0xd0, 0xd0};
    case TreeFate::kInteger:
      return {0xd6, 0xef, 0xd6};
    case TreeFate::kIncumbent:
      return {0x9c, 0xd5, 0x9f};
    case TreeFate::kUnbounded:
      return {0xe1, 0xd5, 0xf0};
    case TreeFate::kSecondOptimum:
      return {0xb2, 0xdf, 0xdb};
    case TreeFate::kCheckFailed:
      return {0xcc, 0xcc, 0xcc};
  }
  // The switch has no default label, so the compiler can warn about an enumerator without a
  // colour; this line serves a value that matches no case.
  return Qt::white;
}

}  // namespace

void DrawTree(QGraphicsScene& scene, const BranchTree& tree, const TreeLayout& layout,
              NumberMode mode, const NumberFormat& format) {
  // Deletes the items of the previous drawing, so item pointers taken before this call are invalid
  // after it.
  scene.clear();
  QFont font = scene.font();
  QFont bold = font;
  bold.setBold(true);
  const QPen edge_pen(QColor(0x70, 0x70, 0x70), 1.2);
  const auto count = static_cast<int32_t>(tree.Nodes.size());
  std::vector<QRectF> boxes(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const NodeLogEntry& node = tree.Nodes[static_cast<size_t>(i)];
    const std::string bounds = NodeBoundsText(node);
    const std::string value = NodeValueText(node, mode, format);
    const std::string point = NodePointText(node, mode, format);
    const std::string fate = FateText(tree, i);
    // Lines wider than the box are cut with "…" (the tooltip has them whole),
    // so that neighbours never overlap. An infeasible node's fate says it all.
    const bool incumbent = tree.Fate[static_cast<size_t>(i)] == TreeFate::kIncumbent;
    // The metrics must belong to the font the label gets: bold text runs wider, and lines cut by
    // the plain font's widths could stick out of the incumbent's box.
    const QFontMetricsF metrics(incumbent ? bold : font);
    QStringList lines;
    lines << QStringLiteral("节点 %1：").arg(i) + QString::fromStdString(bounds);
    // The z line and the point line are optional, so a box holds two to four lines and its height
    // differs from node to node.
    if (node.LpStatus == NodeLogEntry::Lp::kOptimal) {
      lines << QStringLiteral("z = ") + QString::fromStdString(value);
    }
    if (!point.empty()) lines << QString::fromStdString(point);
    lines << QString::fromStdString(fate);
    // The 12 pixels are the label's inset of 6 on the left and as much on the right, which leaves
    // 160 for the text.
    for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, kBoxWidth - 12.0);
    auto* label = new QGraphicsSimpleTextItem(lines.join(QLatin1Char('\n')));
    label->setFont(incumbent ? bold : font);
    const QRectF text_rect = label->boundingRect();
    const double width = kBoxWidth;
    const double height = text_rect.height() + 10.0;
    // X counts slots and the box is centred in its slot: X = 1 gives 20 + 190 + 95 = 305, so the
    // box runs from 219 to 391.
    const double cx = kMargin + layout.X[static_cast<size_t>(i)] * kSlotWidth + kSlotWidth / 2;
    const double top = kMargin + layout.Y[static_cast<size_t>(i)] * kRowHeight;
    const QRectF box(cx - width / 2, top, width, height);
    boxes[static_cast<size_t>(i)] = box;
    auto* rect = scene.addRect(box,
                               QPen(tree.Fate[static_cast<size_t>(i)] == TreeFate::kIncumbent
                                        ? QPen(QColor(0x1b, 0x5e, 0x20), 3.0)
                                        : QPen(QColor(0x50, 0x50, 0x50), 1.0)),
                               QBrush(FillOf(tree.Fate[static_cast<size_t>(i)])));
    rect->setData(kNodeData, i);
    const QString tip =
        QStringLiteral("节点 %1\n").arg(i) + QString::fromStdString(bounds) +
        QStringLiteral("\nz = ") + QString::fromStdString(value) +
        (point.empty() ? QString() : QLatin1Char('\n') + QString::fromStdString(point)) +
        QLatin1Char('\n') + QString::fromStdString(fate) + QStringLiteral("\n点击查看单纯形表");
    rect->setToolTip(tip);
    // As a child the text is drawn over its box and deleted with it. addRect leaves the box item
    // at position (0, 0) with the place in its geometry, so scene coordinates also serve as the
    // child's position below.
    label->setParentItem(rect);
    label->setPos(box.left() + 6.0, box.top() + 5.0);
    label->setData(kNodeData, i);
    label->setToolTip(tip);
  }
  // A second pass, because a line starts at the bottom of the parent's box, known only once that
  // box has been measured. Roots have a negative parent and get no line.
  for (int32_t i = 0; i < count; ++i) {
    const int32_t parent = tree.Parent[static_cast<size_t>(i)];
    if (parent < 0) continue;
    const QRectF& from = boxes[static_cast<size_t>(parent)];
    const QRectF& to = boxes[static_cast<size_t>(i)];
    auto* line = scene.addLine(
        QLineF(QPointF(from.center().x(), from.bottom()), QPointF(to.center().x(), to.top())),
        edge_pen);
    // Puts the lines behind the boxes, although they are added later.
    line->setZValue(-1);
  }
  // Set explicitly because a scene's automatic rectangle grows but never shrinks: a small tree
  // drawn after a large one would keep the large extent, which the picture export below takes as
  // its source.
  scene.setSceneRect(scene.itemsBoundingRect().adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

// Climbs from the item through its parents to the first one that carries an index. The lines
// between boxes carry none and have no parent, so they give -1.
int32_t NodeOfItem(const QGraphicsItem* item) {
  for (; item != nullptr; item = item->parentItem()) {
    const QVariant data = item->data(kNodeData);
    if (data.isValid()) return data.toInt();
  }
  return -1;
}

FileResult WriteTreePicture(QGraphicsScene& scene, const QString& path) {
  const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
  const bool png = path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
  if (!svg && !png) return FileResult::Failure("the name ends in neither .png nor .svg");
  const QRectF source = scene.sceneRect();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (png) {
    // Shrinks but never enlarges: a scene of 40000 x 8000 gets the scale 0.4 and becomes 16000 x
    // 3200, while one of 900 x 500 keeps its size.
    const double scale = std::min(1.0, kMaxPictureSide / std::max(source.width(), source.height()));
    // At least one pixel each way, since a very long, thin scene could truncate to 0 and a QImage
    // of that size is null.
    const QSize size(std::max(1, static_cast<int>(source.width() * scale)),
                     std::max(1, static_cast<int>(source.height() * scale)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), source);
    painter.end();
    if (!image.save(&buffer, "PNG")) return FileResult::Failure("cannot encode the picture as PNG");
  } else {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    const QSize size = source.size().toSize();
    // Size and view box are equal, so one scene unit is one SVG unit. Both must be set before
    // painting begins.
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("分支定界树"));
    QPainter painter;
    if (!painter.begin(&generator)) return FileResult::Failure("cannot draw the picture as SVG");
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), source);
    // The generator completes its document in the buffer when painting ends, so bytes must not be
    // used before this.
    painter.end();
  }
  buffer.close();
  return ReplaceFileContents(QFile::encodeName(path).toStdString(),
                             std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                       static_cast<size_t>(bytes.size())));
}

}  // namespace tarnel
