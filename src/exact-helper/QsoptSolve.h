// One linear program solved in exact rational arithmetic by QSopt_ex.
//
// QSopt_ex replaces GMP's memory functions for the whole process: call
// QSexactStart() before the first GMP number of the process is made and
// QSexactClear() after the last one is gone (tarnel-exact's main does).
#pragma once

#include "core/exact/ExactProtocol.h"

namespace tarnel {

// Optimal: the exact optimum, c.x, the reduced costs from the exact duals and
// the final basis. Infeasible: QSopt_ex proved it with a certificate.
// Unbounded: found by the double-precision simplex or QSexact_solver, then
// confirmed by two further exact solves (a feasible point, and a
// direction with A d within the relations, d within the signs and c.d > 0).
// Anything else, and data of 1e149 or more in magnitude (QSopt_ex takes
// 1e150 as infinity), is kFailed.
[[nodiscard]] ExactLpAnswer SolveWithQsopt(const ExactLpProgram& lp);

}  // namespace tarnel
