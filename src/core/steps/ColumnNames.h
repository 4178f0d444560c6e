// Names of the tableau columns as a textbook writes them, one convention for
// the step window, its exports and tarnel-cli:
//   X1 .. Xn   decision variables
//   Xj'        the copy column of free variable Xj (its negative part)
//   S1 ..      slack and surplus columns, numbered in row order
//   A1 ..      artificial columns, numbered in row order (A1 belongs to the
//              first row that needs one, which the engine places last)
// Tables show the columns in textbook order: decision, copy, slack and
// surplus columns as the engine lays them out, then A1, A2, ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/steps/StepRecord.h"

namespace tarnel {

// The name of engine column c.
[[nodiscard]] std::string ColumnName(const StepRecord& record, int32_t c);

// The engine columns below columns_used in the order the tables show them.
[[nodiscard]] std::vector<int32_t> DisplayOrder(const StepRecord& record, int32_t columns_used);

}  // namespace tarnel
