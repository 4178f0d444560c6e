/*
 * Hands a linear program to a separate solver process and turns its answer into the result the
 * exact rules would give. ExactSolveWithHelper drives the path: it finds the program, has
 * HelperProgram convert the model to rationals, runs the process under a time limit and a stop
 * token, parses the output and passes it to HelperResult. HelperResult checks an optimum against
 * the model before translating it into standard-form columns. LayoutOf rebuilds that standard form
 * from a copy of the store, so a starting basis going out and a final basis coming back use the
 * same column numbers.
 */
#include "core/exact/ExactHelper.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "core/exact/ExactNumber.h"
#include "core/solver/StandardForm.h"

extern char** environ;

#ifndef TARNEL_EXACT_HELPER_INSTALLED
// The last place FindExactHelper tries; a build can define the macro to point elsewhere.
#define TARNEL_EXACT_HELPER_INSTALLED "/usr/local/libexec/tarnel/tarnel-exact"
#endif

namespace tarnel {
namespace {

using Clock = std::chrono::steady_clock;

// How often the wait looks at the clock and the cancel request.
constexpr int kPollMilliseconds = 20;

// Owns one descriptor, with -1 for none. It cannot be copied, so two objects do not close the same
// number, and the early returns of RunHelperProgram need no cleanup of their own.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  int* Out() { return &fd_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    // Without the reset, the destructor would close the number a second time, when it may already
    // belong to another open file.
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Directories can carry the execute bit too, hence the test for a regular file. stat follows
// symbolic links, so a link to an executable passes.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && path[0] == '/' && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

std::string RunningProgramDirectory() {
  char buffer[PATH_MAX];
  const ssize_t size = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (size <= 0) return {};
  // readlink writes no terminating zero, so the length has to come from its return value.
  std::string path(buffer, static_cast<size_t>(size));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash);
}

void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so the wait ends soon; it is repeated when a signal interrupts it,
  // as giving up there would leave a zombie.
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Which standard-form column stands for what (the layout BuildStandardForm
// makes), and the standard form itself as it is built at the start.
struct Layout {
  // Indexed by variable (CopyCol) or by row (SlackCol, ArtCol); a negative entry means there is no
  // such column.
  ColumnLayout Columns;
  SolverState Start;
};

bool IsGreaterEqual(Relation rel) { return rel == Relation::kGreaterEqual; }
bool IsEqual(Relation rel) { return rel == Relation::kEqual; }

Layout LayoutOf(const ModelStore& store) {
  Layout layout;
  ModelStore scratch = store;  // the rows are rewritten already; AnalyseModel changes nothing
  SolverState& s = layout.Start;
  // Starts as the number of variables; once the form is built it counts the slack, copy and
  // artificial columns too, which is how StartingBasis and HelperResult read it.
  s.StdModel.ColCount = store.VarCount;
  s.StdModel.RowCount = store.ConsCount;
  s.IsMin = IsMinimise(store);
  AnalyseModel(scratch, s);
  layout.Columns = LayoutFromAnalysis(scratch, s);
  BuildStandardForm(scratch, s);
  return layout;
}

// A negative col gives false, so callers can pass layout entries without first testing whether the
// column exists.
bool Basic(const std::vector<uint8_t>& is_basic, int32_t col) {
  return col >= 0 && col < static_cast<int32_t>(is_basic.size()) && is_basic[col] != 0;
}

// The floating-point basis as the helper's letters; false when it is none.
bool StartingBasis(const ModelStore& store, const Layout& layout, const SolverState& state,
                   std::string& columns, std::string& rows) {
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  // With another column count the state belongs to a different standard form, and its column
  // numbers would be read as the wrong variables or rows.
  if (state.StdModel.ColCount != layout.Start.StdModel.ColCount ||
      state.IsBasic.size() < static_cast<size_t>(state.StdModel.ColCount)) {
    return false;
  }
  columns.assign(static_cast<size_t>(n), kBasisLower);
  rows.assign(static_cast<size_t>(m), kBasisLower);
  for (int32_t j = 0; j < n; ++j) {
    // A free variable may be split into two standard-form columns but is one column for the
    // helper, so it is basic when either part is.
    if (Basic(state.IsBasic, j) || Basic(state.IsBasic, layout.Columns.CopyCol[j])) {
      columns[j] = kBasisBasic;
    } else if (IsFree(store, j)) {
      columns[j] = kBasisFree;
    }
  }
  for (int32_t i = 0; i < m; ++i) {
    if (Basic(state.IsBasic, layout.Columns.SlackCol[i]) ||
        Basic(state.IsBasic, layout.Columns.ArtCol[i])) {
      rows[i] = kBasisBasic;
    } else if (IsGreaterEqual(store.ConsType[i])) {
      rows[i] = kBasisUpper;  // the logical of a ">=" row is <= 0
    }
  }
  return IsBasisText(columns, rows, n, m);
}

// Empty when x satisfies every row and sign of the model exactly and c.x is
// the objective; else what fails.
bool OptimumHolds(const ModelStore& store, const ExactLpAnswer& answer) {
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  mpq_class objective = 0;
  for (int32_t j = 0; j < n; ++j) {
    if (!IsFree(store, j) && sgn(answer.Values[j]) < 0) return false;
    // The coefficients go through the same ExactFromDouble as in HelperProgram, so both sides mean
    // the same number (0.1 is 1/10 in each) and the comparisons need no tolerance.
    if (store.CostVec[j] != 0.0) objective += ExactFromDouble(store.CostVec[j]) * answer.Values[j];
  }
  if (objective != answer.Objective) return false;
  mpq_class lhs;
  for (int32_t i = 0; i < m; ++i) {
    lhs = 0;
    for (int32_t j = 0; j < n; ++j) {
      const double a = store.CoefMatrix[j][i];
      if (a != 0.0 && sgn(answer.Values[j]) != 0) lhs += ExactFromDouble(a) * answer.Values[j];
    }
    const mpq_class rhs = ExactFromDouble(store.RhsVec[i]);
    const Relation rel = store.ConsType[i];
    const bool holds = IsGreaterEqual(rel) ? lhs >= rhs : IsEqual(rel) ? lhs == rhs : lhs <= rhs;
    if (!holds) return false;
  }
  return true;
}

}  // namespace

std::string FindExactHelper(const ExactHelperOptions& options) {
  // A given path is final: if it is not an executable file the result is empty, and the other
  // places are not tried.
  if (!options.Path.empty()) return IsExecutableFile(options.Path) ? options.Path : std::string();
  const std::string dir = RunningProgramDirectory();
  if (!dir.empty()) {
    for (const char* relative : {"/tarnel-exact", "/../libexec/tarnel/tarnel-exact"}) {
      const std::string path = dir + relative;
      if (IsExecutableFile(path)) return path;
    }
  }
  const std::string installed = TARNEL_EXACT_HELPER_INSTALLED;
  return IsExecutableFile(installed) ? installed : std::string();
}

HelperRun RunHelperProgram(const std::string& path, const std::string& input,
                           std::chrono::milliseconds limit, StopToken stop) {
  HelperRun run;
  // Set up front, so that the early returns below report a failure without setting it again.
  run.Status = HelperStatus::kFailed;
  if (!IsExecutableFile(path)) {
    run.Status = HelperStatus::kMissing;
    return run;
  }
  // stdin through a socket, so that writing to a helper that died gives an
  // error instead of SIGPIPE; stdout through a pipe; both close on exec in
  // this process.
  int in_pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in_pair) != 0) return run;
  Fd to_child(in_pair[0]);
  Fd child_in(in_pair[1]);
  int out_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return run;
  Fd from_child(out_pipe[0]);
  Fd child_out(out_pipe[1]);
  Fd null_fd(open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (null_fd.Get() < 0) return run;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_init(&actions) != 0) return run;
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  // The copies dup2 makes do not close on exec, so 0, 1 and 2 stay open in the helper while the
  // originals go.
  posix_spawn_file_actions_adddup2(&actions, child_in.Get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, child_out.Get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, null_fd.Get(), STDERR_FILENO);
  // File actions run in the order they were added: this must follow the dup2 calls, or it would
  // close their sources. It also keeps out descriptors opened elsewhere in the process without
  // close-on-exec.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  // Blocked and ignored signals are inherited through exec. Clearing both means, for example, that
  // an alarm in the helper still arrives if this process blocks SIGALRM.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // The helper's own limit backs ours up, should this process die first.
  const bool limited = limit < kNoHelperTimeLimit;
  // The 5 extra seconds let the limit here strike first: 10000 ms gives 15 s, 1500 ms gives 1 + 5
  // = 6 s. No limit gives the backstop itself.
  const auto seconds =
      limited ? std::min(std::chrono::duration_cast<std::chrono::seconds>(limit).count() + 5,
                         kHelperBackstop.count())
              : kHelperBackstop.count();
  std::string seconds_text = std::to_string(seconds);
  std::string program = path;
  std::string flag = "--seconds";
  char* argv[] = {program.data(), flag.data(), seconds_text.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // While this process held the write end of the pipe, read would not report end of file after the
  // helper finished, and the loop below would not end.
  child_in.Close();
  child_out.Close();
  null_fd.Close();
  if (spawned != 0) return run;

  // Non-blocking, so that the inner read loop returns with EAGAIN once the pipe is empty instead
  // of holding up the cancel and deadline checks.
  fcntl(to_child.Get(), F_SETFL, O_NONBLOCK);
  fcntl(from_child.Get(), F_SETFL, O_NONBLOCK);
  // Adding kNoHelperTimeLimit to the current time would overflow the clock's type, so no limit
  // gets the largest time point instead.
  const Clock::time_point deadline = limited ? Clock::now() + limit : Clock::time_point::max();
  size_t written = 0;
  // The loop closes the socket after sending the last byte; with nothing to send, the helper would
  // wait for an end of input that does not come.
  if (input.empty()) to_child.Close();
  bool output_done = false;
  char buffer[1 << 16];
  // Writing and reading share one loop. Sending all the input first could deadlock: the helper
  // blocks on a full stdout pipe while this side blocks on a full socket.
  while (!output_done) {
    // Tested before the deadline, so a cancel wins when both apply. Output may hold a partial text
    // after either return; the status decides whether it counts.
    if (stop.StopRequested()) {
      KillAndReap(pid);
      run.Status = HelperStatus::kCancelled;
      return run;
    }
    if (Clock::now() >= deadline) {
      KillAndReap(pid);
      run.Status = HelperStatus::kTimedOut;
      return run;
    }
    pollfd fds[2] = {{from_child.Get(), POLLIN, 0}, {to_child.Get(), POLLOUT, 0}};
    const nfds_t count = to_child.Get() >= 0 ? 2 : 1;
    const int ready = poll(fds, count, kPollMilliseconds);
    if (ready < 0 && errno != EINTR) {
      KillAndReap(pid);
      return run;
    }
    // Any event counts, not just POLLOUT: after a hang-up or error, send reports the failure and
    // the socket gets closed.
    if (count == 2 && fds[1].revents != 0) {
      const ssize_t put = send(to_child.Get(), input.data() + written, input.size() - written,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
      if (put > 0) {
        // send may take part of the data; written marks where the next round goes on.
        written += static_cast<size_t>(put);
        if (written == input.size()) to_child.Close();  // end of the program
      } else if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        to_child.Close();  // the helper stopped reading; its exit status tells the rest
      }
    }
    // A hang-up without data must lead to read as well, since its return of 0 is what ends the
    // outer loop.
    if (fds[0].revents != 0) {
      for (;;) {
        const ssize_t got = read(from_child.Get(), buffer, sizeof buffer);
        if (got > 0) {
          run.Output.append(buffer, static_cast<size_t>(got));
          // Tested after each append, so the text can pass the limit by at most one buffer (65536
          // bytes) before the helper is killed. The status stays kFailed.
          if (run.Output.size() > kExactLpMaxBytes) {
            KillAndReap(pid);
            run.Output.clear();
            return run;
          }
          continue;
        }
        if (got == 0) output_done = true;
        break;  // EAGAIN, EINTR or an error: back to poll
      }
    }
  }
  // The helper may have closed its stdout without reading all its input; closing here gives it the
  // end of input if it still reads.
  to_child.Close();
  // The helper closed its stdout: it is ending. Wait for it, within the limit.
  int status = 0;
  for (;;) {
    // WNOHANG keeps the cancel and the deadline in force for a helper that has closed its stdout
    // but does not exit.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return run;
    const bool cancel = stop.StopRequested();
    if (cancel || Clock::now() >= deadline) {
      KillAndReap(pid);
      run.Status = cancel ? HelperStatus::kCancelled : HelperStatus::kTimedOut;
      return run;
    }
    // 1000 * 20 / 4 = 5000 microseconds, so an exit is noticed within about 5 ms.
    usleep(1000 * kPollMilliseconds / 4);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    run.Status = HelperStatus::kAnswered;
  } else {
    // After a crash or a non-zero exit the text may be cut short, so it is dropped.
    run.Output.clear();
  }
  return run;
}

ExactLpProgram HelperProgram(const ModelStore& store, const SolverState* float_state) {
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  ExactLpProgram lp;
  lp.VarCount = n;
  lp.RowCount = m;
  // The program keeps the model's own sense, and free variables stay single columns; HelperResult
  // undoes both differences from the standard form.
  lp.Maximise = !IsMinimise(store);
  lp.Cost.resize(static_cast<size_t>(n));
  lp.Sign.resize(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    lp.Cost[j] = ExactFromDouble(store.CostVec[j]);
    lp.Sign[j] = IsFree(store, j) ? ExactSign::kFree : ExactSign::kNonNeg;
  }
  lp.Relation.resize(static_cast<size_t>(m));
  lp.Rhs.resize(static_cast<size_t>(m));
  lp.Rows.assign(static_cast<size_t>(m), std::vector<mpq_class>(static_cast<size_t>(n)));
  for (int32_t i = 0; i < m; ++i) {
    lp.Relation[i] = store.ConsType[i];
    lp.Rhs[i] = ExactFromDouble(store.RhsVec[i]);
    for (int32_t j = 0; j < n; ++j) {
      const double a = store.CoefMatrix[j][i];
      // The store keeps the matrix by column, the program by row. Entries skipped here are already
      // 0 from the assign above.
      if (a != 0.0) lp.Rows[i][j] = ExactFromDouble(a);
    }
  }
  if (float_state) {
    const Layout layout = LayoutOf(store);
    if (!StartingBasis(store, layout, *float_state, lp.ColumnBasis, lp.RowBasis)) {
      // StartingBasis may have filled both texts before it returned false, so a rejected basis is
      // removed whole.
      lp.ColumnBasis.clear();
      lp.RowBasis.clear();
    }
  }
  return lp;
}

bool HelperResult(const ModelStore& store, const ExactLpAnswer& answer, ExactResult& result) {
  if (answer.Status == ExactLpStatus::kFailed) return false;
  const int32_t n = store.VarCount;
  const int32_t m = store.ConsCount;
  // The sizes are tested before OptimumHolds, which indexes Values without a check of its own.
  if (answer.Status == ExactLpStatus::kOptimal &&
      (static_cast<int32_t>(answer.Values.size()) != n ||
       static_cast<int32_t>(answer.ReducedCosts.size()) != n ||
       static_cast<int32_t>(answer.Duals.size()) != m || !OptimumHolds(store, answer))) {
    return false;
  }
  Layout layout = LayoutOf(store);
  result = ExactResult();
  result.Status = ExactStatus::kFinished;
  // Only Start is moved out; layout.Columns stays valid for the translation below.
  result.Start = std::move(layout.Start);
  const SolverState& start = result.Start;
  const int32_t cols = start.StdModel.ColCount;
  RationalTableau& t = result.Tableau;
  t.ColCount = cols;
  t.RowCount = m;
  // Columns that get no value below, such as the artificial ones, keep 0.
  result.Sigma.assign(static_cast<size_t>(cols), mpq_class(0));

  if (answer.Status != ExactLpStatus::kOptimal) {
    // No basis of the rules' to show: the start's stays.
    result.SolveState = answer.Status == ExactLpStatus::kInfeasible ? kInfeasible : kUnbounded;
    result.ObjValue = 0;
    t.IsBasic = start.IsBasic;
    t.BasisCol = start.BasisCol;
    t.BasisCost.assign(static_cast<size_t>(m), mpq_class(0));
    for (int32_t k = 0; k < m; ++k) t.BasisCost[k] = ExactFromDouble(start.BasisCost[k]);
    return true;
  }

  // The helper solved the model as stated; the rules work on its
  // maximisation form.
  const int sense = IsMinimise(store) ? -1 : 1;
  // Minimising c.x is maximising -c.x: a minimum of 12 becomes -12. Reduced costs and duals change
  // sign with it, the values of the variables do not.
  result.ObjValue = sense * answer.Objective;
  result.Solution = answer.Values;
  for (int32_t j = 0; j < n; ++j) {
    result.Sigma[j] = sense * answer.ReducedCosts[j];
    // The copy column is column j times -1, cost included, so its reduced cost is the negative
    // too.
    if (layout.Columns.CopyCol[j] >= 0) result.Sigma[layout.Columns.CopyCol[j]] = -result.Sigma[j];
  }
  for (int32_t i = 0; i < m; ++i) {
    const int32_t slack = layout.Columns.SlackCol[i];
    if (slack < 0) continue;
    // A slack column is +e_i, a surplus column -e_i, with cost 0.
    const mpq_class dual = sense * answer.Duals[i];
    // With cost 0 the reduced cost is minus the dual times the unit entry: a dual of 2 gives -2
    // for a slack and +2 for a surplus. The explicit mpq_class gives both branches one type.
    result.Sigma[slack] = IsGreaterEqual(store.ConsType[i]) ? dual : mpq_class(-dual);
  }
  t.IsBasic.assign(static_cast<size_t>(cols), 0);
  t.BasisCol.clear();
  for (int32_t j = 0; j < n; ++j) {
    if (answer.ColumnBasis[j] != kBasisBasic) continue;
    // Standard-form columns hold non-negative values, so a free variable at -3 is basic through
    // its copy column at 3.
    const bool negative_part = layout.Columns.CopyCol[j] >= 0 && sgn(answer.Values[j]) < 0;
    t.BasisCol.push_back(negative_part ? layout.Columns.CopyCol[j] : j);
  }
  for (int32_t i = 0; i < m; ++i) {
    if (answer.RowBasis[i] != kBasisBasic) continue;
    // An "=" row that a unit column covers has no column of its own for its
    // logical: such a basis has no place in the rules' layout (-1).
    t.BasisCol.push_back(layout.Columns.SlackCol[i] >= 0 ? layout.Columns.SlackCol[i]
                                                         : layout.Columns.ArtCol[i]);
  }
  t.BasisCost.assign(static_cast<size_t>(m), mpq_class(0));
  // Reads m entries, so the basic letters of both texts must add up to m. The order is variables
  // first, then rows; position k does not stand for row k.
  for (int32_t k = 0; k < m; ++k) {
    const int32_t col = t.BasisCol[k];
    // A place marked -1 keeps cost 0 and sets no IsBasic flag.
    if (col < 0) continue;
    t.IsBasic[col] = 1;
    t.BasisCost[k] = ExactFromDouble(start.StdModel.Cost[col]);
  }
  // Needs IsBasic and Sigma complete. The last argument leaves the artificial columns out of the
  // count.
  result.SolveState = ExactOptimumKind(store, t.IsBasic, result.Sigma, cols - start.ArtCount);
  return true;
}

HelperOutcome ExactSolveWithHelper(const ModelStore& store, const SolverState* float_state,
                                   const ExactHelperOptions& options, SolveProgress* progress) {
  HelperOutcome outcome;
  if (!options.Enabled) {
    outcome.Run = HelperStatus::kMissing;
    return outcome;
  }
  const std::string path = FindExactHelper(options);
  if (path.empty()) {
    outcome.Run = HelperStatus::kMissing;
    return outcome;
  }
  const ExactLpProgram program =
      HelperProgram(store, options.StartingBasis ? float_state : nullptr);
  // A positive option wins, kNoHelperTimeLimit included. Otherwise the rows decide: 500 rows still
  // get 10 s, 501 get 60 s.
  const std::chrono::milliseconds limit = options.TimeLimit.count() > 0      ? options.TimeLimit
                                          : store.ConsCount > kHelperBigRows ? kHelperTimeLimitBig
                                                                             : kHelperTimeLimit;
  const HelperRun run = RunHelperProgram(path, WriteExactLp(program), limit, StopOf(progress));
  outcome.Run = run.Status;
  if (run.Status != HelperStatus::kAnswered) return outcome;
  const std::optional<ExactLpAnswer> answer =
      ReadExactLpAnswer(run.Output, store.VarCount, store.ConsCount);
  if (!answer || !HelperResult(store, *answer, outcome.Result)) {
    // An answer that does not parse or fails the check is turned into kFailed, so on return
    // kAnswered goes together with Answered being true.
    outcome.Run = HelperStatus::kFailed;
    return outcome;
  }
  outcome.Answered = true;
  return outcome;
}

}  // namespace tarnel
