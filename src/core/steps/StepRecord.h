// The simplex tableaus of one solve, as the engine worked on them, for the
// step view: one TableauStep per tableau (each pivot of Iterate, each pivot
// that drives an artificial column out after phase 1, the last tableau of
// each phase) and the complete pivot sequence beside them.
//
// Entries are in the engine's column layout (StandardForm.h) and only the
// columns in use are kept (phase 2 leaves the artificial columns out; the
// engine no longer updates them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/solver/Solve.h"
#include "core/solver/SolverState.h"

namespace tarnel {

enum class StepKind {
  kPivot,      // an iteration that pivots: Sigma, Theta, entering column, leaving row
  kDriveOut,   // an artificial column driven out of the basis after phase 1 (no Sigma, no Theta)
  kOptimal,    // no reduced cost is positive: the last tableau of its phase
  kUnbounded,  // Entering has a positive reduced cost and no positive entry
  // The dual simplex (every Sigma <= 0 throughout):
  kDualPivot,       // Leaving has the most negative b; Entering the smallest |Sigma / a| there
  kDualInfeasible,  // Leaving has b < 0 and no negative entry: no solution
};

struct TableauStep {
  StepKind Kind = StepKind::kPivot;
  int32_t Phase = 0;                      // 0 for a single-phase solve, else 1 or 2
  bool PhaseStart = false;                // the first tableau of its phase
  bool Bland = false;                     // the pivot was chosen by the anti-cycling rule
  int32_t ColumnsUsed = 0;                // columns 0 .. ColumnsUsed-1 are shown
  std::vector<double> Cost;               // c_j, ColumnsUsed entries
  std::vector<int32_t> BasisCol;          // X_B, per row
  std::vector<double> BasisCost;          // C_B, per row
  std::vector<double> Rhs;                // b, per row
  std::vector<std::vector<double>> Coef;  // ColumnsUsed columns of RowCount entries
  std::vector<double> Sigma;              // ColumnsUsed entries; empty for kDriveOut
  std::vector<double> Theta;              // per row, -1.0 for "no ratio"; kPivot only
  // kDualPivot, kDualInfeasible: per column, |Sigma_j / a_rj| in the leaving
  // row where the column may enter (a_rj < 0), -1.0 elsewhere.
  std::vector<double> DualRatio;
  int32_t Entering = -1;   // kPivot, kDriveOut: the entering column; kUnbounded: the column
  int32_t Leaving = -1;    // kPivot, kDriveOut: the leaving row
  double Objective = 0.0;  // sum of Rhs[i] * Cost[BasisCol[i]], in row order
};

enum class PivotMarkKind { kPivot, kDrive, kPhaseTwo, kDualPivot };

struct PivotMark {
  PivotMarkKind Kind = PivotMarkKind::kPivot;
  int32_t Column = -1;
  int32_t Row = -1;
};

struct StepRecord {
  // Size of the tableau and the counts its column names come from.
  int32_t ColCount = 0;
  int32_t RowCount = 0;
  int32_t VarCount = 0;
  int32_t ArtCount = 0;
  std::vector<int32_t> CopyOf;  // CopyOf[c - VarCount]: the variable of copy column c

  std::vector<TableauStep> Steps;
  // Every pivot, drive-out and the start of phase 2, in order; kept even
  // when the tableaus are cut.
  std::vector<PivotMark> Pivots;
  // Tableaus beyond kMaxRecordedSteps are not kept (a cycling model can make
  // thousands); the pivot sequence still is.
  bool StepsCut = false;

  // The tableau as the first Iterate found it (phase-1 costs in a two-phase
  // solve) and the phase-2 cost row: what an exact replay starts from.
  SolverState Initial;
  std::vector<double> Phase2Cost;

  // The steps are the exact path's (the rules in rational arithmetic, where
  // the floating-point solve could not be trusted); the doubles are rounded
  // from its fractions.
  bool ExactPath = false;
  // The model has integer or binary variables: the steps are those of its
  // linear relaxation (every variable continuous).
  bool Relaxation = false;
  // The steps are the dual simplex's (from a dual feasible tableau); their
  // exact values come with them (a complete ExactReplay), not from a replay.
  bool Dual = false;
  // Lines the maker of a dual sequence puts first (what was appended, where
  // the tableau came from).
  std::vector<std::string> Preface;

  // The solve's own result.
  SolveMessage Message = SolveMessage::kNone;
  SolveOutcome Outcome;
  int32_t PivotCount = 0;
};

inline constexpr size_t kMaxRecordedSteps = 2000;

}  // namespace tarnel
