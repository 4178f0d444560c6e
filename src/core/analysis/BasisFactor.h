// LU factorisation of a square basis matrix in long double (64-bit
// significand), with partial pivoting: P B = L U, L unit lower triangular.
//
// The sensitivity figures are solves with this factor. Partial pivoting keeps
// every multiplier at most 1 in magnitude, so a solve is backward stable: the
// computed answer is exact for a matrix within a few m * 2^-64 relative of B.
// Its forward error is that times the condition number of B, far below the
// double rounding of the results for every basis the simplex can reach
// (whose pivots the solver's own guard keeps above numerics::kTinyPivotRatio of
// their column).
#pragma once

#include <cstdint>
#include <vector>

namespace tarnel {

class BasisFactor {
 public:
  // Factors the m x m matrix given column by column (columns[k][i] is the
  // entry of column k in row i). Returns false when B is singular (a column
  // with no non-zero pivot candidate left); the factor is then unusable.
  [[nodiscard]] bool Factor(const std::vector<std::vector<long double>>& columns);

  [[nodiscard]] int32_t Size() const { return m_; }

  // x = B^-1 v, in place (v has m entries).
  void Solve(std::vector<long double>& v) const;

  // y = B^-T v, in place: the solve with the transposed matrix.
  void SolveTransposed(std::vector<long double>& v) const;

  // X = B^-1 V for `count` right-hand sides at once, row-major: rows[i]
  // holds the entries of row i of V for every right-hand side. The work is
  // shared between `threads` threads (1 or 2) by columns.
  void SolveMany(std::vector<long double>& rows, int32_t count, int threads) const;

 private:
  void SolveManyColumns(std::vector<long double>& rows, int32_t count, int32_t first,
                        int32_t last) const;

  int32_t m_ = 0;
  std::vector<long double> lu_;  // row-major m x m: L below the diagonal, U on and above
  std::vector<int32_t> perm_;    // row i of P B is row perm_[i] of B
};

}  // namespace tarnel
