// Whether an exact optimum survives being shown in doubles. The report shows
// the doubles nearest to the exact values; where a value lies beyond the
// double range (1e-600 becomes 0), the point shown can break a constraint or
// have another objective value than the one shown, and the report would then
// state something false.
#pragma once

#include "core/exact/ExactSolve.h"
#include "core/model/ModelStore.h"

namespace tarnel {

// Relative size of a gap that the rounded point may show: far below the
// report's 15 digits, far above the rounding of in-range values.
inline constexpr long double kRoundedAnswerRelative = 1e-9L;

// True unless result is an optimum whose rounded point (the nearest doubles
// to its Solution), evaluated in long double on the model in store, breaks a
// constraint or gives an objective c.x other than the rounded ObjValue, by
// more than kRoundedAnswerRelative times the size of the terms involved (no
// absolute floor, so gaps among tiny values count too). Other outcomes, and
// values beyond the double range's top (refused elsewhere), give true.
[[nodiscard]] bool RoundedOptimumHolds(const ModelStore& store, const ExactResult& result);

}  // namespace tarnel
