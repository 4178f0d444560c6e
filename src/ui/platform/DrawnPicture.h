// Pictures drawn in code, sharp at every screen density. A picture is drawn
// in logical pixels (16 x 16 for a toolbar picture); at 144 or 192 DPI it is
// drawn again on 1.5 or 2 times as many device pixels instead of being
// stretched, and the pixmap carries that device pixel ratio.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <vector>

class QPainter;

namespace tarnel {

// Draws the picture in logical pixels; the painter is already scaled.
using PictureDrawing = std::function<void(QPainter&)>;

// The picture on a transparent pixmap of logical size `logical` at `ratio`
// device pixels per logical pixel.
[[nodiscard]] QPixmap DrawnPixmap(QSize logical, qreal ratio, const PictureDrawing& draw);

// The ratios pictures are drawn for: those of the screens present and the
// usual steps from 1 to 3, in increasing order without repeats.
[[nodiscard]] std::vector<qreal> PictureRatios();

// Adds the picture at every ratio of PictureRatios() to the icon, for one
// mode, so the icon hands out a pixmap drawn for the screen it is shown on.
void AddDrawnPixmaps(QIcon& icon, QSize logical, const PictureDrawing& draw,
                     QIcon::Mode mode = QIcon::Normal);

}  // namespace tarnel
