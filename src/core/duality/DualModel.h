// The dual of a linear program, written as a textbook writes it.
//
// For the primal  Max c.x  (or Min)  s.t.  a_i.x (<=, =, >=) b_i,  x_j >= 0 or
// free, the dual has one variable Y_i per primal row and one row per primal
// variable:
//   primal Max:  Min W = b.Y,  A_j.Y >= c_j for x_j >= 0,  = c_j for x_j free;
//                Y_i >= 0 for a "<=" row, Y_i <= 0 for a ">=" row, free for "=";
//   primal Min:  Max W = b.Y,  A_j.Y <= c_j for x_j >= 0,  = c_j for x_j free;
//                Y_i >= 0 for a ">=" row, Y_i <= 0 for a "<=" row, free for "=".
// So Y_i is the shadow price of row i in the user's terms (the change of the
// stated objective per unit increase of b_i), for Max and Min alike.
//
// The dual is built from the model as the store holds it: after a solve that
// is the model the report shows (rows with a negative right-hand side
// rewritten). A row's relation is read as the solver reads it: ">=" and "="
// exactly, anything else "<=".
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/ModelStore.h"

namespace tarnel {

enum class DualSign { kNonNegative, kNonPositive, kFree };

struct DualProblem {
  bool IsMin = false;                           // the dual's direction: Min for a Max primal
  int32_t VarCount = 0;                         // m, the primal's rows
  int32_t ConsCount = 0;                        // n, the primal's variables
  std::vector<double> CostVec;                  // b
  std::vector<double> RhsVec;                   // c
  std::vector<Relation> ConsType;               // one per primal variable
  std::vector<std::vector<double>> CoefMatrix;  // CoefMatrix[i][j] = a_ij (variable-major)
  std::vector<DualSign> Signs;                  // per Y_i
};

// The model with every variable continuous: the linear program whose dual
// an integer model has (its LP relaxation). A linear program comes back as it is.
[[nodiscard]] ModelStore LpRelaxation(const ModelStore& primal);

// The primal is a minimisation (OptType 1).
[[nodiscard]] bool PrimalIsMin(const ModelStore& primal);

[[nodiscard]] DualProblem BuildDual(const ModelStore& primal);

// The dual as written, in a store (for its text): a Y_i <= 0 keeps its
// coefficients and carries the sign ">=0" only as a place holder (its sign is
// in Signs). Not a model to solve: DualModelStore is.
[[nodiscard]] ModelStore DualAsWritten(const DualProblem& dual);

// The dual as a model that the program stores, solves and reports like any
// other (written with UnsolvedOutcome, core/interchange/ModelKind.h): variables X1..Xm stand for
// Y1..Ym, except that a Y_i <= 0 is stored as its negation X_i = -Y_i >= 0 (its column and cost
// negated), since a model knows only ">=0" and free variables. Solution all zeros.
[[nodiscard]] ModelStore DualModelStore(const DualProblem& dual);

}  // namespace tarnel
