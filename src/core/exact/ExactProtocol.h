// The text the program and its exact LP helper (tarnel-exact) exchange over
// a pipe: one linear program in exact rational data, and its answer.
//
// Both are ASCII tokens separated by spaces or line breaks; a rational is
// "p" or "p/q" (decimal digits, an optional leading "-", q > 0). The
// program is
//
//   tarnel-exact-lp 1
//   vars N                      1 <= N <= 1000
//   rows M                      1 <= M <= 1000
//   sense max | min
//   cost C1 .. CN
//   signs S1 .. SN              each nonneg (>= 0), nonpos (<= 0) or free
//   row R RHS A1 .. AN          M times: R is <=, >= or =; A the coefficients
//   basis K1 .. KN L1 .. LM     optional starting basis (see below)
//   end
//
// and the answer
//
//   tarnel-exact-answer 1
//   status optimal | infeasible | unbounded | failed
//   objective Z                 these five only after optimal: Z = c.x,
//   x X1 .. XN                  the values of the variables,
//   rc D1 .. DN                 the reduced costs Dj = Cj - sum_i Yi*Aij,
//   y Y1 .. YM                  the duals of the rows (in the model's sense),
//   basis K1 .. KN L1 .. LM     and the final basis
//   end
//
// A basis gives each variable K and each row L one letter: B basic, L at its
// lower bound, U at its upper bound, F free and non-basic (variables only).
// A row's bound is that of its logical s in  A x + s = RHS: s >= 0 for <=,
// s <= 0 for >=, s = 0 for =. Exactly M letters are B.
//
// The readers are strict: anything else (a missing or extra token, a count
// out of range, a malformed number, a number longer than its limit, a basis
// without exactly M basic letters) is rejected with a reason, never a crash.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ModelTerms.h"

namespace tarnel {

inline constexpr int32_t kExactLpMaxCount = 1000;
// Longest number text in a program: a shortest decimal of a double is at
// most about 330 digits over 330 digits as a fraction.
inline constexpr size_t kExactLpMaxNumberChars = 2000;
// Longest number text in an answer: exact values of a 1000 x 1000 model can
// have tens of thousands of digits.
inline constexpr size_t kExactAnswerMaxNumberChars = size_t{1} << 22;
// Longest program / answer the readers take.
inline constexpr size_t kExactLpMaxBytes = size_t{1} << 30;

enum class ExactSign : uint8_t { kNonNeg, kNonPos, kFree };

inline constexpr char kBasisBasic = 'B';
inline constexpr char kBasisLower = 'L';
inline constexpr char kBasisUpper = 'U';
inline constexpr char kBasisFree = 'F';

struct ExactLpProgram {
  int32_t VarCount = 0;
  int32_t RowCount = 0;
  bool Maximise = true;
  std::vector<mpq_class> Cost;               // VarCount
  std::vector<ExactSign> Sign;               // VarCount
  std::vector<tarnel::Relation> Relation;    // RowCount
  std::vector<mpq_class> Rhs;                // RowCount
  std::vector<std::vector<mpq_class>> Rows;  // Rows[i][j]: coefficient of variable j in row i
  std::string ColumnBasis;                   // VarCount letters, or empty: no starting basis
  std::string RowBasis;                      // RowCount letters, or empty
};

enum class ExactLpStatus : uint8_t { kOptimal, kInfeasible, kUnbounded, kFailed };

struct ExactLpAnswer {
  ExactLpStatus Status = ExactLpStatus::kFailed;
  // After kOptimal only:
  mpq_class Objective;
  std::vector<mpq_class> Values;        // VarCount
  std::vector<mpq_class> ReducedCosts;  // VarCount
  std::vector<mpq_class> Duals;         // RowCount
  std::string ColumnBasis;              // VarCount letters
  std::string RowBasis;                 // RowCount letters
};

[[nodiscard]] std::string WriteExactLp(const ExactLpProgram& lp);

// The program in text, or nullopt with the reason in *error (when given).
[[nodiscard]] std::optional<ExactLpProgram> ReadExactLp(std::string_view text,
                                                        std::string* error = nullptr);

[[nodiscard]] std::string WriteExactLpAnswer(const ExactLpAnswer& answer);

// The answer to a program of var_count variables and row_count rows.
[[nodiscard]] std::optional<ExactLpAnswer> ReadExactLpAnswer(std::string_view text,
                                                             int32_t var_count, int32_t row_count,
                                                             std::string* error = nullptr);

// Whether letters form a basis of var_count variables and row_count rows:
// the right length, known letters (F for variables only) and exactly
// row_count basic ones.
[[nodiscard]] bool IsBasisText(std::string_view columns, std::string_view rows, int32_t var_count,
                               int32_t row_count);

}  // namespace tarnel
