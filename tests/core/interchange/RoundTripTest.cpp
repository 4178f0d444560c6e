// A store written as LP or MPS and read back is the same store bit for bit,
// and GLPK's own solver reaches our optimum on the written files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <ostream>
#include <sstream>

#include "core/files/ModelFile.h"
#include "core/interchange/InterchangeFiles.h"
#include "core/interchange/ModelExport.h"
#include "core/interchange/ModelImport.h"
#include "core/solver/LpFixture.h"
#include "core/solver/Solve.h"

namespace tarnel {

// The format a round trip goes through is printed by its name, not dumped as
// raw bytes (gtest finds this beside ModelFileKind).
static void PrintTo(ModelFileKind kind, std::ostream* os) {
  switch (kind) {
    case ModelFileKind::kLpd:
      *os << "Lpd";
      return;
    case ModelFileKind::kCplexLp:
      *os << "Lp";
      return;
    case ModelFileKind::kFreeMps:
      *os << "Mps";
      return;
    case ModelFileKind::kUnknown:
      *os << "Unknown";
      return;
  }
  *os << "ModelFileKind(" << static_cast<int>(kind) << ")";
}

namespace {

using testing::Lp;
using testing::MakeStore;
using testing::ScratchDir;

// Every model field compared by its bits (so 0.1 against 0.1000000000000001
// or 0 against -0 differ); Solution and ColWidth must be zero as after an
// import.
void ExpectSameModel(const ModelStore& want, const ModelStore& got) {
  ASSERT_EQ(want.VarCount, got.VarCount);
  ASSERT_EQ(want.ConsCount, got.ConsCount);
  EXPECT_EQ(want.OptType, got.OptType);
  EXPECT_EQ(want.VarSign, got.VarSign);
  EXPECT_EQ(want.ConsType, got.ConsType);
  for (int32_t j = 0; j < want.VarCount; ++j) {
    EXPECT_EQ(std::bit_cast<uint64_t>(want.CostVec[j]), std::bit_cast<uint64_t>(got.CostVec[j]))
        << "cost of X" << j + 1;
    for (int32_t i = 0; i < want.ConsCount; ++i) {
      EXPECT_EQ(std::bit_cast<uint64_t>(want.CoefMatrix[j][i]),
                std::bit_cast<uint64_t>(got.CoefMatrix[j][i]))
          << "X" << j + 1 << " in C" << i + 1;
    }
  }
  for (int32_t i = 0; i < want.ConsCount; ++i) {
    EXPECT_EQ(std::bit_cast<uint64_t>(want.RhsVec[i]), std::bit_cast<uint64_t>(got.RhsVec[i]))
        << "rhs of C" << i + 1;
  }
  EXPECT_EQ(got.Solution, std::vector<double>(static_cast<size_t>(got.VarCount), 0.0));
  EXPECT_EQ(got.ColWidth, std::vector<int32_t>(static_cast<size_t>(got.VarCount), 0));
}

// Values that a 15- or 17-digit writer gets wrong, the extremes of binary64
// and every relation and sign; one Max and one Min model; a model with no
// costs.
std::vector<ModelStore> Models() {
  const double third = 1.0 / 3.0;
  Lp awkward{.OptType = 0,
             .Cost = {0.1, -third, 1e-300, 0.0},
             .Signs = {">=0", "无约束", ">=0", "无约束"},
             .A = {{1.0, 2.0000000000000004, 0.0, -DBL_MAX},
                   {0.0, 0.0, 0.0, 0.0},
                   {123456789.12345679, -9007199254740993.0, DBL_MIN, 2.5e-308},
                   {-1.0, 1e308, 0.30000000000000004, 7.0}},
             .Rel = {"<=", "=", ">=", "<="},
             .Rhs = {4.0, 0.0, -1e-5, -7e-300}};
  Lp min_model{.OptType = 1,
               .Cost = {2.0, 3.0},
               .A = {{1.0, 1.0}, {1.0, -1.0}},
               .Rel = {">=", "<="},
               .Rhs = {4.0, 1.5}};
  // A feasibility model: every cost 0 (an objective of zeros in the file).
  Lp no_costs{.Cost = {0.0, 0.0}, .A = {{1.0, 1.0}}, .Rel = {"<="}, .Rhs = {1.0}};
  return {MakeStore(awkward), MakeStore(min_model), MakeStore(no_costs)};
}

class RoundTrip : public ::testing::TestWithParam<ModelFileKind> {};

TEST_P(RoundTrip, GivesTheSameStoreBitForBit) {
  const ScratchDir dir;
  const std::string path = dir.File(GetParam() == ModelFileKind::kCplexLp ? "m.lp" : "m.mps");
  for (const ModelStore& model : Models()) {
    ASSERT_TRUE(ExportModel(path, GetParam(), model).Ok);
    const ImportResult back = ImportModel(path, GetParam());
    ASSERT_TRUE(back.Ok) << back.Reason << "\n" << testing::ReadAll(path);
    EXPECT_TRUE(back.Notes.empty());
    ExpectSameModel(model, back.Store);
  }
}

// GLPK drops zero coefficients as it reads, so the sign of a zero
// coefficient or cost is lost (the value is the same). Its MPS number
// conversion reads "-0" as 0 too; an LP right-hand side keeps its sign.
TEST_P(RoundTrip, NegativeZerosComeBackAsZeroExceptAnLpRightHandSide) {
  const bool lp = GetParam() == ModelFileKind::kCplexLp;
  const ScratchDir dir;
  const std::string path = dir.File(lp ? "m.lp" : "m.mps");
  ModelStore model = MakeStore(Lp{
      .Cost = {-0.0, 1.0}, .A = {{-0.0, 1.0}, {1.0, 1.0}}, .Rel = {"<=", "="}, .Rhs = {3.0, -0.0}});
  ASSERT_TRUE(ExportModel(path, GetParam(), model).Ok);
  const ImportResult back = ImportModel(path, GetParam());
  ASSERT_TRUE(back.Ok) << back.Reason;
  EXPECT_EQ(std::bit_cast<uint64_t>(back.Store.CostVec[0]), 0u);
  EXPECT_EQ(std::bit_cast<uint64_t>(back.Store.CoefMatrix[0][0]), 0u);
  EXPECT_EQ(std::signbit(back.Store.RhsVec[1]), lp);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(ModelFileKind::kCplexLp, ModelFileKind::kFreeMps),
                         [](const auto& info) {
                           return info.param == ModelFileKind::kCplexLp ? "Lp" : "Mps";
                         });

TEST(RoundTripTest, ThroughAnLpdFileAndBack) {
  // .lpd -> .lp -> .lpd: the model part of the two .lpd images is the same.
  const ScratchDir dir;
  const ModelStore model = Models()[0];
  std::string lpd = dir.File("a.lpd");
  SolveOutcome outcome = UnsolvedOutcome(model);
  ASSERT_TRUE(WriteModelFile(lpd, model, outcome));
  ModelStore read;
  ASSERT_TRUE(ReadModelFile(lpd, read, outcome));
  ASSERT_TRUE(ExportModel(dir.File("a.lp"), ModelFileKind::kCplexLp, read).Ok);
  const ImportResult back = ImportModel(dir.File("a.lp"), ModelFileKind::kCplexLp);
  ASSERT_TRUE(back.Ok) << back.Reason;
  std::string lpd2 = dir.File("b.lpd");
  ASSERT_TRUE(WriteModelFile(lpd2, back.Store, UnsolvedOutcome(back.Store)));
  EXPECT_EQ(testing::ReadAll(lpd), testing::ReadAll(lpd2));
}

// Runs glpsol on a file and returns the objective of its solution ("s bas m
// n pst dst obj" in its plain solution file), or NaN when it found none.
double GlpsolObjective(const std::vector<std::string>& args, const ScratchDir& dir) {
  const std::string solution = dir.File("glpsol.sol");
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> text = {"glpsol"};
    text.insert(text.end(), args.begin(), args.end());
    text.insert(text.end(), {"-w", solution});
    std::vector<char*> argv;
    for (std::string& arg : text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execvp("glpsol", argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nan("");
  std::istringstream lines(testing::ReadAll(solution));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string s, bas, rows, cols, primal, dual;
    double objective = 0.0;
    if (words >> s >> bas >> rows >> cols >> primal >> dual >> objective && s == "s" &&
        primal == "f") {
      return objective;
    }
  }
  return std::nan("");
}

TEST(RoundTripTest, GlpsolReachesOurOptimumOnTheWrittenFiles) {
  const ScratchDir dir;
  struct Case {
    Lp Model;
    double Optimum;  // the objective value (not the maximised form)
  };
  const Case cases[] = {
      // max 3x + 2y, x + y <= 4, x + 3y <= 6: x = 4, y = 0.
      {Lp{.Cost = {3, 2}, .A = {{1, 1}, {1, 3}}, .Rel = {"<=", "<="}, .Rhs = {4, 6}}, 12.0},
      // min 2x + 3y, x + y >= 4, x - y <= 1.5, x = 2.75, y = 1.25.
      {Lp{.OptType = 1,
          .Cost = {2, 3},
          .A = {{1, 1}, {1, -1}},
          .Rel = {">=", "<="},
          .Rhs = {4, 1.5}},
       9.25},
      // max x - y with y free, x <= 2, x - y = 5: y = -3, objective 5.
      {Lp{.Cost = {1, -1},
          .Signs = {">=0", "无约束"},
          .A = {{1, 0}, {1, -1}},
          .Rel = {"<=", "="},
          .Rhs = {2, 5}},
       5.0},
  };
  for (const Case& c : cases) {
    ModelStore model = MakeStore(c.Model);
    SolverState state;
    (void)Solve(model, state);
    ASSERT_LE(state.SolveState, kManyOptima);
    const double ours = state.IsMin ? -state.ObjValue : state.ObjValue;
    EXPECT_DOUBLE_EQ(ours, c.Optimum);
    // The files hold the model as it was before the solve flipped any row.
    const ModelStore written = MakeStore(c.Model);
    ASSERT_TRUE(ExportModel(dir.File("g.lp"), ModelFileKind::kCplexLp, written).Ok);
    EXPECT_NEAR(GlpsolObjective({"--lp", dir.File("g.lp")}, dir), ours, 1e-9);
    ASSERT_TRUE(ExportModel(dir.File("g.mps"), ModelFileKind::kFreeMps, written).Ok);
    if (written.OptType == 1) {
      EXPECT_NEAR(GlpsolObjective({"--freemps", dir.File("g.mps")}, dir), ours, 1e-9);
    }
  }
}

}  // namespace
}  // namespace tarnel
