// The dual optimum of a solved LP, in exact rational arithmetic, read from the
// primal's final basis, with complementary slackness row by row.
//
// A basis fixes which primal variables are basic (a free variable whose copy
// column is basic counts as basic) and which rows are tight (those whose
// slack, surplus or artificial column is not basic). With K basic variables
// and K tight rows, B the K x K block of their coefficients:
//   primal values  B x_B = b_tight, the other variables 0;
//   dual values    B^T Y_tight = c_B, the other Y_i 0 (their row's slack is basic).
// Both systems are solved by Gaussian elimination over GMP rationals, the
// data taken as the shortest decimals of their doubles (ExactFromDouble).
// The pair is then checked exactly: x within its rows and signs, Y within the
// dual's rows and signs. For any basis c.x = b.Y; the checks make the pair
// optimal (weak duality). Should the solve's floating-point basis fail them
// (rounding chose a basis that is optimal only to rounding), the exact rules
// (ExactSolve) solve the model again and their final basis is used.
#pragma once

#include <gmpxx.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"
#include "core/solver/StopToken.h"

namespace tarnel {

enum class DualStatus {
  kDone,
  kNoOptimum,  // the outcome in state is not an optimum
  kTooBig,     // more basic variables than the exact elimination takes on
  kNotExact,   // neither the solve's basis nor the exact rules' gave an optimal pair
  kCancelled,
};

struct DualSolution {
  DualStatus Status = DualStatus::kNoOptimum;
  std::vector<mpq_class> X;          // primal values, per variable
  std::vector<mpq_class> Y;          // dual values, per primal row
  mpq_class PrimalValue;             // c.x, the objective as stated (Max or Min)
  mpq_class DualValue;               // b.Y
  std::vector<mpq_class> RowSlack;   // per primal row: the gap of its relation (>= 0; 0 for "=")
  std::vector<mpq_class> DualSlack;  // per primal variable: the gap of its dual row (0 for free)
  // Some basic value (a variable or a slack) is 0: the dual optimum need
  // not be unique, and this one belongs to the final basis.
  bool Degenerate = false;
};

// The dual optimum of the model in store from the final basis of the solve
// that left state (store as that solve left it). cancel, when given, is
// polled between elimination steps.
[[nodiscard]] DualSolution SolveDualFromBasis(const ModelStore& store, const SolverState& state,
                                              StopToken cancel = {});

}  // namespace tarnel
