/*
 * Runs one drawing callback afresh for each pixel ratio and gathers the pixmaps in an icon, with
 * ratios read from the current screens on each call.
 */
#include "ui/platform/DrawnPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace tarnel {

QPixmap DrawnPixmap(QSize logical, qreal ratio, const PictureDrawing& draw) {
  const QSize device(static_cast<int>(std::lround(logical.width() * ratio)),
                     static_cast<int>(std::lround(logical.height() * ratio)));
  QPixmap pixmap(device);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    // The scale comes from the rounded size, so the drawing fills the pixmap: 15 at 1.25 gives
    // 18.75, hence 19 pixels and a scale of 19/15.
    painter.scale(static_cast<qreal>(device.width()) / logical.width(),
                  static_cast<qreal>(device.height()) / logical.height());
    draw(painter);
  }
  // Set after painting, since a painter would apply this ratio on top of the scale.
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

std::vector<qreal> PictureRatios() {
  std::vector<qreal> ratios = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
  for (const QScreen* screen : QGuiApplication::screens()) {
    ratios.push_back(screen->devicePixelRatio());
  }
  std::sort(ratios.begin(), ratios.end());
  ratios.erase(std::unique(ratios.begin(), ratios.end()), ratios.end());
  return ratios;
}

void AddDrawnPixmaps(QIcon& icon, QSize logical, const PictureDrawing& draw, QIcon::Mode mode) {
  for (const qreal ratio : PictureRatios()) icon.addPixmap(DrawnPixmap(logical, ratio, draw), mode);
}

}  // namespace tarnel
