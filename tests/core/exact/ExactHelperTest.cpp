/*
 * Drives an exact linear-program helper as a child process and checks what its answer, failure,
 * time-out or cancel turns into. Program text goes through RunHelperProgram, ReadExactLpAnswer
 * parses the output for a stated model size, and HelperResult accepts the answer only if it fits
 * the model; SolveWithExactFallback is then tested with the helper behind it. FakeLinks supplies
 * misbehaving helpers as symlinks whose name selects the behaviour. The tests share the state of
 * their own process, its children and open descriptors, so a run that leaves either behind shows
 * up in the checks at the end of a test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "TextbookLp.h"
#include "core/exact/ExactFallback.h"
#include "core/exact/ExactHelper.h"
#include "core/exact/ExactNumber.h"
#include "core/solver/Solve.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const std::string kHelper = TARNEL_EXACT_HELPER;
const std::string kFake = TARNEL_FAKE_HELPER;

// The count includes the descriptor the directory iterator itself holds open. It is the same in
// each call, so compare two counts and do not rely on the absolute number.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// No child of this process is left, running or as a zombie.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

// The stand-in under the name fake-MODE, so that it does MODE whatever it reads.
class FakeLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from sharing, and deleting,
    // one directory.
    dir_ = fs::temp_directory_path() / ("tarnel-fake-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  // remove_all deletes the symlinks themselves and does not follow them, so the binary behind
  // kFake stays.
  void TearDown() override { fs::remove_all(dir_); }
  std::string Fake(const std::string& mode) {
    const fs::path link = dir_ / ("fake-" + mode);
    // One test may ask for the same mode twice, as with "sleep"; create_symlink would throw on the
    // existing name.
    if (!fs::exists(link)) fs::create_symlink(kFake, link);
    return link.string();
  }
  fs::path dir_;
};

TEST(ExactHelperTest, HelperSolvesAProgramExactly) {
  // max 3x + 2y, x + y <= 4, x + 3y <= 6 (x, y >= 0): 12 at (4, 0), the
  // duals (3, 0) and the reduced costs (0, -1).
  const std::string program =
      "tarnel-exact-lp 1\nvars 2\nrows 2\nsense max\ncost 3 2\nsigns nonneg nonneg\n"
      "row <= 4 1 1\nrow <= 6 1 3\nend\n";
  const HelperRun run = RunHelperProgram(kHelper, program, milliseconds(10000));
  ASSERT_EQ(run.Status, HelperStatus::kAnswered);
  const std::optional<ExactLpAnswer> a = ReadExactLpAnswer(run.Output, 2, 2);
  ASSERT_TRUE(a) << run.Output;
  EXPECT_EQ(a->Status, ExactLpStatus::kOptimal);
  EXPECT_EQ(a->Objective, 12);
  EXPECT_EQ(a->Values, (std::vector<mpq_class>{4, 0}));
  // The reduced cost of y is its cost less the duals times its column: 2 - (3*1 + 0*3) = -1.
  EXPECT_EQ(a->ReducedCosts, (std::vector<mpq_class>{0, -1}));
  EXPECT_EQ(a->Duals, (std::vector<mpq_class>{3, 0}));
  // Columns come first, then rows. At (4, 0) x is basic and y is at its bound; row 1 is tight (4 =
  // 4) and row 2 has slack 2, so its slack is basic. That makes two B for two rows.
  EXPECT_EQ(a->ColumnBasis + a->RowBasis, "BLLB");

  // Fractions stay exact: min x + y with 3x + 3y >= 1 gives 1/3. (With no
  // time limit, as the desktop program runs the helper.)
  const HelperRun third = RunHelperProgram(
      kHelper,
      "tarnel-exact-lp 1 vars 2 rows 1 sense min cost 1 1 signs nonneg nonneg row >= 1 3 3 end",
      kNoHelperTimeLimit);
  ASSERT_EQ(third.Status, HelperStatus::kAnswered);
  const std::optional<ExactLpAnswer> b = ReadExactLpAnswer(third.Output, 2, 1);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Objective, mpq_class(1, 3));

  struct Case {
    const char* Program;
    ExactLpStatus Status;
  };
  // The first is unbounded because the free variable has cost 1 and coefficient 0 in the only row.
  // The second is infeasible because x <= -1 contradicts x >= 0. The third has its optimum at x =
  // 0, the upper end of a nonpos variable.
  const Case classes[] = {
      {"tarnel-exact-lp 1 vars 2 rows 1 sense max cost 1 1 signs nonneg free row <= 1 1 0 end",
       ExactLpStatus::kUnbounded},
      {"tarnel-exact-lp 1 vars 2 rows 2 sense min cost 1 1 signs nonneg nonneg "
       "row >= 1 1 1 row <= -1 1 0 end",
       ExactLpStatus::kInfeasible},
      {"tarnel-exact-lp 1 vars 1 rows 1 sense max cost 1 signs nonpos row <= 5 1 end",
       ExactLpStatus::kOptimal},
  };
  for (const Case& c : classes) {
    const HelperRun r = RunHelperProgram(kHelper, c.Program, milliseconds(10000));
    ASSERT_EQ(r.Status, HelperStatus::kAnswered) << c.Program;
    // The cases differ in size, and an optimal answer reads only for its own number of variables
    // and rows, so the 1 by 1 case is picked up by the second read. Infeasible and unbounded
    // answers carry no vectors to measure.
    const std::optional<ExactLpAnswer> answer = ReadExactLpAnswer(r.Output, 2, 2);
    const std::optional<ExactLpAnswer> small = ReadExactLpAnswer(r.Output, 1, 1);
    const std::optional<ExactLpAnswer> one_row = ReadExactLpAnswer(r.Output, 2, 1);
    const ExactLpAnswer& got = answer ? *answer : small ? *small : *one_row;
    EXPECT_EQ(got.Status, c.Status) << c.Program;
  }
  EXPECT_TRUE(NoChildLeft());
}

TEST(ExactHelperTest, HelperRejectsMalformedPrograms) {
  // The real helper has to end by itself on each text: kFailed is expected, and a hang would show
  // as kTimedOut instead.
  for (const char* text : {"", "tarnel-exact-lp 1 vars 1001", "garbage\n\x01\xff",
                           "tarnel-exact-lp 1 vars 1 rows 1 sense max cost 1/0"}) {
    EXPECT_EQ(RunHelperProgram(kHelper, text, milliseconds(10000)).Status, HelperStatus::kFailed)
        << text;
  }
}

TEST_F(FakeLinks, TimeOutAndCancelKillTheHelperAndLeaveNothingBehind) {
  // Taken before the first run, so that the comparison at the end covers the time-outs and the
  // cancel together.
  const int before = OpenDescriptors();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunHelperProgram(Fake("sleep"), "x", milliseconds(300)).Status,
            HelperStatus::kTimedOut);
  // Five seconds is far above the 300 ms limit, to leave room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(NoChildLeft());
  // A helper that never reads: the program (8 MB) cannot be written, and
  // the limit still holds.
  EXPECT_EQ(RunHelperProgram(Fake("hang"), std::string(8 << 20, 'x'), milliseconds(300)).Status,
            HelperStatus::kTimedOut);
  EXPECT_TRUE(NoChildLeft());

  StopSource stop;
  // RunHelperProgram blocks this thread, so the stop has to come from another one.
  std::thread user([&] {
    std::this_thread::sleep_for(milliseconds(200));
    stop.RequestStop();
  });
  start = std::chrono::steady_clock::now();
  // With no time limit only the cancel ends it.
  EXPECT_EQ(RunHelperProgram(Fake("sleep"), "x", kNoHelperTimeLimit, stop.Token()).Status,
            HelperStatus::kCancelled);
  user.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(NoChildLeft());
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(FakeLinks, FailuresGiveNoAnswer) {
  EXPECT_EQ(RunHelperProgram(Fake("crash"), "x", milliseconds(5000)).Status, HelperStatus::kFailed);
  EXPECT_EQ(RunHelperProgram(Fake("exit3"), "x", milliseconds(5000)).Status, HelperStatus::kFailed);
  EXPECT_EQ(RunHelperProgram("/nonexistent/tarnel-exact", "x", milliseconds(5000)).Status,
            HelperStatus::kMissing);
  // Only an absolute path to an executable file is started.
  EXPECT_EQ(RunHelperProgram("tarnel-exact", "x", milliseconds(5000)).Status,
            HelperStatus::kMissing);
  // A directory normally has its execute bit set, so an access check alone would let it through.
  EXPECT_EQ(RunHelperProgram(dir_.string(), "x", milliseconds(5000)).Status,
            HelperStatus::kMissing);
  ExactHelperOptions relative;
  relative.Path = "tarnel-exact";
  EXPECT_EQ(FindExactHelper(relative), "");
  // kAnswered speaks of the process, not of the text: "hello" is no valid answer, yet the run
  // counts as answered. Parsing is a separate step.
  const HelperRun echoed = RunHelperProgram(Fake("answer"), "  hello\n", milliseconds(5000));
  EXPECT_EQ(echoed.Status, HelperStatus::kAnswered);
  EXPECT_EQ(echoed.Output, "hello\n");
  EXPECT_TRUE(NoChildLeft());
}

// A refused textbook model, with the exact rules given no time.
ModelStore RefusedTextbookModel(uint64_t& seed) {
  // The seed is both input and output. It is left on the refused model's seed, so a caller that
  // wants another model must advance it first. Solve works on a copy, so the model is returned as
  // generated.
  for (;; ++seed) {
    ModelStore model = testing::TextbookLp(seed);
    ModelStore copy = model;
    SolverState s;
    if (Solve(copy, s) == SolveMessage::kUnreliable) return model;
  }
}

// A zero budget makes the exact rules stop with kOutOfTime, which brings the helper into play
// without needing a model that is really too large for them.
ExactOptions NoTime() {
  ExactOptions options;
  options.TimeBudget = milliseconds(0);
  return options;
}

TEST(ExactHelperTest, RefusedModelsTheRulesCannotFinishGetTheHelpersExactAnswer) {
  int answered = 0;
  uint64_t seed = 0;
  // The extra ++seed steps past the model just used; without it RefusedTextbookModel would return
  // the same one 25 times.
  for (int k = 0; k < 25; ++k, ++seed) {
    const ModelStore model = RefusedTextbookModel(seed);
    ModelStore store = model;
    SolverState state;
    ExactHelperOptions helper;
    helper.Path = kHelper;
    ExactFallbackTrace trace;
    const SolveMessage message = SolveWithExactFallback(
        store, state, nullptr, {.Exact = NoTime(), .Helper = helper, .Trace = &trace});
    ASSERT_EQ(message, SolveMessage::kExactAnswer) << "seed " << seed;
    EXPECT_EQ(trace.Tier1, ExactStatus::kOutOfTime);
    EXPECT_EQ(trace.Tier, 2) << "seed " << seed;

    // The exact rules with time to finish give the same class and objective
    // to the bit. (Unique or many can differ at a degenerate optimum, where
    // the verdict depends on the final basis.)
    ModelStore rules_store = model;
    SolverState rules_state;
    ASSERT_EQ(SolveWithExactFallback(rules_store, rules_state), SolveMessage::kExactAnswer);
    // Relies on the order of the enum: both optimum states must lie at or below kManyOptima, and
    // the other finished classes above it.
    const bool optimum = rules_state.SolveState <= kManyOptima;
    if (optimum) {
      EXPECT_LE(state.SolveState, kManyOptima) << "seed " << seed;
      EXPECT_EQ(state.ObjValue, rules_state.ObjValue) << "seed " << seed;
      // The exact solution was checked in rationals by the launcher (and
      // against QSopt_ex in the reliability tests).
      EXPECT_EQ(state.BasisCol.size(), static_cast<size_t>(model.ConsCount));
    } else {
      EXPECT_EQ(state.SolveState, rules_state.SolveState) << "seed " << seed;
      // Without an optimum there is no point to report, so objective and solution must be plain
      // zeros.
      EXPECT_EQ(state.ObjValue, 0.0);
      EXPECT_TRUE(std::all_of(store.Solution.begin(), store.Solution.end(),
                              [](double v) { return v == 0.0; }));
    }
    ++answered;
  }
  EXPECT_EQ(answered, 25);
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(FakeLinks, WithoutTheHelpersAnswerTheRefusalStands) {
  uint64_t seed = 0;
  const ModelStore model = RefusedTextbookModel(seed);
  // The plain solve is the reference for all the cases below: whatever the helper does, store and
  // outcome must equal it.
  ModelStore plain = model;
  SolverState plain_state;
  const SolveMessage refusal = Solve(plain, plain_state);

  // The outcome is the refusal's each time; the message says why when the
  // time limit or the user stopped the helper, never "数值误差过大".
  struct Case {
    std::string Path;
    HelperStatus Run;
    bool Cancel;
    SolveMessage Message;
  };
  const Case cases[] = {
      {"/nonexistent/tarnel-exact", HelperStatus::kMissing, false, refusal},
      {Fake("garbage"), HelperStatus::kFailed, false, refusal},
      {Fake("crash"), HelperStatus::kFailed, false, refusal},
      {Fake("sleep"), HelperStatus::kTimedOut, false, SolveMessage::kExactTimedOut},
      {Fake("sleep"), HelperStatus::kCancelled, true, SolveMessage::kCancelled},
  };
  for (const Case& c : cases) {
    ModelStore store = model;
    SolverState state;
    ExactHelperOptions helper;
    helper.Path = c.Path;
    // The cancel case gets a minute so that the limit cannot fire before the cancel does; 300 ms
    // is enough to time out the other sleeper.
    helper.TimeLimit = milliseconds(c.Cancel ? 60000 : 300);
    SolveProgress progress;
    std::thread user([&] {
      // The thread is started in each case but acts only for a cancel. It waits for the Exact flag
      // so that the request falls in the exact stage, not in the floating-point solve before it,
      // and then gives the helper 100 ms to get going.
      if (!c.Cancel) return;
      while (!progress.Exact.load()) std::this_thread::sleep_for(milliseconds(1));
      std::this_thread::sleep_for(milliseconds(100));
      progress.CancelRequested.store(true);
    });
    ExactFallbackTrace trace;
    const SolveMessage message = SolveWithExactFallback(
        store, state, &progress, {.Exact = NoTime(), .Helper = helper, .Trace = &trace});
    // The thread refers to progress and c, so it must end before this pass of the loop does.
    user.join();
    // A cancel is said as such, never as the early stop's refusal.
    EXPECT_EQ(message, c.Message) << c.Path;
    EXPECT_EQ(trace.Tier2, c.Run) << c.Path;
    EXPECT_EQ(store, plain) << c.Path;
    EXPECT_EQ(OutcomeOf(state), OutcomeOf(plain_state)) << c.Path;
    // The flag must be down again after each way out, including a helper that was never started.
    EXPECT_FALSE(progress.Exact.load());
  }
  EXPECT_TRUE(NoChildLeft());
}

TEST(ExactHelperTest, AnAnswerThatFailsTheModelIsNotTaken) {
  ModelStore store;
  store.VarCount = 2;
  store.ConsCount = 1;
  AllocModel(store);
  store.CostVec = {1.0, 1.0};
  store.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
  store.ConsType = {Relation::kLessEqual};
  store.RhsVec = {0.1};
  // Indexed by column, then row: two columns of one entry each, so the row reads x1 + x2 <= 0.1.
  store.CoefMatrix = {{1.0}, {1.0}};
  ExactLpAnswer a;
  a.Status = ExactLpStatus::kOptimal;
  a.Values = {mpq_class(1, 10), 0};
  a.Objective = mpq_class(1, 10);
  a.ReducedCosts = {0, 0};
  a.Duals = {1};
  a.ColumnBasis = "BL";
  a.RowBasis = "L";
  ExactResult result;
  ASSERT_TRUE(HelperResult(store, a, result));
  EXPECT_EQ(result.SolveState, kManyOptima);  // x2 has reduced cost 0
  EXPECT_EQ(result.ObjValue, mpq_class(1, 10));
  // The one B in "BL" stands at position 0, and basis columns count from 0.
  EXPECT_EQ(result.Tableau.BasisCol, (std::vector<int32_t>{0}));

  ExactLpAnswer over = a;  // 0.1000...01 breaks the row
  // The excess is 1e-18. The double 0.1 is really about 5.6e-18 above 1/10, so this point would
  // pass against the binary value; it fails because the right-hand side is taken as the decimal
  // 1/10.
  over.Values[0] = mpq_class(1, 10) + mpq_class(1, 1000000000) / 1000000000;
  // The objective moves along with the value, so that only the row is broken.
  over.Objective = over.Values[0];
  EXPECT_FALSE(HelperResult(store, over, result));
  ExactLpAnswer wrong_objective = a;
  wrong_objective.Objective = mpq_class(1, 11);
  EXPECT_FALSE(HelperResult(store, wrong_objective, result));
  ExactLpAnswer negative = a;
  // -1 + 11/10 = 1/10 keeps both the row and the objective right, which leaves the sign of x1 as
  // the only fault.
  negative.Values = {mpq_class(-1), mpq_class(11, 10)};
  negative.Objective = mpq_class(1, 10);
  EXPECT_FALSE(HelperResult(store, negative, result));
  ExactLpAnswer failed;
  EXPECT_FALSE(HelperResult(store, failed, result));
}

}  // namespace
}  // namespace tarnel
