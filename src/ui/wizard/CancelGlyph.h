// The picture of the wizard's Cancel button: a red cross, 18 x 18 pixels,
// with a grey outline of the cross for the disabled state, drawn for the
// screen's pixel density.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace tarnel {

inline constexpr int kCancelGlyphSize = 18;

// Drawn at `ratio` device pixels per pixel (the icon holds every ratio).
[[nodiscard]] QPixmap CancelGlyph(bool enabled, qreal ratio = 1.0);
[[nodiscard]] QIcon CancelGlyphIcon();

}  // namespace tarnel
