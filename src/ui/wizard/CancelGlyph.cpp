/*
 * Draws a cross as a vector path and offers it as a pixmap of one state or as an icon holding
 * both. Both forms share DrawCancelGlyph, so a change to the shape or colours reaches each of
 * them.
 */
#include "ui/wizard/CancelGlyph.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "ui/platform/DrawnPicture.h"

namespace tarnel {
namespace {

// Two crossed bars, 4 pixels thick, from corner to corner of a 14-pixel square
// centred in the picture.
QPainterPath CrossPath() {
  QPainterPath first;
  first.moveTo(3.0, 5.0);
  first.lineTo(5.0, 3.0);
  first.lineTo(15.0, 13.0);
  first.lineTo(13.0, 15.0);
  first.closeSubpath();
  QPainterPath second;
  second.moveTo(13.0, 3.0);
  second.lineTo(15.0, 5.0);
  second.lineTo(5.0, 15.0);
  second.lineTo(3.0, 13.0);
  second.closeSubpath();
  // Uniting the bars gives one outline; drawn separately, their edges would show as lines across
  // the centre.
  return first.united(second);
}

void DrawCancelGlyph(QPainter& painter, bool enabled) {
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath cross = CrossPath();
  if (enabled) {
    painter.setPen(QPen(QColor(128, 0, 0), 1.0));
    painter.setBrush(QColor(220, 0, 0));
  } else {
    painter.setPen(QPen(QColor(128, 128, 128), 1.0));
    // The disabled cross is an outline only, so the background shows through.
    painter.setBrush(Qt::NoBrush);
  }
  painter.drawPath(cross);
}

}  // namespace

QPixmap CancelGlyph(bool enabled, qreal ratio) {
  return DrawnPixmap(QSize(kCancelGlyphSize, kCancelGlyphSize), ratio,
                     [enabled](QPainter& p) { DrawCancelGlyph(p, enabled); });
}

QIcon CancelGlyphIcon() {
  QIcon icon;
  const QSize size(kCancelGlyphSize, kCancelGlyphSize);
  AddDrawnPixmaps(
      icon, size, [](QPainter& p) { DrawCancelGlyph(p, true); }, QIcon::Normal);
  // With its own disabled pixmaps, the icon does not depend on Qt greying the normal one.
  AddDrawnPixmaps(
      icon, size, [](QPainter& p) { DrawCancelGlyph(p, false); }, QIcon::Disabled);
  return icon;
}

}  // namespace tarnel
