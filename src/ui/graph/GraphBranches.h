// The branch strips of the graph picture: each BranchStrip's box cut to the
// plot, a node's children filled in two colours with their bound written
// inside, the node's own box outlined with a dashed line.
#pragma once

#include <QRectF>
#include <vector>

#include "core/geometry/GraphView.h"
#include "ui/graph/GraphPainter.h"

class QPainter;

namespace tarnel {

// plot: the device rectangle of the view; unit: the picture's text size.
void DrawBranchStrips(QPainter& painter, const QRectF& plot, const GraphView& view, double unit,
                      const std::vector<BranchStrip>& strips);

}  // namespace tarnel
