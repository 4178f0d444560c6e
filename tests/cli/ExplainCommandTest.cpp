// tarnel-cli explain: solves first, then prints the explanation or, with
// --certificate, exactly the certificate lines; exit 3 when the outcome has
// nothing to explain.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "core/files/ModelFile.h"
#include "core/model/ModelStore.h"
#include "core/solver/SolverState.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::Lines;
using testing::RunCli;

ModelStore Model(int32_t opt, std::vector<double> cost, std::vector<std::vector<double>> rows,
                 std::vector<std::string> rel, std::vector<double> rhs) {
  ModelStore s;
  s.VarCount = static_cast<int32_t>(cost.size());
  s.ConsCount = static_cast<int32_t>(rows.size());
  s.OptType = DirectionFromCode(opt);
  AllocModel(s);
  s.CostVec = cost;
  s.RhsVec = rhs;
  s.ConsType.clear();
  for (const std::string& r : rel) s.ConsType.push_back(ParseRelation(r).value());
  for (int32_t j = 0; j < s.VarCount; ++j) {
    s.VarSign[j] = Sign::kNonNeg;
    for (int32_t i = 0; i < s.ConsCount; ++i) s.CoefMatrix[j][i] = rows[i][j];
  }
  return s;
}

class ExplainCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnel-explain-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Saved with a stale outcome: explain must solve before it explains.
  std::string Write(const std::string& name, const ModelStore& store) {
    std::string path = (dir_ / name).string();
    EXPECT_TRUE(WriteModelFile(path, store, {kUniqueOptimum, 0.0, false, true, false}));
    return path;
  }

  CliResult Run(const std::vector<std::string>& args) { return RunCli(args, dir_); }

  fs::path dir_;
};

const ModelStore kInfeasible = Model(0, {1, 1}, {{1, 1}, {1, 1}}, {"<=", ">="}, {2, 4});
const ModelStore kUnbounded = Model(0, {1, 1}, {{1, -1}, {1, -2}}, {"<=", "<="}, {1, 2});

TEST_F(ExplainCommandTest, CertificateLinesExactly) {
  struct Case {
    const char* name;
    ModelStore store;
    std::string out;
  };
  const Case cases[] = {
      {"infeasible", kInfeasible, "row 1 1\nrow 2 -1\n"},
      {"unbounded", kUnbounded, "point 1 0\nray 1 1\n"},
      // The third row is stored as x1 + x2 >= 3 once the solve has
      // rewritten it; the certificate is on the rows as stored.
      {"rewritten",
       Model(1, {1, 1}, {{1, -1}, {1, 0}, {0, 1}, {-1, -1}}, {"<=", "<=", "<=", "<="},
             {5, 1, 1, -3}),
       "row 2 1\nrow 3 1\nrow 4 -1\n"},
      {"fractions", Model(0, {1, 0}, {{-1, 1}, {0, 3}}, {"<=", "="}, {2, 1}),
       "point 0 1/3\nray 1 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r =
        Run({"explain", Write(std::string(c.name) + ".lpd", c.store), "--certificate"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out, c.out);
    EXPECT_EQ(r.Err, "");
  }
}

TEST_F(ExplainCommandTest, PrintsTheWindowsExplanation) {
  const CliResult r = Run({"explain", Write("infeasible.lpd", kInfeasible)});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Out,
            Lines({
                "原因分析：此优化问题无可行解",
                "下面 2 个约束互相矛盾；去掉其中任意一个，其余约束连同变量的符号条件就能同时满足：",
                "  约束1：  X1 +X2<=2    乘数 1",
                "  约束2：  X1 +X2>=4    乘数 -1",
                "把各约束乘以乘数后相加（乘数为负时不等号反向）：",
                "  1×约束1 - 1×约束2：0 ≤ -2",
                "即 0 ≤ -2，矛盾。",
            }));
}

TEST_F(ExplainCommandTest, OtherOutcomesAndWrongUse) {
  const std::string optimum = Write(
      "optimum.lpd", Model(0, {3, 5}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"explain", optimum},
        std::vector<std::string>{"explain", optimum, "--certificate"}}) {
    const CliResult r = Run(args);
    EXPECT_EQ(r.ExitCode, 3);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "只有结果为“无可行解”或“无界解”的模型才能做原因分析\n");
  }
  EXPECT_EQ(Run({"explain"}).ExitCode, 2);
  EXPECT_EQ(Run({"explain", optimum, optimum}).ExitCode, 2);
  EXPECT_EQ(Run({"explain", optimum, "--certificate", "--certificate"}).ExitCode, 2);
  const CliResult missing = Run({"explain", (dir_ / "none.lpd").string()});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Err, "该文件已被非法改动\n" + (dir_ / "none.lpd").string() +
                             ": cannot open the file: No such file or directory\n");
}

}  // namespace
}  // namespace tarnel
