// The graph as a file (PNG or SVG) or as an image for the clipboard.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "core/files/FileResult.h"
#include "ui/graph/GraphPainter.h"

namespace tarnel {

// Size of an exported picture when the caller has none of its own.
inline constexpr QSize kGraphExportSize(960, 720);

enum class GraphFileKind { kPng, kSvg, kUnknown };

// By the name's ending, ".png" or ".svg" in any case.
[[nodiscard]] GraphFileKind GraphFileKindOf(const QString& path);

[[nodiscard]] QImage RenderGraphImage(const GraphPicture& picture, QSize size);

// Writes the picture through a temporary file renamed over the target
// (ReplaceFileContents, as every file the program saves), so a failed export
// leaves an existing file as it was. Fails, with the reason, when the file
// could not be written or its name ends in neither ".png" nor ".svg".
[[nodiscard]] FileResult WriteGraphFile(const GraphPicture& picture, const QString& path,
                                        QSize size);

}  // namespace tarnel
