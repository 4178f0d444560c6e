// The solver's state: the standard form of the last solve, its basis arrays
// and the outcome fields that the report and the model file carry (the
// outcome itself, SolveOutcome and its codes, belongs to the model).
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/SolveOutcome.h"

namespace tarnel {

// The dense tableau, column-major: Coef[j][i] is the entry of column j in row i.
struct TStandardModel {
  int32_t ColCount = 0;
  int32_t RowCount = 0;
  std::vector<double> Cost;
  std::vector<double> Rhs;
  std::vector<std::vector<double>> Coef;
};

struct SolverState {
  // Outcome of the last solve (or of the last model file read).
  OutcomeCode SolveState = kUniqueOptimum;
  double ObjValue = 0.0;  // of the maximisation form
  bool IsMin = false;
  bool AnyNonNeg = false;
  bool AnyFree = false;
  int32_t PivotCount = 0;
  // The last solve stopped at its first pivot marked unreliable
  // (SolveStop::kAtFirstDoubt), before its rules reached their end.
  bool StoppedAtDoubt = false;

  // Standard form and working arrays; rebuilt on every solve.
  TStandardModel StdModel;
  bool NeedPhase1 = false;
  int32_t ArtCount = 0;
  std::vector<uint8_t> UnitCol;
  std::vector<uint8_t> RowCovered;
  std::vector<uint8_t> IsBasic;
  std::vector<int32_t> BasisCol;
  std::vector<double> BasisCost;
  std::vector<double> Sigma;
  std::vector<double> Theta;
};

// The outcome fields of the state, and the state's outcome set from a
// model file or another solve.
[[nodiscard]] inline SolveOutcome OutcomeOf(const SolverState& state) {
  return {state.SolveState, state.ObjValue, state.IsMin, state.AnyNonNeg, state.AnyFree};
}

inline void SetOutcome(SolverState& state, const SolveOutcome& outcome) {
  state.SolveState = outcome.SolveState;
  state.ObjValue = outcome.ObjValue;
  state.IsMin = outcome.IsMin;
  state.AnyNonNeg = outcome.AnyNonNeg;
  state.AnyFree = outcome.AnyFree;
}

}  // namespace tarnel
