/*
 * Turns a primal model into its dual, and the dual into stores the rest of the program can use.
 * BuildDual exchanges costs and right-hand sides, transposes the coefficients and keeps each Y's
 * sign apart in Signs. DualAsWritten copies that result unchanged for display; DualModelStore
 * starts from the same copy and flips the non-positive variables.
 */
#include "core/duality/DualModel.h"

#include <algorithm>

namespace tarnel {
namespace {

enum class PrimalRelation { kLessEqual, kEqual, kGreaterEqual };

PrimalRelation RelationOfRow(Relation relation) {
  if (relation == Relation::kGreaterEqual) return PrimalRelation::kGreaterEqual;
  if (relation == Relation::kEqual) return PrimalRelation::kEqual;
  return PrimalRelation::kLessEqual;
}

// The sign of Y_i: a row that limits the objective in its own direction
// ("<=" in a Max, ">=" in a Min) has a non-negative price.
DualSign SignOfRow(PrimalRelation relation, bool primal_min) {
  // Equality must be settled first: the test below is false for it and would make its price
  // non-positive.
  if (relation == PrimalRelation::kEqual) return DualSign::kFree;
  const bool limits = primal_min ? relation == PrimalRelation::kGreaterEqual
                                 : relation == PrimalRelation::kLessEqual;
  return limits ? DualSign::kNonNegative : DualSign::kNonPositive;
}

}  // namespace

ModelStore LpRelaxation(const ModelStore& primal) {
  ModelStore relaxation = primal;
  relaxation.VarKinds.clear();
  relaxation.Integer = {};
  return relaxation;
}

bool PrimalIsMin(const ModelStore& primal) { return IsMinimise(primal.OptType); }

DualProblem BuildDual(const ModelStore& primal) {
  // A negative count becomes zero, since the casts to size_t below would turn it into a huge size.
  // RhsVec and CostVec must hold at least m and n entries.
  const int32_t n = std::max(primal.VarCount, 0);
  const int32_t m = std::max(primal.ConsCount, 0);
  const bool primal_min = PrimalIsMin(primal);
  DualProblem dual;
  dual.IsMin = !primal_min;
  dual.VarCount = m;
  dual.ConsCount = n;
  dual.CostVec.assign(primal.RhsVec.begin(), primal.RhsVec.begin() + m);
  dual.RhsVec.assign(primal.CostVec.begin(), primal.CostVec.begin() + n);
  dual.ConsType.reserve(static_cast<size_t>(n));
  // For a Max primal with costs (5, 4) and only x2 free, the dual rows become >= 5 and = 4; for a
  // Min primal the first is <= 5.
  for (int32_t j = 0; j < n; ++j) {
    const bool free = IsFree(primal, j);
    dual.ConsType.push_back(free ? Relation::kEqual
                                 : (primal_min ? Relation::kLessEqual : Relation::kGreaterEqual));
  }
  dual.CoefMatrix.assign(static_cast<size_t>(m), std::vector<double>(static_cast<size_t>(n)));
  dual.Signs.reserve(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) {
    const auto row = static_cast<size_t>(i);
    for (int32_t j = 0; j < n; ++j) {
      // The outer index is the variable in both matrices, so a_ij moves from [j][i] to [i][j].
      dual.CoefMatrix[row][static_cast<size_t>(j)] = primal.CoefMatrix[static_cast<size_t>(j)][row];
    }
    dual.Signs.push_back(SignOfRow(RelationOfRow(primal.ConsType[row]), primal_min));
  }
  return dual;
}

ModelStore DualAsWritten(const DualProblem& dual) {
  ModelStore store;
  store.VarCount = dual.VarCount;
  store.ConsCount = dual.ConsCount;
  store.OptType = dual.IsMin ? Direction::kMin : Direction::kMax;
  store.CostVec = dual.CostVec;
  store.RhsVec = dual.RhsVec;
  store.ConsType = dual.ConsType;
  store.CoefMatrix = dual.CoefMatrix;
  store.VarSign.reserve(dual.Signs.size());
  for (const DualSign sign : dual.Signs) {
    store.VarSign.push_back(sign == DualSign::kFree ? Sign::kFree : Sign::kNonNeg);
  }
  store.Solution.assign(static_cast<size_t>(store.VarCount), 0.0);
  store.ColWidth.assign(static_cast<size_t>(store.VarCount), 0);
  return store;
}

ModelStore DualModelStore(const DualProblem& dual) {
  ModelStore store = DualAsWritten(dual);
  for (size_t i = 0; i < dual.Signs.size(); ++i) {
    // Right-hand sides and relations stay as they are: Y = -3 with coefficient 2 gives -6, and so
    // does X = 3 with the stored -2.
    if (dual.Signs[i] != DualSign::kNonPositive) continue;
    // X_i = -Y_i: negated, with 0.0 kept as 0.0 rather than -0.0.
    store.CostVec[i] = 0.0 - store.CostVec[i];
    for (double& a : store.CoefMatrix[i]) a = 0.0 - a;
  }
  return store;
}

}  // namespace tarnel
