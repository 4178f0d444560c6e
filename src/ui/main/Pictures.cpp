/*
 * Draws the toolbar pictures and the program icon with QPainter calls instead of loading image
 * files. Toolbar drawings use a grid of 16 units and the program icon one of 32; the public
 * functions wrap them into pixmaps and icons at the wanted size and pixel density.
 * PaintProgramIcon is the common way to the program icon, both for pixmaps here and for callers
 * with a paint device of their own.
 */
#include "ui/main/Pictures.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QPolygonF>
#include <cmath>
#include <numbers>

#include "ui/platform/DrawnPicture.h"

namespace tarnel {
namespace {

const QColor kOutline(60, 60, 60);

// A sheet of paper with a folded corner and a few lines of text.
void DrawNew(QPainter& p) {
  p.setPen(kOutline);
  p.setBrush(Qt::white);
  // drawPolygon closes the outline itself; the cut from (9, 1) to (12, 4) is the fold, whose inner
  // edges the polyline adds.
  p.drawPolygon(QPolygon({{3, 1}, {9, 1}, {12, 4}, {12, 14}, {3, 14}}));
  p.drawPolyline(QPolygon({{9, 1}, {9, 4}, {12, 4}}));
  p.setPen(QColor(90, 130, 200));
  for (int y : {6, 8, 10, 12}) p.drawLine(5, y, 10, y);
}

// An opened yellow folder.
void DrawOpen(QPainter& p) {
  p.setPen(QColor(140, 100, 20));
  p.setBrush(QColor(225, 175, 55));
  p.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 4}, {13, 4}, {13, 13}, {1, 13}}));
  p.setBrush(QColor(252, 218, 105));
  p.drawPolygon(QPolygon({{4, 7}, {15, 7}, {12, 13}, {1, 13}}));
}

// A floppy disk: blue body, metal shutter, white label.
void DrawSave(QPainter& p) {
  p.setPen(QColor(20, 40, 90));
  p.setBrush(QColor(45, 90, 175));
  p.drawPolygon(QPolygon({{1, 1}, {13, 1}, {14, 2}, {14, 14}, {1, 14}}));
  p.setPen(QColor(110, 110, 110));
  p.setBrush(QColor(205, 205, 205));
  p.drawRect(4, 1, 7, 4);
  p.fillRect(8, 2, 2, 3, QColor(60, 60, 60));
  p.setPen(QColor(160, 160, 160));
  p.setBrush(Qt::white);
  p.drawRect(3, 8, 9, 6);
  p.setPen(QColor(200, 60, 60));
  p.drawLine(5, 10, 10, 10);
}

// A magic wand with a star: the modelling wizard.
void DrawEdit(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen stick(QColor(40, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap);
  p.setPen(stick);
  p.drawLine(QPointF(2.5, 13.5), QPointF(9.0, 7.0));
  p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
  // Painted over the upper end of the stick, with the same end point (9, 7), as its white tip.
  p.drawLine(QPointF(8.2, 7.8), QPointF(9.0, 7.0));
  QPolygonF star;
  const QPointF centre(11.5, 4.5);
  // Ten points, 36 degrees apart, alternate between the outer and the inner radius. As y grows
  // downwards, the start at -90 degrees points up: point 0 is (11.5, 0.3), and point 1, with
  // radius 1.8 at -54 degrees, is about (12.56, 3.04).
  for (int i = 0; i < 10; ++i) {
    const double radius = (i % 2 == 0) ? 4.2 : 1.8;
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
  }
  p.setPen(QPen(QColor(170, 110, 0), 0.8));
  p.setBrush(QColor(255, 205, 30));
  p.drawPolygon(star);
}

void DrawToolPicture(QPainter& p, ToolPicture picture) {
  // With no default case, a compiler can warn when a new ToolPicture lacks its drawing.
  switch (picture) {
    case ToolPicture::kNew:
      DrawNew(p);
      break;
    case ToolPicture::kOpen:
      DrawOpen(p);
      break;
    case ToolPicture::kSave:
      DrawSave(p);
      break;
    case ToolPicture::kEdit:
      DrawEdit(p);
      break;
  }
}

// Drawn on a 32-unit square; the painter maps it onto the icon's size.
void DrawProgramIcon(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);

  QLinearGradient background(0, 0, 0, 32);
  background.setColorAt(0, QColor(50, 120, 200));
  background.setColorAt(1, QColor(20, 60, 130));
  p.setPen(Qt::NoPen);
  p.setBrush(background);
  p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);

  // The feasible region of a small LP and its optimal corner.
  p.setBrush(QColor(250, 225, 120));
  p.setPen(QPen(QColor(255, 250, 220), 1.0));
  // The corner (23, 11) is also the centre of the red dot below; the two have to move together.
  p.drawPolygon(QPolygonF({{6, 26}, {6, 13}, {13, 8}, {23, 11}, {26, 26}}));

  p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
  // The axes cross at (6, 26), the lower left corner of the region.
  p.drawLine(QPointF(6, 28.5), QPointF(6, 3.5));
  p.drawLine(QPointF(3.5, 26), QPointF(28.5, 26));

  p.setPen(QPen(QColor(240, 80, 60), 1.4, Qt::DashLine, Qt::RoundCap));
  // The dashed objective line should touch the region at the optimal corner: at x = 23 its height
  // is 5 + 8 * 11 / 15, about 10.87, next to the corner's 11.
  p.drawLine(QPointF(15, 5), QPointF(30, 16));

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 30, 30));
  p.drawEllipse(QPointF(23, 11), 2.6, 2.6);
}

}  // namespace

QPixmap ToolPicturePixmap(ToolPicture picture, qreal ratio) {
  return DrawnPixmap(QSize(kToolPictureSize, kToolPictureSize), ratio,
                     [picture](QPainter& p) { DrawToolPicture(p, picture); });
}

QIcon ToolPictureIcon(ToolPicture picture) {
  QIcon icon;
  AddDrawnPixmaps(icon, QSize(kToolPictureSize, kToolPictureSize),
                  [picture](QPainter& p) { DrawToolPicture(p, picture); });
  return icon;
}

QPixmap ProgramIconPixmap(int size, qreal ratio) {
  return DrawnPixmap(QSize(size, size), ratio, [size](QPainter& p) { PaintProgramIcon(p, size); });
}

void PaintProgramIcon(QPainter& p, int size) {
  // Size 64 scales by 2, so the optimal corner lands on (46, 22). The scale stays on the painter,
  // so a caller that goes on painting has to save and restore it.
  p.scale(size / 32.0, size / 32.0);
  DrawProgramIcon(p);
}

QIcon ProgramIcon() {
  QIcon icon;
  // Window managers ask for their own sizes; each is drawn, none stretched.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(ProgramIconPixmap(size, 1.0));
  return icon;
}

}  // namespace tarnel
