// The standard form of a subset of the rows of an ExactLp (ExactLp.h), in
// rationals: what the explanations' exact tests and their floating-point
// guess both start from, so the two number the columns alike.
//
// Layout: a row with a negative right-hand side is negated (its relation
// swapped) so that every right-hand side is >= 0; then the columns are, in
// this order, one per variable, one copy (negated coefficients) per free
// variable, one slack (+1, "<=") or surplus (-1, ">=") per non-"=" row, and
// one artificial per ">=" or "=" row (phase-1 cost -1, every other cost 0).
// The initial basis is the slack of each "<=" row and the artificial of every
// other row, so each row starts with a unit column of its own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/exact/RationalTableau.h"
#include "core/explain/ExactLp.h"

namespace tarnel {

struct SubsetForm {
  RationalTableau T;
  int32_t ArtStart = 0;              // first artificial column
  std::vector<int32_t> CopyCol;      // per variable: its copy column, or -1
  std::vector<int32_t> UnitCol;      // per subset row: its initial basic column
  std::vector<int32_t> Orientation;  // per subset row: +1, or -1 when negated
};

// The form of the rows listed (0-based, any order), with phase-1 costs.
[[nodiscard]] SubsetForm BuildSubsetForm(const ExactLp& lp, std::span<const int32_t> rows);

}  // namespace tarnel
