// The picture of the wizard's Cancel button: a red cross, 18 x 18 pixels,
// with a grey outline of the cross for the disabled state.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace tarnel {

inline constexpr int kCancelGlyphSize = 18;

[[nodiscard]] QPixmap CancelGlyph(bool enabled);
[[nodiscard]] QIcon CancelGlyphIcon();

}  // namespace tarnel
