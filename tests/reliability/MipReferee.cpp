/*
 * Judges the integer solve by running it on a copy of the model and comparing the outcome with an
 * independent answer. One judge gets that answer from glp_intopt in a forked child, which replies
 * through a pipe with a short text; the other walks the integer points of a small box and tests
 * each in rationals. Two seeded generators supply the models. The second appends bound rows that
 * the enumerating judge reads back as its box, so the two must keep the same layout.
 */
#include "MipReferee.h"

#include <glpk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "GlpkModel.h"
#include "core/exact/ExactNumber.h"
#include "core/integer/IntegerSolve.h"

namespace tarnel::testing {
namespace {

// Caps the search, since a model with an unbounded integer region might otherwise not end; a
// search that stops is reported as kStopped, not as wrong.
constexpr int64_t kRefereeNodeLimit = 20000;

struct Ours {
  ModelStore Store;
  IntegerResult Result;
};

// SolveInteger leaves its point and its result in the store, so it works on a copy and the
// caller's model stays as generated. The outcome is read from Store.Integer afterwards, not from
// the return value.
Ours SolveOurs(const ModelStore& model, NodeArithmetic arithmetic) {
  Ours ours{model, {}};
  SolverState state;
  IntegerOptions options;
  options.Arithmetic = arithmetic;
  options.NodeLimit = kRefereeNodeLimit;
  (void)SolveInteger(ours.Store, state, nullptr, options);
  ours.Result = ours.Store.Integer;
  return ours;
}

// GLPK's answer: 'O' optimum (with its objective), 'N' no integer point,
// 'I' relaxation infeasible, 'U' relaxation unbounded; nothing when it failed.
struct GlpkAnswer {
  char Class = '?';
  double Objective = 0.0;
};

// A reply counts only when the child exited with 0 and all 64 bytes arrived. A GLPK abort, a
// time-out or a status without a letter ends in nullopt, which the judge reports as skipped.
std::optional<GlpkAnswer> SolveWithGlpk(const ModelStore& model) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  std::fflush(stdout);  // the child must not write our buffered lines again
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(fds[0]);
    GlpkProblem lp = LoadIntoGlpk(model);
    for (int32_t j = 0; j < model.VarCount; ++j) {
      const VarKind kind = KindOf(model, j);
      if (kind == VarKind::kInteger) glp_set_col_kind(lp.get(), j + 1, GLP_IV);
      // GLP_BV also sets the column's bounds to 0 and 1, replacing those from LoadIntoGlpk.
      if (kind == VarKind::kBinary) glp_set_col_kind(lp.get(), j + 1, GLP_BV);
    }
    glp_smcp simplex;
    glp_init_smcp(&simplex);
    simplex.msg_lev = GLP_MSG_OFF;
    simplex.presolve = GLP_OFF;  // its preprocessor aborts on some tiny models
    simplex.tm_lim = 5000;
    char answer[64] = "?";
    if (glp_simplex(lp.get(), &simplex) == 0) {
      const int status = glp_get_status(lp.get());
      if (status == GLP_NOFEAS) {
        std::snprintf(answer, sizeof answer, "I 0");
      } else if (status == GLP_UNBND) {
        std::snprintf(answer, sizeof answer, "U 0");
      } else if (status == GLP_OPT) {
        // Without its presolver glp_intopt needs an optimal basis of the relaxation, hence the
        // simplex run first and the search only after GLP_OPT.
        glp_iocp mip;
        glp_init_iocp(&mip);
        mip.msg_lev = GLP_MSG_OFF;
        mip.presolve = GLP_OFF;
        mip.pp_tech = GLP_PP_NONE;
        mip.tol_int = 1e-9;
        mip.tol_obj = 1e-9;
        mip.tm_lim = 5000;  // an unbounded integer search would never end
        if (glp_intopt(lp.get(), &mip) == 0) {
          const int mip_status = glp_mip_status(lp.get());
          if (mip_status == GLP_OPT) {
            // 17 significant digits bring the double back unchanged when the parent parses it.
            std::snprintf(answer, sizeof answer, "O %.17g", glp_mip_obj_val(lp.get()));
          } else if (mip_status == GLP_NOFEAS) {
            std::snprintf(answer, sizeof answer, "N 0");
          }
        }
      }
    }
    // The whole zero-padded buffer is sent, whatever the length of the text, so the parent can
    // tell a complete reply by its size.
    const ssize_t written = write(fds[1], answer, sizeof answer);
    // _exit skips the exit handlers and stdio buffers that the child inherited from the parent.
    _exit(written == static_cast<ssize_t>(sizeof answer) ? 0 : 1);
  }
  // While the parent held its own write end open, read would never report the end of the pipe
  // after a child that died without writing.
  close(fds[1]);
  char buffer[64] = {};
  size_t got = 0;
  while (got < sizeof buffer) {
    const ssize_t n = read(fds[0], buffer + got, sizeof buffer - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != sizeof buffer) return std::nullopt;
  std::istringstream in(std::string(buffer, strnlen(buffer, sizeof buffer)));
  GlpkAnswer answer;
  in >> answer.Class >> answer.Objective;
  if (answer.Class == '?') return std::nullopt;
  return answer;
}

// The objective in the model's own sense (MinZ for a minimisation).
double OwnSense(const ModelStore& model, double max_form) {
  // A minimum of 12 is held as -12 in max form and comes back as 12, the way GLPK reports it.
  return IsMinimise(model) ? -max_form : max_form;
}

std::string StatusText(const IntegerResult& r) { return IntegerStatusName(r.Status); }

// Tests the rows only, without tolerance; the enumerated points are non-negative integers within
// their bounds by construction.
bool PointFeasibleExactly(const ModelStore& m, const std::vector<mpq_class>& x) {
  for (int32_t i = 0; i < m.ConsCount; ++i) {
    mpq_class sum = 0;
    for (int32_t j = 0; j < m.VarCount; ++j) {
      sum += ExactFromDouble(m.CoefMatrix[j][i]) * x[j];
    }
    const int c = cmp(sum, ExactFromDouble(m.RhsVec[i]));
    const Relation rel = m.ConsType[i];
    // c has the sign of row sum minus right side: a sum of 7 against 5 gives c > 0, which breaks
    // "<=" and "=" but not ">=".
    if (rel == Relation::kGreaterEqual ? c < 0 : rel == Relation::kEqual ? c != 0 : c > 0) {
      return false;
    }
  }
  return true;
}

// Negating a minimisation makes the larger value the better one in both directions, so the
// enumeration needs a single comparison.
mpq_class MaxFormObjective(const ModelStore& m, const std::vector<mpq_class>& x) {
  mpq_class sum = 0;
  for (int32_t j = 0; j < m.VarCount; ++j) sum += ExactFromDouble(m.CostVec[j]) * x[j];
  // The explicit mpq_class evaluates GMP's expression template, which gives both arms the same
  // type.
  return IsMinimise(m) ? mpq_class(-sum) : sum;
}

}  // namespace

// A seed reproduces its model only while the order of the pick calls stays: a draw added or moved
// changes what is drawn after it.
ModelStore RandomMipModel(uint64_t seed) {
  std::mt19937_64 rng(seed * 7919 + 17);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ModelStore s;
  s.VarCount = pick(2, 7);
  s.ConsCount = pick(1, 6);
  s.OptType = DirectionFromCode(pick(0, 1));
  AllocModel(s);
  s.VarKinds.assign(static_cast<size_t>(s.VarCount), VarKind::kContinuous);
  for (int32_t j = 0; j < s.VarCount; ++j) {
    s.CostVec[j] = pick(-9, 9);
    s.VarSign[j] = pick(0, 9) == 0 ? Sign::kFree : Sign::kNonNeg;
    const int kind = pick(0, 5);
    // Of the draws 0 to 5, three give an integer, two a binary and one a continuous variable.
    s.VarKinds[j] = kind <= 2   ? VarKind::kInteger
                    : kind <= 4 ? VarKind::kBinary
                                : VarKind::kContinuous;
    for (int32_t i = 0; i < s.ConsCount; ++i) {
      // Halves such as 7 / 2 = 3.5 are exact in binary, so the data bring no rounding into the
      // comparison.
      s.CoefMatrix[j][i] = pick(0, 3) == 0 ? 0.0 : pick(-6, 9) / (pick(0, 4) == 0 ? 2.0 : 1.0);
    }
  }
  // Ensures at least one integer variable, whatever the draws above gave.
  s.VarKinds[static_cast<size_t>(pick(0, s.VarCount - 1))] = VarKind::kInteger;
  for (int32_t i = 0; i < s.ConsCount; ++i) {
    const int rel = pick(0, 9);
    s.ConsType[i] = rel <= 6   ? Relation::kLessEqual
                    : rel <= 8 ? Relation::kGreaterEqual
                               : Relation::kEqual;
    s.RhsVec[i] = pick(-4, 30) + (pick(0, 2) == 0 ? 0.5 : 0.0);
  }
  return s;
}

// At most four variables with upper bounds of at most 3 leave no more than 4^4 = 256 points to
// enumerate.
ModelStore TinyBoundedMipModel(uint64_t seed) {
  std::mt19937_64 rng(seed * 104729 + 3);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ModelStore s;
  const int n = pick(1, 4);
  const int rows = pick(1, 3);
  s.VarCount = n;
  s.ConsCount = rows;
  s.OptType = DirectionFromCode(pick(0, 1));
  AllocModel(s);
  s.VarKinds.assign(static_cast<size_t>(n), VarKind::kInteger);
  std::vector<int> upper(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    s.CostVec[j] = pick(-5, 5);
    s.VarSign[j] = Sign::kNonNeg;
    if (pick(0, 2) == 0) s.VarKinds[j] = VarKind::kBinary;
    upper[j] = s.VarKinds[j] == VarKind::kBinary ? 1 : pick(1, 3);
    for (int32_t i = 0; i < rows; ++i)
      s.CoefMatrix[j][i] = pick(-4, 6) / (pick(0, 3) == 0 ? 2.0 : 1.0);
  }
  for (int32_t i = 0; i < rows; ++i) {
    const int rel = pick(0, 9);
    s.ConsType[i] = rel <= 6   ? Relation::kLessEqual
                    : rel <= 8 ? Relation::kGreaterEqual
                               : Relation::kEqual;
    s.RhsVec[i] = pick(-2, 12) + (pick(0, 3) == 0 ? 0.5 : 0.0);
  }
  // The bounds of the integer variables as rows, so the model is bounded.
  for (int32_t j = 0; j < n; ++j) {
    // A binary is bounded by its kind and gets no row; JudgeWithEnumeration skips binaries in the
    // same way when it reads the bounds.
    if (s.VarKinds[j] == VarKind::kBinary) continue;
    s.ConsCount++;
    s.ConsType.push_back(Relation::kLessEqual);
    s.RhsVec.push_back(upper[j]);
    // Each column gets an entry, one or zero, so that all of them grow together with ConsCount.
    for (int32_t k = 0; k < n; ++k) s.CoefMatrix[k].push_back(k == j ? 1.0 : 0.0);
  }
  s.Solution.assign(static_cast<size_t>(n), 0.0);
  s.ColWidth.assign(static_cast<size_t>(n), 0);
  return s;
}

// Our solve runs first, so a stopped search returns before a child process is spent on the model.
MipJudgement JudgeWithGlpk(const ModelStore& model, NodeArithmetic arithmetic) {
  const Ours ours = SolveOurs(model, arithmetic);
  const IntegerResult& r = ours.Result;
  MipJudgement judgement;
  if (r.Status == IntegerStatus::kStopped) {
    judgement.Result = MipVerdict::kStopped;
    return judgement;
  }
  const std::optional<GlpkAnswer> glpk = SolveWithGlpk(model);
  if (!glpk) {
    judgement.Result = MipVerdict::kSkipped;
    judgement.Detail = "GLPK gave no answer";
    return judgement;
  }
  bool agree = false;
  switch (glpk->Class) {
    case 'O': {
      const bool optimum =
          r.Status == IntegerStatus::kUniqueOptimum || r.Status == IntegerStatus::kManyOptima;
      const double ours_value = OwnSense(model, r.ObjValue);
      // The tolerance is relative above 1 and absolute below: an objective of 2000 allows 2e-6,
      // one of 0.5 allows 1e-9.
      agree = optimum && std::fabs(ours_value - glpk->Objective) <=
                             1e-9 * std::max(1.0, std::fabs(glpk->Objective));
      break;
    }
    case 'N':
      // GLPK's search runs only after an optimal relaxation, so our relaxation must have ended in
      // an optimum as well.
      agree =
          r.Status == IntegerStatus::kNoIntegerPoint && r.Relaxation == RelaxationState::kOptimum;
      break;
    case 'I':
      agree = r.Status == IntegerStatus::kRelaxationInfeasible;
      break;
    case 'U':
      // GLPK stops at the unbounded relaxation; ours decides what follows.
      agree = r.Relaxation == RelaxationState::kUnbounded &&
              (r.Status == IntegerStatus::kUnbounded || r.Status == IntegerStatus::kNoIntegerPoint);
      break;
    default:
      break;
  }
  // A judgement starts as kAgree, so only a disagreement has to write to it.
  if (!agree) {
    judgement.Result = MipVerdict::kWrong;
    std::ostringstream detail;
    detail << "GLPK " << glpk->Class << " " << glpk->Objective << ", ours " << StatusText(r) << " "
           << OwnSense(model, r.ObjValue);
    judgement.Detail = detail.str();
  }
  return judgement;
}

// Needs a model laid out as TinyBoundedMipModel leaves it, with the bound rows last; other models
// would give a wrong box.
MipJudgement JudgeWithEnumeration(const ModelStore& model, NodeArithmetic arithmetic) {
  const int32_t n = model.VarCount;
  // The bounds: binaries 0..1, integers 0..their bound row (rows after the
  // model's own, one per integer variable, in order).
  std::vector<int> upper(static_cast<size_t>(n), 1);
  // Read from the end: with two drawn rows and the kinds integer, binary, integer, row 3 bounds
  // variable 2, variable 1 is skipped and row 2 bounds variable 0.
  int32_t row = model.ConsCount - 1;
  for (int32_t j = n - 1; j >= 0; --j) {
    if (KindOf(model, j) == VarKind::kBinary) continue;
    upper[j] = static_cast<int>(model.RhsVec[row--]);
  }
  std::vector<mpq_class> x(static_cast<size_t>(n), mpq_class(0));
  bool any = false;
  mpq_class best;
  int64_t optimal_points = 0;
  for (;;) {
    if (PointFeasibleExactly(model, x)) {
      const mpq_class value = MaxFormObjective(model, x);
      // A better value restarts the count and an equal one raises it: values 5, 7, 7 end with best
      // 7 at two points, which calls for kManyOptima.
      if (!any || value > best) {
        any = true;
        best = value;
        optimal_points = 1;
      } else if (value == best) {
        ++optimal_points;
      }
    }
    // Counts like an odometer with x[0] fastest: bounds 1 and 2 give (0,0), (1,0), (0,1), (1,1),
    // (0,2), (1,2). After the last point every digit wraps, k reaches n and the loop ends.
    int32_t k = 0;
    while (k < n && x[k] == upper[k]) x[k++] = 0;
    if (k == n) break;
    x[k] += 1;
  }

  const Ours ours = SolveOurs(model, arithmetic);
  const IntegerResult& r = ours.Result;
  MipJudgement judgement;
  if (r.Status == IntegerStatus::kStopped) {
    judgement.Result = MipVerdict::kStopped;
    return judgement;
  }
  bool agree = false;
  if (!any) {
    // Enumeration sees only that no integer point exists, not whether the relaxation is empty too,
    // so both statuses agree with it.
    agree = r.Status == IntegerStatus::kNoIntegerPoint ||
            r.Status == IntegerStatus::kRelaxationInfeasible;
  } else {
    const IntegerStatus want =
        optimal_points == 1 ? IntegerStatus::kUniqueOptimum : IntegerStatus::kManyOptima;
    // The rational best is rounded once, to the nearest double, and then compared without
    // tolerance.
    agree = r.Status == want && r.ObjValue == NearestDouble(best);
    // Both points shown must be optimal integer points, and different.
    std::vector<mpq_class> point;
    for (double v : ours.Store.Solution) point.push_back(ExactFromDouble(v));
    agree = agree && PointFeasibleExactly(model, point) && MaxFormObjective(model, point) == best;
    // A claim of many optima needs a witness: a second point that differs from the first,
    // satisfies the rows and reaches the same value.
    if (agree && want == IntegerStatus::kManyOptima) {
      std::vector<mpq_class> second;
      for (double v : r.SecondPoint) second.push_back(ExactFromDouble(v));
      agree = second != point && PointFeasibleExactly(model, second) &&
              MaxFormObjective(model, second) == best;
    }
  }
  if (!agree) {
    judgement.Result = MipVerdict::kWrong;
    std::ostringstream detail;
    detail << "enumeration " << (any ? RationalText(best) : std::string("none")) << " at "
           << optimal_points << " point(s), ours " << StatusText(r) << " " << r.ObjValue;
    judgement.Detail = detail.str();
  }
  return judgement;
}

}  // namespace tarnel::testing
