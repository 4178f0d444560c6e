// The test's own exact checks of the proofs, written from their definitions
// and independent of the code under test: every number of the store taken
// as its shortest decimal, every sum formed in rationals.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/exact/ExactNumber.h"
#include "core/model/ModelStore.h"

namespace tarnel::testing {

inline mpq_class Coef(const ModelStore& s, int32_t i, int32_t j) {
  return ExactFromDouble(s.CoefMatrix[j][i]);
}

inline mpq_class RowAt(const ModelStore& s, int32_t i, const std::vector<mpq_class>& x) {
  mpq_class sum = 0;
  for (int32_t j = 0; j < s.VarCount; ++j) sum += Coef(s, i, j) * x[j];
  return sum;
}

// lhs (relation of row i) rhs.
inline bool Holds(const ModelStore& s, int32_t i, const mpq_class& lhs, const mpq_class& rhs) {
  if (s.ConsType[i] == Relation::kEqual) return lhs == rhs;
  if (s.ConsType[i] == Relation::kGreaterEqual) return lhs >= rhs;
  return lhs <= rhs;
}

// y proves that the rows admit no point with the right signs.
inline std::string FarkasFault(const ModelStore& s, const std::vector<int32_t>& rows,
                               const std::vector<mpq_class>& y) {
  if (rows.empty() || rows.size() != y.size()) return "sizes";
  std::vector<mpq_class> combined(static_cast<size_t>(s.VarCount));
  mpq_class rhs = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    const int32_t i = rows[k];
    if (s.ConsType[i] == Relation::kGreaterEqual && y[k] > 0)
      return "positive multiplier on >= row";
    if (s.ConsType[i] != Relation::kGreaterEqual && s.ConsType[i] != Relation::kEqual && y[k] < 0) {
      return "negative multiplier on <= row";
    }
    for (int32_t j = 0; j < s.VarCount; ++j) combined[j] += y[k] * Coef(s, i, j);
    rhs += y[k] * ExactFromDouble(s.RhsVec[i]);
  }
  for (int32_t j = 0; j < s.VarCount; ++j) {
    if (IsFree(s, j) && combined[j] != 0) return "free variable with a non-zero sum";
    if (!IsFree(s, j) && combined[j] < 0) return "negative sum on a >=0 variable";
  }
  if (rhs >= 0) return "right-hand side not negative";
  return "";
}

// x satisfies the rows listed and every sign condition.
inline bool FeasibleOn(const ModelStore& s, const std::vector<int32_t>& rows,
                       const std::vector<mpq_class>& x) {
  if (x.size() != static_cast<size_t>(s.VarCount)) return false;
  for (int32_t j = 0; j < s.VarCount; ++j) {
    if (!IsFree(s, j) && x[j] < 0) return false;
  }
  for (const int32_t i : rows) {
    if (!Holds(s, i, RowAt(s, i, x), ExactFromDouble(s.RhsVec[i]))) return false;
  }
  return true;
}

inline std::vector<int32_t> AllRowsOf(const ModelStore& s) {
  std::vector<int32_t> rows;
  for (int32_t i = 0; i < s.ConsCount; ++i) rows.push_back(i);
  return rows;
}

// x0 + t d is feasible for all t >= 0 and the objective improves along d.
inline std::string RayFault(const ModelStore& s, const std::vector<mpq_class>& x0,
                            const std::vector<mpq_class>& d) {
  if (!FeasibleOn(s, AllRowsOf(s), x0)) return "point not feasible";
  if (d.size() != static_cast<size_t>(s.VarCount)) return "sizes";
  mpq_class gain = 0;
  for (int32_t j = 0; j < s.VarCount; ++j) {
    if (!IsFree(s, j) && d[j] < 0) return "direction leaves a sign condition";
    gain += ExactFromDouble(s.CostVec[j]) * d[j];
  }
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    if (!Holds(s, i, RowAt(s, i, d), 0)) return "direction leaves row " + std::to_string(i + 1);
  }
  if (IsMinimise(s) ? gain >= 0 : gain <= 0) return "objective does not improve";
  return "";
}

// Entries are coprime integers.
inline bool CoprimeIntegers(const std::vector<mpq_class>& values) {
  mpz_class g = 0;
  for (const mpq_class& v : values) {
    if (v.get_den() != 1) return false;
    mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), v.get_num_mpz_t());
  }
  return g == 1 || g == 0;
}

}  // namespace tarnel::testing
