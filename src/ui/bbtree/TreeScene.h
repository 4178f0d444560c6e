// The branch-and-bound tree drawn into a QGraphicsScene: one box per node at
// its layout place (TreeLayout.h), with the node's number and added bounds,
// its LP value and point, and its fate, filled by fate; a line from each
// parent to its children. Each box and its text carry the node's index as
// item data kNodeData, so a click can find the node. Also the scene written
// as SVG or PNG.
#pragma once

#include <QGraphicsScene>
#include <QString>
#include <cstdint>

#include "core/bbtree/BranchTree.h"
#include "core/bbtree/TreeLayout.h"
#include "core/files/FileResult.h"
#include "core/steps/StepTable.h"
#include "core/text/NumberText.h"

namespace tarnel {

inline constexpr int kNodeData = 0;

// Draws the tree into scene (cleared first).
void DrawTree(QGraphicsScene& scene, const BranchTree& tree, const TreeLayout& layout,
              NumberMode mode, const NumberFormat& format);

// The node a scene item belongs to, -1 for none.
[[nodiscard]] int32_t NodeOfItem(const QGraphicsItem* item);

// Writes the scene to path as SVG (".svg") or PNG (".png"); a PNG is scaled
// down so that its longer side stays within kMaxPictureSide pixels.
inline constexpr int kMaxPictureSide = 16000;
[[nodiscard]] FileResult WriteTreePicture(QGraphicsScene& scene, const QString& path);

}  // namespace tarnel
