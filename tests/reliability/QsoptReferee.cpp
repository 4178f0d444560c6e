/*
 * Has QSopt_ex solve a model in exact rationals inside a forked child, which answers the parent as
 * text through a pipe. The two public functions differ in the work they hand to RunInChild and in
 * how they parse what comes back: a class with an exact solution, or one word about the optimal
 * face. Both kinds of work call QSexactStart, BuildProblem and Run in that order, and the face
 * check then re-solves the same problem with other objectives. A step that fails in the child
 * returns without writing, which the parent reports as nullopt.
 */
#include "QsoptReferee.h"

#include <fcntl.h>
#include <gmp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>

extern "C" {
#include <qsopt_ex/QSopt_ex.h>
#include <qsopt_ex/exact.h>
}

#include "core/exact/ExactNumber.h"

namespace tarnel::testing {
namespace {

// write may accept fewer bytes than it is offered, so each round resumes at the first unsent byte.
void WriteText(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

std::string Text(const mpq_t q) {
  char* s = mpq_get_str(nullptr, 10, q);
  std::string out(s);
  void (*free_function)(void*, size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &free_function);
  // The string came from GMP's own allocator, so it goes back through GMP's current free function,
  // which also wants the size: "3/7" is released as 4 bytes with its terminator.
  free_function(s, out.size() + 1);
  return out;
}

// A row of QSopt_ex's problem: sum_j row[j] x_j (sense) rhs, zeros left out.
bool AddRow(mpq_QSprob p, const std::vector<mpq_class>& row, const mpq_class& rhs, char sense) {
  std::vector<int> index;
  std::vector<const mpq_class*> values;
  for (size_t j = 0; j < row.size(); ++j) {
    if (sgn(row[j]) == 0) continue;
    index.push_back(static_cast<int>(j));
    values.push_back(&row[j]);
  }
  // The spare element keeps the request above zero bytes for a row without nonzeros. malloc leaves
  // the numbers raw, so each needs mpq_init before mpq_set.
  mpq_t* raw = static_cast<mpq_t*>(std::malloc(sizeof(mpq_t) * (values.size() + 1)));
  for (size_t k = 0; k < values.size(); ++k) {
    mpq_init(raw[k]);
    mpq_set(raw[k], values[k]->get_mpq_t());
  }
  mpq_t b;
  mpq_init(b);
  mpq_set(b, rhs.get_mpq_t());
  int dummy = 0;
  // An all-zero row is still added, because 0 (sense) rhs can make the model infeasible; dummy
  // then stands in for the index pointer, which an empty vector may give as null.
  const int rval =
      mpq_QSadd_row(p, static_cast<int>(index.size()), index.empty() ? &dummy : index.data(), raw,
                    const_cast<const mpq_t*>(&b), sense, nullptr);
  mpq_clear(b);
  for (size_t k = 0; k < values.size(); ++k) mpq_clear(raw[k]);
  std::free(raw);
  return rval == 0;
}

// The solution array QSexact_solver fills.
struct Values {
  // Owns Count initialised rationals. The extra element is never initialised, so the destructor
  // clears Count of them and no more. Copying is deleted because two owners would free the same
  // array twice.
  explicit Values(int count) : Count(count) {
    Raw = static_cast<mpq_t*>(std::malloc(sizeof(mpq_t) * static_cast<size_t>(count + 1)));
    for (int k = 0; k < Count; ++k) mpq_init(Raw[k]);
  }
  ~Values() {
    for (int k = 0; k < Count; ++k) mpq_clear(Raw[k]);
    std::free(Raw);
  }
  Values(const Values&) = delete;
  Values& operator=(const Values&) = delete;
  int Count;
  mpq_t* Raw;
};

// The model as a QSopt_ex problem (in the child), or null.
mpq_QSprob BuildProblem(const ModelStore& model) {
  const int n = model.VarCount;
  const int m = model.ConsCount;
  mpq_QSprob p = mpq_QScreate_prob("referee", model.OptType == 1 ? QS_MIN : QS_MAX);
  if (!p) return nullptr;
  for (int j = 0; j < n; ++j) {
    const mpq_class c = ExactFromDouble(model.CostVec[j]);
    const mpq_class zero = 0;
    // Columns go in before the rows, whose indices refer to them. A free variable gets QSopt_ex's
    // minus infinity as its lower bound, the others 0; none has an upper bound.
    const bool free = model.VarSign[j] != kSignNonNeg;
    if (mpq_QSnew_col(p, c.get_mpq_t(), free ? mpq_ILL_MINDOUBLE : zero.get_mpq_t(),
                      mpq_ILL_MAXDOUBLE, nullptr) != 0) {
      return nullptr;
    }
  }
  std::vector<mpq_class> row(static_cast<size_t>(n));
  for (int i = 0; i < m; ++i) {
    // CoefMatrix is indexed by column first. Every entry of row is overwritten, zeros included, so
    // the one vector can serve all rows.
    for (int j = 0; j < n; ++j) row[j] = ExactFromDouble(model.CoefMatrix[j][i]);
    const std::string& rel = model.ConsType[i];
    const char sense = rel == kRelGreaterEqual ? 'G' : rel == kRelEqual ? 'E' : 'L';
    if (!AddRow(p, row, ExactFromDouble(model.RhsVec[i]), sense)) return nullptr;
  }
  return p;
}

// Solves p; true with the status when QSopt_ex finished.
bool Run(mpq_QSprob p, mpq_t* x, int& status) {
  // True says that the run finished, not that there is an optimum: unbounded and infeasible models
  // also come back true and differ in status alone.
  return QSexact_solver(p, x, nullptr, nullptr, PRIMAL_SIMPLEX, &status) == 0;
}

mpq_class Objective(mpq_QSprob p) {
  mpq_t raw;
  mpq_init(raw);
  mpq_class value;
  if (mpq_QSget_objval(p, &raw) == 0) value = mpq_class(raw);  // else never after a solve
  mpq_clear(raw);
  return value;
}

// In the child: solve and write "class objective x1 .. xn" (class 0 optimum,
// 1 unbounded, 2 infeasible), or nothing.
void SolveInChild(const ModelStore& model, int fd) {
  // Comes before any rational is made here, so that each one is allocated and freed by the same
  // GMP memory functions.
  QSexactStart();
  {
    const int n = model.VarCount;
    mpq_QSprob p = BuildProblem(model);
    if (!p) return;
    // ncols also counts the logical column of each row, and the solver fills those too: 2
    // variables and 3 rows need 5 values. The model's own variables are the first n.
    Values x(p->qslp->ncols);
    int status = 0;
    if (!Run(p, x.Raw, status)) return;
    std::string out;
    if (status == QS_LP_OPTIMAL) {
      out.push_back('0');
      out.push_back(' ');
      // An optimum of 7/2 at (1, 5/4) is sent as "0 7/2 1 5/4".
      out.append(Objective(p).get_str());
      for (int j = 0; j < n; ++j) {
        out.push_back(' ');
        out.append(Text(x.Raw[j]));
      }
    } else if (status == QS_LP_UNBOUNDED) {
      out.push_back('1');
    } else if (status == QS_LP_INFEASIBLE) {
      out.push_back('2');
    } else {
      return;
    }
    out.push_back('\n');
    WriteText(fd, out);
  }
}

// In the child: "none" without an optimum; else "many" as soon as some
// random direction u has max or min u.x over the optimal face away from
// u.x*, and "unique" when none of the directions does.
void FaceInChild(const ModelStore& model, int directions, uint64_t seed, int fd) {
  QSexactStart();
  {
    const int n = model.VarCount;
    mpq_QSprob p = BuildProblem(model);
    if (!p) return;
    Values x(p->qslp->ncols);
    int status = 0;
    if (!Run(p, x.Raw, status)) return;
    if (status != QS_LP_OPTIMAL) {
      WriteText(fd, "none\n");
      return;
    }
    std::vector<mpq_class> optimum(static_cast<size_t>(n));
    std::vector<mpq_class> cost(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
      optimum[j] = mpq_class(x.Raw[j]);
      cost[j] = ExactFromDouble(model.CostVec[j]);
    }
    // This row cuts the feasible set down to the optimal face. It has to be added before any
    // objective coefficient changes, since Objective(p) still reads z* from the first solve.
    if (!AddRow(p, cost, Objective(p), 'E')) return;
    Values y(p->qslp->ncols);  // the new row's logical makes one more
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> pick(-10, 10);
    // Say the face runs from (4,0) to (0,4) and x* = (4,0). The direction (3,-2) gives 12 at x*, a
    // maximum of 12 and a minimum of -8, hence "many". The direction (5,5) gives 20 all along the
    // face and shows nothing, which is why several are tried.
    for (int d = 0; d < directions; ++d) {
      mpq_class at_optimum = 0;
      for (int j = 0; j < n; ++j) {
        mpq_class u = pick(rng);
        at_optimum += u * optimum[j];
        if (mpq_QSchange_objcoef(p, j, u.get_mpq_t()) != 0) return;
      }
      // Both senses are needed, because x* may itself be the maximum or the minimum of u.x.
      for (const int sense : {QS_MAX, QS_MIN}) {
        if (mpq_QSchange_objsense(p, sense) != 0 || !Run(p, y.Raw, status)) return;
        // An unbounded u.x over the face: an optimal ray.
        if (status != QS_LP_OPTIMAL && status != QS_LP_UNBOUNDED) return;
        // The unbounded case is tested first, as it has no objective value to read. Both sides are
        // exact rationals, so they are compared without a tolerance.
        if (status == QS_LP_UNBOUNDED || Objective(p) != at_optimum) {
          WriteText(fd, "many\n");
          return;
        }
      }
    }
    WriteText(fd, "unique\n");
  }
}

// Runs work(fd) in a child process for at most seconds; what it wrote.
std::string RunInChild(const std::function<void(int)>& work, int seconds) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  // Text still in the stdio buffers would be copied into the child by fork and could come out
  // twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return {};
  }
  if (pid == 0) {
    close(pipe_fds[0]);
    // SIGALRM ends the child by default; its end of the pipe then closes and the parent stops
    // reading.
    alarm(static_cast<unsigned>(seconds));
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    work(pipe_fds[1]);
    _exit(0);  // no destructor of the parent's objects runs here
  }
  // While the parent kept its own write end open, read would never report end of file.
  close(pipe_fds[1]);
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_fds[0]);
  int status = 0;
  // Collects the child so that no zombie stays behind. It follows the reading, because a child
  // blocked on a full pipe could not exit.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return text;
}

}  // namespace

std::optional<QsoptAnswer> SolveWithQsoptDirectly(const ModelStore& model, int seconds) {
  const std::string text = RunInChild([&model](int fd) { SolveInChild(model, fd); }, seconds);
  if (text.empty()) return std::nullopt;
  std::istringstream in(text);
  int kind = -1;
  in >> kind;
  QsoptAnswer answer;
  if (kind == 1) {
    answer.Class = OutcomeClass::kUnbounded;
    return answer;
  }
  if (kind == 2) {
    answer.Class = OutcomeClass::kInfeasible;
    return answer;
  }
  if (kind != 0) return std::nullopt;
  std::string word;
  if (!(in >> word)) return std::nullopt;
  answer.Objective = mpq_class(word);
  answer.Values.resize(static_cast<size_t>(model.VarCount));
  // One number per variable is expected; a text that runs out sooner is dropped as a whole.
  for (mpq_class& v : answer.Values) {
    if (!(in >> word)) return std::nullopt;
    v = mpq_class(word);
    // Building from a string does not reduce the fraction, while GMP's arithmetic and comparisons
    // expect it in lowest terms.
    v.canonicalize();
  }
  answer.Objective.canonicalize();
  return answer;
}

std::optional<FaceAnswer> QsoptOptimalFace(const ModelStore& model, int directions, uint64_t seed,
                                           int seconds) {
  const std::string text =
      RunInChild([&](int fd) { FaceInChild(model, directions, seed, fd); }, seconds);
  // The newline is part of the match, so a word that was cut short gives nullopt.
  if (text == "none\n") return FaceAnswer::kNoOptimum;
  if (text == "many\n") return FaceAnswer::kMany;
  if (text == "unique\n") return FaceAnswer::kUnique;
  return std::nullopt;
}

}  // namespace tarnel::testing
