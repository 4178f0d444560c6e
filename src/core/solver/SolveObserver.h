// An optional watcher of a running solve, for views that show the simplex
// tableau step by step. The engine calls it at fixed points with the solver
// state as it stands; the observer only reads, so a solve with an observer
// makes exactly the same pivots and gives the same bits as one without.
// Without an observer (the default) the engine pays one null test per event.
//
// What the state holds at each event (a = the columns in use):
//   kPhaseStart  Iterate begins: the phase's Cost row and BasisCost are set,
//                the tableau is as the previous phase (or the standard form)
//                left it; Sigma is not yet priced.
//   kPivot       before the pivot of an iteration: Sigma priced for the
//                first a columns, Theta filled (-1.0 marks a row without a
//                ratio), entering column and leaving row chosen.
//   kOptimal     no reduced cost is positive: Sigma priced, ObjValue set.
//   kUnbounded   Column has a positive reduced cost and no positive entry.
//   kDriveOut    before a pivot that drives an artificial column out of the
//                basis after phase 1 (not counted in PivotCount); Sigma and
//                Theta are stale.
//   kPhaseTwo    the phase-2 costs have replaced the phase-1 costs (Cost and
//                BasisCost), just before phase 2's Iterate.
#pragma once

#include <cstdint>

#include "core/solver/SolverState.h"

namespace tarnel {

enum class SolveEventKind { kPhaseStart, kPivot, kOptimal, kUnbounded, kDriveOut, kPhaseTwo };

struct SolveEvent {
  SolveEventKind Kind = SolveEventKind::kPhaseStart;
  int32_t ColumnsUsed = 0;
  int32_t Column = -1;  // entering column (kPivot, kDriveOut), the unbounded column
  int32_t Row = -1;     // leaving row (kPivot, kDriveOut)
  bool Bland = false;   // kPivot: chosen by the anti-cycling rule
};

class SolveObserver {
 public:
  virtual ~SolveObserver() = default;
  virtual void Observe(const SolverState& state, const SolveEvent& event) = 0;
};

}  // namespace tarnel
