// Import of CPLEX LP and free MPS files into a model store, through GLPK's
// readers.
//
// The file's columns, in the order GLPK numbers them (first appearance),
// become X1..Xn; its rows, in file order, become the constraints C1..Cm.
//   - A column with lower bound 0 and no upper bound is ">=0"; a free column
//     is "无约束". Any other bound is kept as an extra constraint appended
//     after the file's rows, in column order: a column whose lower bound is 0
//     stays ">=0" and gets "Xj <= u"; any other column becomes "无约束" with
//     "Xj >= l" and/or "Xj <= u", or "Xj = v" when it is fixed.
//   - A row "<=", ">=" or "=" keeps its relation; a range row (both bounds)
//     becomes two constraints in its place, ">= l" then "<= u". Free rows
//     constrain nothing: GLPK's MPS reader drops them (MPS uses them for
//     further objectives), and any left are skipped with a note.
// Every such rewrite is listed in Notes, one line each, for the user. An
// objective that is empty or all zero (a feasibility model, as the program
// writes one) gives zero costs.
//
//   - An integer column (LP "General", MPS MARKER INTORG/INTEND or a UI
//     bound) is integer, its bounds mapped as above; a binary column (LP
//     "Binary", MPS BV, or an integer column bounded by exactly 0 and 1) is
//     binary and ">=0", its 0..1 needing no constraint. A model with no such
//     column keeps no kinds (all continuous).
// Refused, with a Chinese Reason naming the line or the name: a file GLPK
// cannot read (its message translated, with the line number), a constant
// term in the objective (the store has no place for it, and dropping it
// would change every objective value reported), no columns, no constraints,
// more than 1000 columns or constraints (counted after the rewrites).
//
// MPS has no standard place for the direction: GLPK reads every MPS file as a
// minimisation. An OBJSENSE section (MAX, MAXIMIZE, MIN, MINIMIZE), as CPLEX
// and HiGHS write it, and an OBJNAME section are read here and hidden from
// GLPK (MpsSections.h); a section that cannot be read refuses the file.
//
// Numbers are taken exactly as GLPK converts them (strtod, correctly
// rounded), except that GLPK reads magnitudes below 2.2e-308 as 0, drops zero
// coefficients and (in MPS) reads "-0" as 0: a negative zero comes back as 0,
// apart from an LP right-hand side, whose sign is a token of its own.
#pragma once

#include <string>
#include <vector>

#include "core/interchange/ModelKind.h"
#include "core/model/ModelStore.h"

namespace tarnel {

struct ImportResult {
  bool Ok = false;
  // When Ok: the model, sized by AllocModel, Solution and ColWidth all 0.
  ModelStore Store;
  // When Ok: what was rewritten to fit the store, one line each (may be empty).
  std::vector<std::string> Notes;
  // When not Ok: why the file was refused.
  std::string Reason;
};

// Reads path as kind (kCplexLp or kFreeMps). GLPK prints nothing and never
// ends the program: its messages become the Reason.
[[nodiscard]] ImportResult ImportModel(const std::string& path, ModelFileKind kind);

}  // namespace tarnel
