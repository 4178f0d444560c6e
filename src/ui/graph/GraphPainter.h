// The picture of the graphical method, drawn with QPainter onto any paint
// device (a widget, an image, an SVG generator). Needs Qt Gui only, so the
// command-line program draws the same picture as the desktop window.
//
// The picture: axes with ticks and labels, each constraint line labelled
// "(k)" after its row, the feasible region shaded (arrows on the sides
// where it goes on beyond the view), the objective's level line through the
// optimum with an arrow towards improvement, the optimal vertex with its
// coordinates, the optimal edge drawn thick, or a sentence saying that the
// region is empty or the objective unbounded (with the direction it grows);
// on request the integer points of the region and the integer optimum, and
// cutting planes as dashed lines labelled by name.
#pragma once

#include <QRectF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/geometry/GraphGeometry.h"
#include "core/geometry/GraphView.h"
#include "core/geometry/LatticePoints.h"
#include "core/text/NumberText.h"

class QPainter;

namespace tarnel {

// A box of the branch and bound in the plane (x1 <= 3, or x1 <= 2 and
// x2 >= 4 ...): a node's children are drawn filled, the node's own box
// outlined (Own).
struct BranchStrip {
  std::array<std::optional<double>, 2> Lower;
  std::array<std::optional<double>, 2> Upper;
  QString Label;
  bool Own = false;
};

// A cutting plane A*x1 + B*x2 <= C drawn into the picture, with its label.
struct GraphCutLine {
  mpq_class A;
  mpq_class B;
  mpq_class C;
  QString Label;  // e.g. "割1"
};

// A model's graph and the part of the plane it shows, computed once per
// model; drawing it again at another size needs nothing else.
struct GraphPicture {
  TwoVariableGraph Graph;
  GraphView View;
  NumberFormat Format;  // decimal symbol of the coordinate and tick texts
  // The lattice picture: the integer points of the region inside the view
  // as dots and, when the view holds the whole bounded region, the integer
  // optimum marked beside the LP optimum (ShowIntegerPoints fills Lattice).
  bool ShowLattice = false;
  LatticePoints Lattice;
  // From the variables' kinds: a binary variable's points lie in 0..1; with
  // one integer and one continuous variable the best point of the lattice is
  // not the model's optimum, and none is marked.
  std::array<bool, 2> Binary = {false, false};
  bool MixedKinds = false;
  // The branch strips of one node of the branch-and-bound tree, over the
  // region and under the lattice; BranchCaption joins the caption.
  std::vector<BranchStrip> Branches;
  QString BranchCaption;
  // Cutting planes drawn over the region (the cut view's), none at first.
  std::vector<GraphCutLine> CutLines;
};

[[nodiscard]] GraphPicture MakeGraphPicture(const ModelStore& store, const NumberFormat& format);

// Turns the lattice picture on (computing the integer points of the view)
// or off.
void ShowIntegerPoints(GraphPicture& picture, bool show);

// The sentence shown instead of a picture, empty when there is a picture.
[[nodiscard]] QString GraphUnavailableText(const GraphPicture& picture);

// The one-line summary at the top of the picture ("唯一最优解 ...", "可行域为空" ...).
[[nodiscard]] QString GraphCaption(const GraphPicture& picture);

// Draws the whole picture into area (white background included). Text and
// line widths grow with the area, so a large export stays legible.
void PaintGraph(QPainter& painter, const QRectF& area, const GraphPicture& picture);

}  // namespace tarnel
