// Export of the model store as CPLEX LP or free MPS text.
//
// The variables are named X1..Xn and the constraints C1..Cm; the objective
// (named "obj" / "OBJ") carries the direction, the bounds section declares the
// "无约束" variables free (every other variable keeps the default lower bound
// 0). Every number is written as the shortest decimal that reads back to the
// same double, so reading the file back (ImportModel, or any correct strtod)
// gives every value bit for bit; GLPK's own writers round to 15 or 12 digits
// and are not used. The objective lists every variable (a zero as "0"), which
// fixes the variables' order for any reader; a constraint lists its non-zero
// coefficients ("0 X1" when it has none).
//
// Integer and binary variables: LP "General" and "Binary" sections; MPS
// MARKER INTORG/INTEND around their columns and BV (binary), PL (integer
// ">=0") or FR (free integer) bounds. A binary is 0..1 whatever its sign
// says, so it is never declared free. A linear program's text is unchanged.
//
// A maximisation in MPS is marked by an OBJSENSE MAX section, which CPLEX,
// HiGHS and ImportModel read; GLPK's own MPS reader does not know it (glpsol
// needs --max for such a file). A minimisation has no such section.
#pragma once

#include <string>
#include <vector>

#include "core/interchange/ModelKind.h"
#include "core/model/ModelStore.h"

namespace tarnel {

// The file texts of a store (counts of at least 1, finite values).
[[nodiscard]] std::string CplexLpText(const ModelStore& store);
[[nodiscard]] std::string FreeMpsText(const ModelStore& store);

struct ExportResult {
  bool Ok = false;
  // When not Ok: why, in Chinese ("文件保存失败" for a failed write).
  std::string Reason;
  // When the write itself failed: the file layer's reason (errno text or the
  // step), for a terminal or a log; empty otherwise.
  std::string WriteFailure;
};

// Writes the store to path as kind (kCplexLp or kFreeMps), through a
// temporary file renamed over path, so a failure leaves path as it was.
// Refused without writing: a store with no variables or constraints, or a
// value that is not finite (no text format can carry it).
[[nodiscard]] ExportResult ExportModel(const std::string& path, ModelFileKind kind,
                                       const ModelStore& store);

}  // namespace tarnel
