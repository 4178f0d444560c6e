// The program's own pictures, drawn in code: the four 16 x 16 toolbar
// pictures and the program icon, each drawn for the screen's pixel density
// (a ratio of 2 draws the 16 x 16 picture on 32 x 32 device pixels).
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace tarnel {

inline constexpr int kToolPictureSize = 16;
inline constexpr int kAboutIconSize = 32;

// Indexes 0 to 3 of the toolbar's picture list.
enum class ToolPicture { kNew = 0, kOpen = 1, kSave = 2, kEdit = 3 };

[[nodiscard]] QPixmap ToolPicturePixmap(ToolPicture picture, qreal ratio = 1.0);
[[nodiscard]] QIcon ToolPictureIcon(ToolPicture picture);

// A feasible region with its optimal corner, in sizes 16 to 256.
[[nodiscard]] QPixmap ProgramIconPixmap(int size, qreal ratio = 1.0);
[[nodiscard]] QIcon ProgramIcon();

// Paints the program icon at size x size on any device (pixmaps, images,
// the scalable SVG of the installed icon).
void PaintProgramIcon(QPainter& painter, int size);

}  // namespace tarnel
