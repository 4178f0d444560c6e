/*
 * Factors a square matrix once by Gaussian elimination with row exchanges, then answers solves
 * from the stored factor. Factor overwrites lu_ and perm_ and must return true before a solve is
 * used; the solves only read them. Solve and SolveTransposed run two triangular passes over one
 * vector, while SolveMany permutes a block of right-hand sides and hands column ranges to
 * SolveManyColumns.
 */
#include "core/analysis/BasisFactor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <thread>
#include <utility>

namespace tarnel {

// Elimination runs on a copy, so the caller may free columns afterwards. With columns (2,4) and
// (1,3) the rows swap, perm_ becomes {1,0}, the multiplier is 2/4 = 0.5 and lu_ ends as {4, 3,
// 0.5, -0.5}.
bool BasisFactor::Factor(const std::vector<std::vector<long double>>& columns) {
  m_ = static_cast<int32_t>(columns.size());
  const auto m = static_cast<size_t>(m_);
  lu_.assign(m * m, 0.0L);
  perm_.resize(m);
  for (size_t i = 0; i < m; ++i) perm_[i] = static_cast<int32_t>(i);
  for (size_t k = 0; k < m; ++k) {
    for (size_t i = 0; i < m; ++i) lu_[i * m + k] = columns[k][i];
  }
  for (size_t k = 0; k < m; ++k) {
    size_t pivot = k;
    long double largest = std::fabs(lu_[k * m + k]);
    for (size_t i = k + 1; i < m; ++i) {
      const long double size = std::fabs(lu_[i * m + k]);
      if (size > largest) {
        largest = size;
        pivot = i;
      }
    }
    if (largest == 0.0L) return false;
    if (pivot != k) {
      // The exchange covers the whole row, including the multipliers already stored left of column
      // k, so L stays in step with perm_.
      for (size_t j = 0; j < m; ++j) std::swap(lu_[k * m + j], lu_[pivot * m + j]);
      std::swap(perm_[k], perm_[pivot]);
    }
    const long double* pivot_row = &lu_[k * m];
    const long double p = pivot_row[k];
    for (size_t i = k + 1; i < m; ++i) {
      long double* row = &lu_[i * m];
      if (row[k] == 0.0L) continue;  // unit columns of slacks leave most entries 0
      const long double f = row[k] / p;
      row[k] = f;
      for (size_t j = k + 1; j < m; ++j) row[j] -= f * pivot_row[j];
    }
  }
  return true;
}

// With lu_ = {4, 3, 0.5, -0.5} and perm_ = {1,0}, v = (3,7) is reordered to (7,3), the forward
// pass gives (7,-0.5) and the backward pass (1,1).
void BasisFactor::Solve(std::vector<long double>& v) const {
  const auto m = static_cast<size_t>(m_);
  std::vector<long double> x(m);
  for (size_t i = 0; i < m; ++i) x[i] = v[static_cast<size_t>(perm_[i])];
  for (size_t i = 0; i < m; ++i) {
    const long double* row = &lu_[i * m];
    long double sum = x[i];
    for (size_t j = 0; j < i; ++j) sum -= row[j] * x[j];
    x[i] = sum;
  }
  for (size_t i = m; i-- > 0;) {
    const long double* row = &lu_[i * m];
    long double sum = x[i];
    for (size_t j = i + 1; j < m; ++j) sum -= row[j] * x[j];
    x[i] = sum / row[i];
  }
  v = std::move(x);
}

void BasisFactor::SolveTransposed(std::vector<long double>& v) const {
  // B^T = U^T L^T P, so B^-T v = P^T L^-T U^-T v.
  const auto m = static_cast<size_t>(m_);
  std::vector<long double> z = v;
  for (size_t i = 0; i < m; ++i) {
    const long double zi = z[i] / lu_[i * m + i];
    z[i] = zi;
    if (zi == 0.0L) continue;
    for (size_t j = i + 1; j < m; ++j) z[j] -= lu_[i * m + j] * zi;
  }
  for (size_t i = m; i-- > 0;) {
    const long double zi = z[i];
    if (zi == 0.0L) continue;
    for (size_t j = 0; j < i; ++j) z[j] -= lu_[i * m + j] * zi;
  }
  // Writes through perm_ where Solve reads through it: the transposed solve applies the inverse
  // permutation, and applies it last.
  for (size_t i = 0; i < m; ++i) v[static_cast<size_t>(perm_[i])] = z[i];
}

void BasisFactor::SolveMany(std::vector<long double>& rows, int32_t count, int threads) const {
  const auto m = static_cast<size_t>(m_);
  const auto c = static_cast<size_t>(count);
  {
    std::vector<long double> permuted(m * c);
    for (size_t i = 0; i < m; ++i) {
      const long double* from = &rows[static_cast<size_t>(perm_[i]) * c];
      std::copy(from, from + c, &permuted[i * c]);
    }
    rows = std::move(permuted);
  }
  if (threads < 2 || count < 64) {
    SolveManyColumns(rows, count, 0, count);
    return;
  }
  const int32_t half = count / 2;
  // The halves are disjoint columns and the factor is only read, so no lock is needed; 100
  // right-hand sides split into 0..49 and 50..99.
  std::thread helper([&] { SolveManyColumns(rows, count, half, count); });
  SolveManyColumns(rows, count, 0, half);
  helper.join();
}

// Expects rows already in the order of perm_. The range is half open, and columns outside it stay
// untouched, which lets two calls run side by side.
void BasisFactor::SolveManyColumns(std::vector<long double>& rows, int32_t count, int32_t first,
                                   int32_t last) const {
  const auto m = static_cast<size_t>(m_);
  const auto c = static_cast<size_t>(count);
  // Panels of columns small enough to stay in the cache while every row of
  // the factor passes over them.
  constexpr size_t kPanel = 32;
  for (auto lo = static_cast<size_t>(first); lo < static_cast<size_t>(last); lo += kPanel) {
    const size_t hi = std::min(lo + kPanel, static_cast<size_t>(last));
    for (size_t k = 0; k < m; ++k) {
      const long double* source = &rows[k * c];
      for (size_t i = k + 1; i < m; ++i) {
        const long double f = lu_[i * m + k];
        if (f == 0.0L) continue;
        long double* target = &rows[i * c];
        for (size_t j = lo; j < hi; ++j) target[j] -= f * source[j];
      }
    }
    for (size_t k = m; k-- > 0;) {
      long double* source = &rows[k * c];
      const long double p = lu_[k * m + k];
      // Row k has to be divided first, because the rows above subtract its final values.
      for (size_t j = lo; j < hi; ++j) source[j] /= p;
      for (size_t i = 0; i < k; ++i) {
        const long double f = lu_[i * m + k];
        if (f == 0.0L) continue;
        long double* target = &rows[i * c];
        for (size_t j = lo; j < hi; ++j) target[j] -= f * source[j];
      }
    }
  }
}

}  // namespace tarnel
