/*
 * Solves a pure-integer model by adding fractional cuts to an exact tableau until its point is
 * whole or a stop applies. RunGomoryCuts first checks the model, builds and solves the relaxation,
 * then loops: record the point, pick a source row, append the cut, reoptimise with the dual
 * simplex. Beside the tableau it keeps the column names, the artificial flags and each column's
 * formula in the model's variables; these lists must grow by one entry with every cut, because
 * they are indexed by tableau column. The formulas let a cut on slacks be rewritten in the model's
 * variables, including slacks of earlier cuts.
 */
#include "core/cuts/GomoryCuts.h"

#include <cmath>
#include <utility>

#include "core/exact/ExactNumber.h"
#include "core/exact/ExactSolve.h"
#include "core/solver/DualSimplex.h"
#include "core/solver/StandardForm.h"
#include "core/steps/StepSolve.h"

namespace tarnel {
namespace {

// A column's value as an affine function of the model's variables:
// Coef.x + Constant.
struct Affine {
  // One entry per model variable. The slack of x1 + x2 <= 6 has Coef (-1, -1) and Constant 6.
  std::vector<mpq_class> Coef;
  mpq_class Constant;
};

mpz_class Floor(const mpq_class& v) {
  mpz_class q;
  // Rounds towards minus infinity, which keeps Fraction within 0 <= f < 1 for negative values too:
  // -5/4 has floor -2 and fraction 3/4. Truncating would give -1 and the negative fraction -1/4.
  mpz_fdiv_q(q.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
  return q;
}

mpq_class Fraction(const mpq_class& v) { return v - mpq_class(Floor(v)); }

// The finite test is needed because infinity equals its own floor.
bool WholeNumber(double v) { return std::isfinite(v) && std::floor(v) == v; }

std::string Named(char letter, int32_t number) {
  std::string name(1, letter);
  name.append(std::to_string(number));
  return name;
}

// Why the model cannot take cuts, or kIntegral when it can.
CutEnd Applicable(const ModelStore& store) {
  // The checks run in order over the whole model, so a continuous variable is reported before a
  // free one, and both before fractional data.
  for (int32_t j = 0; j < store.VarCount; ++j) {
    if (!IsIntegerKind(KindOf(store, j))) return CutEnd::kNotPureInteger;
  }
  for (int32_t j = 0; j < store.VarCount; ++j) {
    // A binary lies in 0..1 whatever its sign says.
    if (KindOf(store, j) != VarKind::kBinary && IsFree(store, j)) return CutEnd::kFreeVariable;
  }
  for (int32_t i = 0; i < store.ConsCount; ++i) {
    if (!WholeNumber(store.RhsVec[static_cast<size_t>(i)])) return CutEnd::kNotIntegerData;
    for (int32_t j = 0; j < store.VarCount; ++j) {
      if (!WholeNumber(store.CoefMatrix[static_cast<size_t>(j)][static_cast<size_t>(i)])) {
        return CutEnd::kNotIntegerData;
      }
    }
  }
  return CutEnd::kIntegral;
}

// The relaxation with the binaries' "<= 1" rows, every variable ">=0",
// rows with a negative right-hand side rewritten as a solve rewrites them.
ModelStore RelaxationOf(const ModelStore& store, std::vector<int32_t>& bound_row_var) {
  ModelStore lp = store;
  lp.VarKinds.clear();
  lp.Integer = {};
  for (int32_t j = 0; j < store.VarCount; ++j) {
    // Applicable lets a binary through whatever its sign, so its lower bound of 0 is set here.
    lp.VarSign[static_cast<size_t>(j)] = Sign::kNonNeg;
    // The kind is read from store, since lp's kinds have just been cleared.
    if (KindOf(store, j) != VarKind::kBinary) continue;
    // Entry k of bound_row_var belongs to row store.ConsCount + k. The row count, right-hand
    // sides, relations and every matrix column must grow together for the new row.
    bound_row_var.push_back(j);
    ++lp.ConsCount;
    lp.RhsVec.push_back(1.0);
    lp.ConsType.push_back(Relation::kLessEqual);
    for (int32_t k = 0; k < lp.VarCount; ++k) {
      lp.CoefMatrix[static_cast<size_t>(k)].push_back(k == j ? 1.0 : 0.0);
    }
  }
  lp.Solution.assign(static_cast<size_t>(lp.VarCount), 0.0);
  // AnalyseModel needs a solver state to work on; this one is dropped on return and only lp is
  // kept. The call comes after the bound rows are added, so it sees them as well.
  SolverState scratch;
  scratch.StdModel.ColCount = lp.VarCount;
  scratch.StdModel.RowCount = lp.ConsCount;
  AnalyseModel(lp, scratch);
  return lp;
}

// Each column of the standard form as a function of the model's variables.
std::vector<Affine> ColumnValues(const ModelStore& lp, const ColumnLayout& layout) {
  const auto n = static_cast<size_t>(lp.VarCount);
  std::vector<Affine> values(static_cast<size_t>(layout.ColCount));
  for (int32_t c = 0; c < layout.ColCount; ++c) {
    Affine& v = values[static_cast<size_t>(c)];
    v.Coef.assign(n, mpq_class(0));
    const int32_t owner = layout.Owner[static_cast<size_t>(c)];
    switch (layout.Kind[static_cast<size_t>(c)]) {
      case ColumnKind::kDecision:
        v.Coef[static_cast<size_t>(owner)] = 1;
        break;
      case ColumnKind::kSlack:
      // owner is a row of lp, not of store: it may be a binary's bound row, and lp's rows are the
      // ones the tableau was built from. For 5x1 + 9x2 <= 45 the slack gets Coef (-5, -9) and
      // Constant 45.
      case ColumnKind::kSurplus: {
        // slack: b - a.x; surplus: a.x - b.
        const mpq_class sign = layout.Kind[static_cast<size_t>(c)] == ColumnKind::kSlack ? -1 : 1;
        for (size_t j = 0; j < n; ++j) {
          v.Coef[j] = sign * ExactFromDouble(lp.CoefMatrix[j][static_cast<size_t>(owner)]);
        }
        v.Constant = -sign * ExactFromDouble(lp.RhsVec[static_cast<size_t>(owner)]);
        break;
      }
      case ColumnKind::kCopy:  // no free variables here
      case ColumnKind::kArtificial:
        break;  // 0 at every feasible point
    }
  }
  return values;
}

std::vector<std::string> NamesOf(const ColumnLayout& layout) {
  std::vector<std::string> names;
  int32_t slack = 0;
  for (int32_t c = 0; c < layout.ColCount; ++c) {
    switch (layout.Kind[static_cast<size_t>(c)]) {
      case ColumnKind::kDecision:
        names.push_back(Named('X', layout.Owner[static_cast<size_t>(c)] + 1));
        break;
      case ColumnKind::kCopy:  // never here: every variable is ">=0"
        names.push_back(Named('X', layout.Owner[static_cast<size_t>(c)] + 1) + "'");
        break;
      // Slacks and surpluses share one count in column order.
      case ColumnKind::kSlack:
      case ColumnKind::kSurplus:
        names.push_back(Named('S', ++slack));
        break;
      // Counted back from the end, so the artificial columns must be the last ones: with 7
      // columns, column 6 is A1 and column 5 is A2.
      case ColumnKind::kArtificial:
        // The first row that gets an artificial column gets the last column.
        names.push_back(Named('A', layout.ColCount - c));
        break;
    }
  }
  return names;
}

bool TooLong(const mpq_class& v) {
  // The size in base 2 is the exact bit length without the sign, so 60 bits still pass and 61 do
  // not.
  return mpz_sizeinbase(v.get_num_mpz_t(), 2) > static_cast<size_t>(kMaxFractionBits) ||
         mpz_sizeinbase(v.get_den_mpz_t(), 2) > static_cast<size_t>(kMaxFractionBits);
}

bool AnyTooLong(const RationalTableau& t) {
  for (const mpq_class& v : t.Rhs) {
    if (TooLong(v)) return true;
  }
  for (const std::vector<mpq_class>& column : t.Coef) {
    for (const mpq_class& v : column) {
      if (TooLong(v)) return true;
    }
  }
  return false;
}

// The row with the largest fractional part of its value, lowest on ties;
// -1 when every value is a whole number.
int32_t SourceRow(const RationalTableau& t) {
  int32_t best = -1;
  mpq_class best_fraction;
  for (int32_t i = 0; i < t.RowCount; ++i) {
    const mpq_class f = Fraction(t.Rhs[static_cast<size_t>(i)]);
    if (sgn(f) == 0) continue;
    // The strict comparison keeps the lowest row on ties: values 9/4, 15/4 and 7/4 have fractions
    // 1/4, 3/4 and 3/4, and row 1 wins.
    if (best < 0 || f > best_fraction) {
      best = i;
      best_fraction = f;
    }
  }
  return best;
}

// "g.x >= h" scaled to whole numbers without a common factor and written
// as "-g.x <= -h".
void WholeLessEqual(const Affine& lhs, const mpq_class& rhs, GomoryCut& cut) {
  // scale becomes the least common multiple of all denominators. For (3/2, 9/4) >= 15/4 it is 4,
  // giving (-6, -9) <= -15, and the common divisor 3 leaves (-2, -3) <= -5.
  mpz_class scale = rhs.get_den();
  for (const mpq_class& g : lhs.Coef)
    mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), g.get_den_mpz_t());
  std::vector<mpz_class> whole;
  // 0 is the neutral start for a gcd: gcd(0, v) is |v|.
  mpz_class divisor = 0;
  for (const mpq_class& g : lhs.Coef) {
    const mpq_class scaled = g * scale;
    whole.push_back(-scaled.get_num());
    mpz_gcd(divisor.get_mpz_t(), divisor.get_mpz_t(), whole.back().get_mpz_t());
  }
  const mpq_class scaled_rhs = rhs * scale;
  mpz_class whole_rhs = -scaled_rhs.get_num();
  // The right-hand side joins the gcd so that the division below is exact; 2x1 + 4x2 <= 5
  // therefore stays as it is. A divisor of 0, when everything is 0, skips the division.
  mpz_gcd(divisor.get_mpz_t(), divisor.get_mpz_t(), whole_rhs.get_mpz_t());
  if (divisor > 1) {
    for (mpz_class& g : whole) g /= divisor;
    whole_rhs /= divisor;
  }
  cut.Original = std::move(whole);
  cut.OriginalRhs = whole_rhs;
}

}  // namespace

void PointOfTableau(const CutRun& run, const RationalTableau& t, std::vector<mpq_class>& point,
                    mpq_class& value) {
  point.assign(static_cast<size_t>(run.VarCount), mpq_class(0));
  value = 0;
  for (int32_t i = 0; i < t.RowCount; ++i) {
    const int32_t c = t.BasisCol[static_cast<size_t>(i)];
    // Columns below VarCount are the model's variables; those not basic keep the 0 set above.
    // Other basic columns count only towards the value.
    if (c < run.VarCount) point[static_cast<size_t>(c)] = t.Rhs[static_cast<size_t>(i)];
    value += t.Cost[static_cast<size_t>(c)] * t.Rhs[static_cast<size_t>(i)];
  }
  // The tableau's costs are those of a maximisation, so a minimisation's value has its sign turned
  // back.
  if (run.IsMin) value = -value;
}

CutRun RunGomoryCuts(const ModelStore& store) {
  CutRun run;
  run.VarCount = store.VarCount;
  run.ModelRows = store.ConsCount;
  run.IsMin = IsMinimise(store);
  // Here kIntegral only means that cuts apply; every later return sets End again.
  run.End = Applicable(store);
  if (run.End != CutEnd::kIntegral) return run;
  // Must come before ColumnValues, which turns doubles into rationals, and those have no infinity
  // or NaN.
  if (!AllFinite(store)) {
    run.End = CutEnd::kNotSolved;
    return run;
  }
  const ModelStore lp = RelaxationOf(store, run.BoundRowVar);
  if (!FitsStepView(TableauSizeOf(lp))) {
    run.End = CutEnd::kTooLarge;
    return run;
  }
  const ColumnLayout layout = ColumnLayoutOf(lp);
  run.ColumnNames = NamesOf(layout);
  std::vector<Affine> values = ColumnValues(lp, layout);

  ExactOptions options;
  options.SolveSinglePoint = true;
  ExactResult relaxation = ExactSolve(lp, options);
  if (relaxation.Status != ExactStatus::kFinished) {
    run.End = CutEnd::kNotSolved;
    return run;
  }
  if (relaxation.SolveState == kInfeasible) {
    run.End = CutEnd::kRelaxationInfeasible;
    return run;
  }
  if (relaxation.SolveState == kUnbounded) {
    run.End = CutEnd::kRelaxationUnbounded;
    return run;
  }
  if (relaxation.SolveState != kUniqueOptimum && relaxation.SolveState != kManyOptima) {
    run.End = CutEnd::kNotSolved;
    return run;
  }
  RationalTableau t = std::move(relaxation.Tableau);
  // The cut loop indexes blocked by tableau column, so it must stay as long as the tableau is
  // wide.
  std::vector<uint8_t> blocked = ArtificialColumns(t.ColCount, layout.ArtCount);
  run.Artificial = blocked;
  run.Relaxation = t;
  // Cut slacks continue the S numbers, so the existing ones are counted first.
  int32_t slack_names = 0;
  for (const std::string& name : run.ColumnNames) slack_names += name[0] == 'S' ? 1 : 0;

  for (;;) {
    // Recorded before any stop is tested, so a run that ends at a limit still holds the last point
    // reached.
    PointOfTableau(run, t, run.Point, run.Value);
    run.HasPoint = true;
    if (AnyTooLong(t)) {
      run.End = CutEnd::kFractionsTooLong;
      return run;
    }
    const int32_t r = SourceRow(t);
    if (r < 0) {
      run.End = CutEnd::kIntegral;
      return run;
    }
    // Tested after integrality: a point made whole by the last permitted cut still counts as the
    // optimum.
    if (static_cast<int32_t>(run.Cuts.size()) >= kMaxCuts) {
      run.End = CutEnd::kCutLimit;
      return run;
    }
    if (!FitsStepView({.Columns = t.ColCount + 1, .Rows = t.RowCount + 1})) {
      run.End = CutEnd::kTooLarge;
      return run;
    }
    GomoryCut cut;
    cut.SourceRow = r;
    cut.SourceColumn = t.BasisCol[static_cast<size_t>(r)];
    cut.Coef.assign(static_cast<size_t>(t.ColCount), mpq_class(0));
    cut.Rhs = Fraction(t.Rhs[static_cast<size_t>(r)]);
    std::vector<mpq_class> row(static_cast<size_t>(t.ColCount), mpq_class(0));
    Affine lhs;
    lhs.Coef.assign(static_cast<size_t>(store.VarCount), mpq_class(0));
    for (int32_t j = 0; j < t.ColCount; ++j) {
      const auto at = static_cast<size_t>(j);
      // Basic columns can be skipped because their entry in row r is 0 or 1, with no fractional
      // part.
      if (t.IsBasic[at] || blocked[at]) continue;
      // For the row X2 - (5/4)S1 + (1/4)S2 = 15/4 the fractions are 3/4 and 1/4, so the cut is
      // (3/4)S1 + (1/4)S2 >= 3/4.
      const mpq_class f = Fraction(t.Coef[at][static_cast<size_t>(r)]);
      if (sgn(f) == 0) continue;
      cut.Coef[at] = f;
      row[at] = -f;
      for (size_t k = 0; k < lhs.Coef.size(); ++k) lhs.Coef[k] += f * values[at].Coef[k];
      lhs.Constant += f * values[at].Constant;
    }
    // sum f_j x_j >= f_0 becomes lhs.Coef.x >= f_0 - lhs.Constant.
    const mpq_class original_rhs = cut.Rhs - lhs.Constant;
    // With S1 = 6 - x1 - x2 and S2 = 45 - 5x1 - 9x2, that cut has lhs.Coef (-2, -3) and Constant
    // 63/4, so original_rhs is 3/4 - 63/4 = -15 and the result is 2x1 + 3x2 <= 15. Only
    // cut.Original is scaled; the slack's formula below stays unscaled, as the tableau row is.
    WholeLessEqual(lhs, original_rhs, cut);
    // The cut's slack: sum f_j x_j - f_0 = lhs.Coef.x - original_rhs.
    values.push_back({.Coef = lhs.Coef, .Constant = -original_rhs});
    run.ColumnNames.push_back(Named('S', ++slack_names));
    run.Artificial.push_back(0);

    (void)AppendRow(t, blocked, row, mpq_class(-cut.Rhs));
    // Valid only after AppendRow, which puts the new slack in the last column. Its row has
    // right-hand side -f_0 < 0, so the tableau is infeasible until the dual simplex has pivoted.
    cut.SlackColumn = t.ColCount - 1;
    cut.Tableaux.push_back(t);
    const DualOutcome out =
        DualSimplex(t, blocked, rules::kProgram, [&cut](const DualPivotEvent<mpq_class>& event) {
          // The first pivot starts from the tableau stored just above, so only later events add
          // theirs; the final tableau is added after the solve. Two pivots thus give three
          // tableaux.
          if (!cut.Pivots.empty()) cut.Tableaux.push_back(event.Before);
          cut.Pivots.push_back({.Row = event.Row,
                                .Column = event.Column,
                                .Ratio = event.Ratio,
                                .Bland = event.Bland});
        });
    if (!cut.Pivots.empty()) cut.Tableaux.push_back(t);
    // Stored before the outcome is tested, so the cut that proves infeasibility is also in the
    // run.
    run.Cuts.push_back(std::move(cut));
    // Cuts keep every integer point, so infeasible rows mean the model has none. run.Point still
    // holds the point from before this cut.
    if (out.End == DualEnd::kInfeasible) {
      run.End = CutEnd::kNoIntegerPoint;
      return run;
    }
    if (out.End == DualEnd::kPivotCap) {
      run.End = CutEnd::kNotSolved;
      return run;
    }
  }
}

}  // namespace tarnel
