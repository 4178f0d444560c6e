// tarnel-cli steps: the pivot list is the solver's own pivot sequence (the
// printed pivots, applied with the solver's Pivot to a fresh standard form,
// give the solver's final tableau bit for bit, and PivotCount is the
// solver's; where the exact path answers, its pivots end in its basis), the
// plain tables, and the exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "RandomLp.h"
#include "core/exact/ExactFallback.h"
#include "core/files/ModelFile.h"
#include "core/solver/Simplex.h"
#include "core/solver/Solve.h"
#include "core/solver/StandardForm.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::RunCli;

// Checks the steps command against the solver itself. The program runs as a child and prints its
// pivots as text; ExpectPivotsOfTheSolve solves the same model in this process, replays the
// printed pivots on a fresh tableau and compares where the two end. The example and random model
// tests go through that helper, while the two-phase and dual tests compare fixed text worked out
// for small models. The last test covers refusals and exit codes.
const fs::path kExamples = fs::path(TARNEL_SOURCE_DIR) / "examples";

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  // Comparing bytes is stricter than ==: 0.0 and -0.0 differ, while a NaN matches its identical
  // copy. The size test comes first so that memcmp does not read past the shorter vector.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Checks the --pivots text against a solve of the model: the program's
// solve, whose answer is the exact path's where the floating-point rules
// could not be trusted; those pivots are checked by their positions (the
// basis they end in and their count), the floating-point ones to the bit.
void ExpectPivotsOfTheSolve(const std::string& text, const ModelStore& model) {
  ModelStore solved = model;
  // Clears the values the model may have brought along from its file, so that neither solve starts
  // from them.
  for (double& v : solved.Solution) v = 0.0;
  SolverState solver;
  SolveMessage message = Solve(solved, solver, {.Engine = SolveEngine::kReference});
  ModelStore answered = model;
  for (double& v : answered.Solution) v = 0.0;
  SolverState answered_state;
  ExactFallbackTrace trace;
  (void)SolveWithExactFallback(answered, answered_state, nullptr, {.Trace = &trace});
  const bool exact_path = trace.Tier == 1;
  // The exact path's answer replaces the floating-point one as the reference. Clearing the message
  // as well keeps the early return further down from skipping the basis check.
  if (exact_path) {
    solver = answered_state;
    message = SolveMessage::kNone;
  }

  ModelStore store = model;
  SolverState state;
  // The order matters: the counts and the direction go in before AnalyseModel, which must run
  // before the column count is compared and the form built. Phase 1 costs come last, on the
  // finished form.
  state.StdModel.ColCount = store.VarCount;
  state.StdModel.RowCount = store.ConsCount;
  state.IsMin = IsMinimise(store);
  AnalyseModel(store, state);
  const bool built = state.StdModel.ColCount > state.StdModel.RowCount;
  if (built) BuildStandardForm(store, state);
  if (built && state.NeedPhase1) SetPhase1Costs(state);
  const int32_t all = state.StdModel.ColCount;
  // Artificial variables occupy the last columns, so an index from here upwards is artificial.
  const int32_t without_art = all - state.ArtCount;

  std::istringstream lines(text);
  std::string line;
  int32_t pivots = 0;
  bool phase_two = false;
  bool ended = false;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(ended) << "a line after PivotCount: " << line;
    int col = -1;
    int row = -1;
    int count = -1;
    char tail = 0;
    // sscanf alone is too lenient, since %d skips blanks and accepts a sign or leading zeros.
    // Rebuilding the line from the numbers read and comparing it rejects such forms: "pivot (1,
    // 01)" would parse but not match "pivot (1,1)".
    if (std::sscanf(line.c_str(), "pivot (%d,%d%c", &col, &row, &tail) == 3 && tail == ')' &&
        line == "pivot (" + std::to_string(col) + "," + std::to_string(row) + ")") {
      ++pivots;
      // Phase 2 pivots leave the artificial columns alone, so these keep old values from then on.
      Pivot(state, col, row, phase_two ? without_art : all);
    } else if (std::sscanf(line.c_str(), "drive (%d,%d%c", &col, &row, &tail) == 3 && tail == ')' &&
               line == "drive (" + std::to_string(col) + "," + std::to_string(row) + ")") {
      ASSERT_FALSE(phase_two);
      // A drive pivot takes an artificial variable out of the basis before phase 2, so the row
      // must still hold one. It is not added to pivots, because PivotCount leaves it out.
      ASSERT_GE(state.BasisCol[row], without_art);
      Pivot(state, col, row, without_art);
    } else if (line == "phase 2") {
      ASSERT_TRUE(state.NeedPhase1);
      ASSERT_FALSE(phase_two);
      // The costs must change exactly here, between the pivots of the two phases, or the replayed
      // tableau would part from the solver's.
      SetPhase2Costs(store, state);
      phase_two = true;
    } else if (std::sscanf(line.c_str(), "PivotCount %d", &count) == 1 &&
               line == "PivotCount " + std::to_string(count)) {
      EXPECT_EQ(count, solver.PivotCount);
      ended = true;
    } else {
      FAIL() << "unexpected line: " << line;
    }
  }
  ASSERT_TRUE(ended);
  // When the solve ended with a message, only the form of the lines and the printed count are
  // checked.
  if (message != SolveMessage::kNone) return;
  // The iteration that finds the objective unbounded counts as well.
  EXPECT_EQ(pivots + (solver.SolveState == kUnbounded ? 1 : 0), solver.PivotCount);
  if (solver.NeedPhase1 && solver.SolveState != kInfeasible) {
    EXPECT_TRUE(phase_two);
  }
  EXPECT_EQ(state.BasisCol, solver.BasisCol);
  // The exact path is compared by basis and count; its tableau is not expected to match
  // floating-point replay to the bit.
  if (exact_path) return;
  EXPECT_TRUE(SameBits(state.StdModel.Rhs, solver.StdModel.Rhs));
  // After phase 2 the artificial columns are stale in the replay and are left out.
  for (int32_t j = 0; j < (phase_two ? without_art : all); ++j) {
    ASSERT_TRUE(SameBits(state.StdModel.Coef[j], solver.StdModel.Coef[j])) << "column " << j;
  }
}

class StepsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnel-steps-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  CliResult Run(const std::vector<std::string>& args) { return RunCli(args, dir_); }

  std::string Write(const ModelStore& store) {
    std::string path = (dir_ / "model.lpd").string();
    // The file name is fixed, so a second call in a test overwrites the first model and a path
    // kept from before then names the new one. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    EXPECT_TRUE(WriteModelFile(path, store, SolveOutcome{}));
    return path;
  }

  fs::path dir_;
};

TEST_F(StepsCommandTest, PivotsOfEveryExample) {
  int examples = 0;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() != ".lpd") continue;
    ++examples;
    SCOPED_TRACE(entry.path().filename().string());
    ModelStore model;
    SolveOutcome stored;
    ASSERT_TRUE(ReadModelFile(entry.path().string(), model, stored));
    const CliResult result = Run({"steps", entry.path().string(), "--pivots"});
    EXPECT_EQ(result.ExitCode, 0);
    ExpectPivotsOfTheSolve(result.Out, model);
  }
  // Without this a wrong or empty directory would pass with nothing checked.
  EXPECT_GE(examples, 10);
}

TEST_F(StepsCommandTest, PivotsOfRandomModels) {
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    const ModelStore model = testing::RandomLp(seed * 7919, seed % 5 == 0 ? 12 : 6);
    SCOPED_TRACE(seed);
    const CliResult result = Run({"steps", Write(model), "--pivots"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    ExpectPivotsOfTheSolve(result.Out, model);
    // An ASSERT inside the helper returns from the helper alone, so the loop has to stop itself at
    // the first failing seed.
    if (HasFailure()) return;
  }
}

// A two-phase example: the exact pivot list, and the plain tables.
TEST_F(StepsCommandTest, TwoPhaseExampleText) {
  const std::string path = (kExamples / "two-phase-min.lpd").string();
  const CliResult pivots = Run({"steps", path, "--pivots"});
  // Pivots are printed as column, row and counted from 0, so (1,1) is the X2 column and row 2 in
  // the tables below.
  EXPECT_EQ(pivots.Out, "pivot (1,1)\npivot (0,0)\nphase 2\nPivotCount 2\n");
  EXPECT_EQ(pivots.Err, "");

  const CliResult plain = Run({"steps", path});
  EXPECT_EQ(plain.ExitCode, 0);
  EXPECT_NE(
      plain.Out.find("== 第一阶段 第 1 步（共 4 步） ==\n"
                     "初始单纯形表：第一阶段以人工变量之和最小为目标（人工变量的价值系数为 -1）\n"
                     "进基变量 X2，出基变量 A2，主元 2（第 2 行，X2 列）\n"),
      std::string::npos)
      << plain.Out;
  EXPECT_NE(plain.Out.find("== 第二阶段 第 4 步（共 4 步） ==\n"), std::string::npos);
  const CliResult fractions = Run({"steps", path, "--fractions"});
  EXPECT_EQ(fractions.ExitCode, 0);
  EXPECT_NE(fractions.Out.find("-1/2"), std::string::npos);
  EXPECT_EQ(plain.Out.find("/"), std::string::npos);
}

// Min 2x1 + 3x2 + 4x3, x1 + 2x2 + x3 >= 3, 2x1 - x2 + 3x3 >= 4: the slack
// start is dual feasible; two dual pivots reach (11/5, 2/5, 0), z = 28/5.
TEST_F(StepsCommandTest, DualSimplexSteps) {
  ModelStore model;
  model.VarCount = 3;
  model.ConsCount = 2;
  model.OptType = Direction::kMin;
  AllocModel(model);
  model.CostVec = {2, 3, 4};
  model.RhsVec = {3, 4};
  model.ConsType = {Relation::kGreaterEqual, Relation::kGreaterEqual};
  model.VarSign = {Sign::kNonNeg, Sign::kNonNeg, Sign::kNonNeg};
  // Stored by column: {1, 2} is x1 in both rows.
  model.CoefMatrix = {{1, 2}, {2, -1}, {1, 3}};
  const std::string path = Write(model);
  const CliResult pivots = Run({"steps", path, "--dual", "--pivots"});
  EXPECT_EQ(pivots.ExitCode, 0);
  // Row 1 starts with the lowest right-hand side, -4. The ratios are 2/2=1 for x1 and 4/3 for x3,
  // so x1 enters; row 0 then stands at -1 and x2 enters there.
  EXPECT_EQ(pivots.Out, "dual (0,1)\ndual (1,0)\nPivotCount 2\n");
  const CliResult fractions = Run({"steps", path, "--fractions", "--dual"});
  EXPECT_EQ(fractions.ExitCode, 0);
  // The Min objective is shown with its sign turned, so 2*11/5+3*2/5=28/5 appears as -28/5.
  EXPECT_NE(fractions.Out.find("== 第 3 步（共 3 步） ==\n所有 b ≥ 0 且检验数 σ ≤ 0，已得最优解\n"
                               "目标函数值 z = -28/5\n"),
            std::string::npos)
      << fractions.Out;
  EXPECT_NE(fractions.Out.find("\n比值 |σ_j / a_rj|     1  —  4/3  —  —\n"), std::string::npos);
  const CliResult decimals = Run({"steps", path, "--dual"});
  EXPECT_NE(decimals.Out.find("目标函数值 z = -5.6\n"), std::string::npos);
  // The search is for "/5" and not a bare slash, because the heading of the ratio row contains a
  // slash itself.
  EXPECT_EQ(decimals.Out.find("/5"), std::string::npos);

  // A start that is not dual feasible (a Max with positive costs).
  model.OptType = Direction::kMax;
  const CliResult refused = Run({"steps", Write(model), "--dual"});
  EXPECT_EQ(refused.ExitCode, 3);
  EXPECT_EQ(refused.Out, "");
  EXPECT_EQ(refused.Err,
            "该模型的初始表不是对偶可行的（需不含等式约束、所有检验数 σ ≤ 0 且右端有负数），"
            "不能用对偶单纯形法\n");
  EXPECT_NE(Run({"--help"}).Out.find("tarnel-cli steps MODEL.lpd --dual"), std::string::npos);
}

TEST_F(StepsCommandTest, ExitCodes) {
  ModelStore big;
  // One variable more than the 60 columns that can be shown, even before a slack is added.
  big.VarCount = 61;
  big.ConsCount = 1;
  // The counts have to be set before this call, since the loop below writes into the arrays by
  // index.
  AllocModel(big);
  for (int32_t j = 0; j < big.VarCount; ++j) {
    big.VarSign[j] = Sign::kNonNeg;
    big.CoefMatrix[j][0] = 1.0;
    big.CostVec[j] = 1.0;
  }
  big.ConsType[0] = Relation::kLessEqual;
  big.RhsVec[0] = 1.0;
  const std::string path = Write(big);
  for (const char* option : {"--pivots", "--fractions"}) {
    const CliResult result = Run({"steps", path, option});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "该模型太大，单纯形表最多显示 60 列、40 行\n");
  }
  EXPECT_EQ(Run({"steps", (dir_ / "missing.lpd").string()}).ExitCode, 1);
  EXPECT_EQ(Run({"steps"}).ExitCode, 2);
  // The model is also too large, so exit 2 instead of 3 shows that wrong arguments are reported
  // ahead of the size.
  EXPECT_EQ(Run({"steps", path, "--bogus"}).ExitCode, 2);
  EXPECT_EQ(Run({"steps", path, path}).ExitCode, 2);
}

}  // namespace
}  // namespace tarnel
