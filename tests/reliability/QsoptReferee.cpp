#include "QsoptReferee.h"

#include <fcntl.h>
#include <gmp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

extern "C" {
#include <qsopt_ex/QSopt_ex.h>
#include <qsopt_ex/exact.h>
}

#include "core/exact/ExactNumber.h"

namespace tarnel::testing {
namespace {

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
  free_function(s, out.size() + 1);
  return out;
}

// In the child: solve and write "class objective x1 .. xn" (class 0 optimum,
// 1 unbounded, 2 infeasible), or nothing.
void SolveInChild(const ModelStore& model, int fd) {
  QSexactStart();
  {
    const int n = model.VarCount;
    const int m = model.ConsCount;
    mpq_QSprob p = mpq_QScreate_prob("referee", IsMinimise(model) ? QS_MIN : QS_MAX);
    if (!p) return;
    for (int j = 0; j < n; ++j) {
      const mpq_class c = ExactFromDouble(model.CostVec[j]);
      const mpq_class zero = 0;
      const bool free = IsFree(model.VarSign[j]);
      if (mpq_QSnew_col(p, c.get_mpq_t(), free ? mpq_ILL_MINDOUBLE : zero.get_mpq_t(),
                        mpq_ILL_MAXDOUBLE, nullptr) != 0) {
        return;
      }
    }
    std::vector<int> index;
    std::vector<mpq_class> values;
    for (int i = 0; i < m; ++i) {
      index.clear();
      values.clear();
      for (int j = 0; j < n; ++j) {
        if (model.CoefMatrix[j][i] == 0.0) continue;
        index.push_back(j);
        values.push_back(ExactFromDouble(model.CoefMatrix[j][i]));
      }
      mpq_t* raw = static_cast<mpq_t*>(std::malloc(sizeof(mpq_t) * (values.size() + 1)));
      for (size_t k = 0; k < values.size(); ++k) {
        mpq_init(raw[k]);
        mpq_set(raw[k], values[k].get_mpq_t());
      }
      mpq_t rhs;
      mpq_init(rhs);
      mpq_set(rhs, ExactFromDouble(model.RhsVec[i]).get_mpq_t());
      const Relation rel = model.ConsType[i];
      const char sense = rel == Relation::kGreaterEqual ? 'G' : rel == Relation::kEqual ? 'E' : 'L';
      int dummy = 0;
      const int rval =
          mpq_QSadd_row(p, static_cast<int>(index.size()), index.empty() ? &dummy : index.data(),
                        raw, const_cast<const mpq_t*>(&rhs), sense, nullptr);
      mpq_clear(rhs);
      for (size_t k = 0; k < values.size(); ++k) mpq_clear(raw[k]);
      std::free(raw);
      if (rval != 0) return;
    }
    const int cols = p->qslp->ncols;
    mpq_t* x = static_cast<mpq_t*>(std::malloc(sizeof(mpq_t) * static_cast<size_t>(cols)));
    for (int k = 0; k < cols; ++k) mpq_init(x[k]);
    int status = 0;
    if (QSexact_solver(p, x, nullptr, nullptr, PRIMAL_SIMPLEX, &status) != 0) return;
    std::string out;
    if (status == QS_LP_OPTIMAL) {
      mpq_t objective;
      mpq_init(objective);
      if (mpq_QSget_objval(p, &objective) != 0) return;
      out.push_back('0');
      out.push_back(' ');
      out.append(Text(objective));
      for (int j = 0; j < n; ++j) {
        out.push_back(' ');
        out.append(Text(x[j]));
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

}  // namespace

std::optional<QsoptAnswer> SolveWithQsoptDirectly(const ModelStore& model, int seconds) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::nullopt;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    close(pipe_fds[0]);
    alarm(static_cast<unsigned>(seconds));
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    SolveInChild(model, pipe_fds[1]);
    _exit(0);  // no destructor of the parent's objects runs here
  }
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
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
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
  for (mpq_class& v : answer.Values) {
    if (!(in >> word)) return std::nullopt;
    v = mpq_class(word);
    v.canonicalize();
  }
  answer.Objective.canonicalize();
  return answer;
}

}  // namespace tarnel::testing
