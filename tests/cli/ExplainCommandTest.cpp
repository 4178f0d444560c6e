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

// Builds small models in memory, saves them as .lpd files and checks what explain prints for each
// kind of outcome. Model takes the coefficients row by row, as one writes them, and stores them by
// column; direction code 0 is Max and 1 is Min, and all variables are nonnegative. Write saves
// such a model and Run passes its path to the program. Most expected certificates are small enough
// to check by hand against the rows given.
ModelStore Model(int32_t opt, std::vector<double> cost, std::vector<std::vector<double>> rows,
                 std::vector<std::string> rel, std::vector<double> rhs) {
  ModelStore s;
  s.VarCount = static_cast<int32_t>(cost.size());
  s.ConsCount = static_cast<int32_t>(rows.size());
  s.OptType = DirectionFromCode(opt);
  // The counts must be set before this call: the loop below indexes VarSign and CoefMatrix without
  // resizing them.
  AllocModel(s);
  s.CostVec = cost;
  s.RhsVec = rhs;
  // The relations are appended, so entries already there would shift them away from their rows.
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

// Row 1 minus row 2 cancels the left side and leaves 0 <= 2 - 4 = -2, hence the multipliers 1 and
// -1.
const ModelStore kInfeasible = Model(0, {1, 1}, {{1, 1}, {1, 1}}, {"<=", ">="}, {2, 4});
// From (1, 0) the direction (1, 1) changes the rows by 0 and -1, so both stay satisfied while the
// objective grows by 2 a step.
const ModelStore kUnbounded = Model(0, {1, 1}, {{1, -1}, {1, -2}}, {"<=", "<="}, {1, 2});

TEST_F(ExplainCommandTest, CertificateLinesExactly) {
  struct Case {
    const char* name;
    ModelStore store;
    std::string out;
  };
  // In "rewritten", rows 2 and 3 minus the stored row 4 give 0 <= 1 + 1 - 3 = -1; row 1 is not
  // needed and gets no line. In "fractions", 3 x2 = 1 fixes x2 at 1/3, printed as a fraction,
  // while x1 may grow without end.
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

TEST_F(ExplainCommandTest, OptimaUniqueOrManyWithTheirProof) {
  struct Case {
    const char* name;
    ModelStore store;
    std::string certificate;
    std::vector<std::string> text;
  };
  // In "degenerate", 6 x2 >= 30 and 10 x2 <= 50 both fix x2 at 5, so with x1 = 0 three conditions
  // meet in a plane point, and a zero reduced cost does not mean a second optimum. In "segment",
  // (3, 1) and (0, 4) both give 4. In "ray", x1 stays at 2 while x2 grows, so the certificate
  // holds a direction instead of a second point.
  const Case cases[] = {
      {"unique",
       Model(0, {3, 5}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}),
       "optimum unique\n",
       {"原因分析：此优化问题有唯一最优解", "  X = (2，6)",
        "最优基下每个非基变量的检验数都小于 0：离开这一点，目标函数值就会变差，",
        "所以最优解只有这一个。"}},
      {"degenerate",
       Model(0, {-1, 0}, {{0, 6}, {1, 4}, {2, 4}, {0, 10}}, {">=", ">=", "<=", "<="},
             {30, 19, 36, 50}),
       "optimum unique\n",
       {"原因分析：此优化问题有唯一最优解", "  X = (0，5)",
        "最优基下有检验数为 0 的非基变量，但这一点是退化的顶点：让这些变量增大，",
        "要么立即破坏某个约束，要么只换成同一点的另一个基，X 不会改变，",
        "所以最优解只有这一个（已用精确的有理数运算证明）。"}},
      {"segment",
       Model(0, {1, 1}, {{1, 1}, {1, -1}}, {"<=", "<="}, {4, 2}),
       "optimum many\npoint 0 4\n",
       {"原因分析：此优化问题有无穷多最优解", "  X = (3，1)",
        "另一个最优解：X = (0，4)，目标函数值相同；",
        "两点连线段上的每一点都满足全部约束、目标函数值相同，都是最优解。"}},
      {"ray",
       Model(0, {1, 0}, {{1, 0}, {1, -1}}, {"<=", "<="}, {2, 1}),
       "optimum many\nray 0 1\n",
       {"原因分析：此优化问题有无穷多最优解", "  X = (2，1)",
        "从这一点沿方向 d = (0，1) 移动任意远（X + t·d，t ≥ 0），每一点都满足全部约束，",
        "目标函数值不变，所以这条射线上的每一点都是最优解。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both runs read this one file, so the certificate and the text are about the same model.
    const std::string path = Write(std::string(c.name) + ".lpd", c.store);
    const CliResult certificate = Run({"explain", path, "--certificate"});
    EXPECT_EQ(certificate.ExitCode, 0);
    EXPECT_EQ(certificate.Out, c.certificate);
    EXPECT_EQ(certificate.Err, "");
    const CliResult text = Run({"explain", path});
    EXPECT_EQ(text.ExitCode, 0);
    EXPECT_EQ(text.Out, Lines(c.text));
  }
}

TEST_F(ExplainCommandTest, OtherOutcomesAndWrongUse) {
  const std::string optimum = Write(
      "optimum.lpd", Model(0, {3, 5}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}));
  // One variable, one equation: not solved ("可行域可能只含一个点").
  const std::string single = Write("single.lpd", Model(0, {1}, {{1}}, {"="}, {5}));
  // Both forms must refuse alike: the reason goes to stderr and stdout stays empty, so a reader of
  // certificate lines gets none.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"explain", single},
        std::vector<std::string>{"explain", single, "--certificate"}}) {
    const CliResult r = Run(args);
    EXPECT_EQ(r.ExitCode, 3);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err,
              "可行域可能只含一个点\n只有结果为最优解、无可行解或无界解的模型才能做原因分析\n");
  }
  EXPECT_EQ(Run({"explain"}).ExitCode, 2);
  // This model can be explained, so exit 2 here comes from the arguments alone: a second model,
  // then a repeated option.
  EXPECT_EQ(Run({"explain", optimum, optimum}).ExitCode, 2);
  EXPECT_EQ(Run({"explain", optimum, "--certificate", "--certificate"}).ExitCode, 2);
  const CliResult missing = Run({"explain", (dir_ / "none.lpd").string()});
  EXPECT_EQ(missing.ExitCode, 1);
  // A file that cannot be opened gets the same first line as a damaged one; the second line
  // carries the path and the system's reason.
  EXPECT_EQ(missing.Err, "该文件已被非法改动\n" + (dir_ / "none.lpd").string() +
                             ": cannot open the file: No such file or directory\n");
}

}  // namespace
}  // namespace tarnel
