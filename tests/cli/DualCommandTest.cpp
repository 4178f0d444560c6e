// tarnel-cli dual: the dual problem and its optimum on stdout; -o saves the
// dual as a model that solves to the primal's optimum.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::RunCli;

std::string Example(const char* name) {
  return (fs::path(TARNEL_SOURCE_DIR) / "examples" / name).string();
}

class DualCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnel-dual-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  CliResult Run(const std::vector<std::string>& args) { return RunCli(args, dir_); }

  fs::path dir_;
};

TEST_F(DualCommandTest, MinWithFreeVariableAndEqualityRow) {
  // Min -x1 + 2x2 + 0.5x3, x1 + x2 <= 4, x1 - x3 = 1.5, x3 free: the "<=" row
  // of a Min has a price <= 0, the "=" row a free one, the free x3 an "=" row.
  const std::string saved = (dir_ / "dual.lpd").string();
  const CliResult dual = Run({"dual", Example("report-min.lpd"), "-o", saved});
  EXPECT_EQ(dual.ExitCode, 0);
  EXPECT_EQ(dual.Out,
            "对偶问题：MaxW=4Y1+1.5Y2\n"
            "            Y1 +Y2<=-1\n"
            "            Y1    <=2\n"
            "               -Y2=0.5\n"
            "          Y1<=0，Y2为无约束\n"
            "对偶问题的最优解：Opt(Y)=(-1/2，-1/2)，MaxW=-11/4\n"
            "原问题的最优值：MinZ=-11/4，与对偶问题的最优值相等\n"
            "互补松弛条件：\n"
            "          约束1：Y1=-1/2，松弛量=0，Y1×松弛量=0\n"
            "          约束2：Y2=-1/2，松弛量=0，Y2×松弛量=0\n"
            "          变量X1：X1=4，对偶约束1的松弛量=0，X1×松弛量=0\n"
            "          变量X2：X2=0，对偶约束2的松弛量=5/2，X2×松弛量=0\n"
            "          变量X3：X3=5/2，对偶约束3的松弛量=0，X3×松弛量=0\n");
  EXPECT_EQ(dual.Err, "模型文件只能保存>=0和无约束的变量，文件中 X1=-Y1（其余 Xi=Yi）\n");

  // The saved dual opens unsolved and solves to the primal's optimum.
  const CliResult shown = Run({"show", saved});
  EXPECT_EQ(shown.Out,
            "数学模型：MaxZ=-4X1+1.5X2\n"
            "           -X1 +X2<=-1\n"
            "           -X1    <=2\n"
            "               -X2=0.5\n"
            "          X1>=0，X2为无约束\n");
  const CliResult solved = Run({"solve", saved});
  EXPECT_EQ(solved.ExitCode, 0);
  EXPECT_NE(solved.Out.find("MaxZ=-2.75\n"), std::string::npos) << solved.Out;
}

TEST_F(DualCommandTest, IntegerModelGivesTheDualOfItsRelaxation) {
  // max 5x1 + 8x2, x1 + x2 <= 6, 5x1 + 9x2 <= 45, x integer: the relaxation's
  // optimum 165/4 at (9/4, 15/4), its dual y = (5/4, 3/4).
  const fs::path model = dir_ / "integer.lp";
  {
    std::ofstream out(model);
    out << "Maximize\n obj: 5 x1 + 8 x2\nSubject To\n c1: x1 + x2 <= 6\n"
           " c2: 5 x1 + 9 x2 <= 45\nGeneral\n x1 x2\nEnd\n";
  }
  const CliResult dual = Run({"dual", model.string()});
  EXPECT_EQ(dual.ExitCode, 0);
  EXPECT_TRUE(
      dual.Out.starts_with("整数模型：以下是其线性规划松弛（各变量取连续值）的对偶问题\n"
                           "对偶问题：MinW=6Y1+45Y2\n"))
      << dual.Out;
  EXPECT_NE(dual.Out.find("对偶问题的最优解：Opt(Y)=(5/4，3/4)，MinW=165/4\n"), std::string::npos)
      << dual.Out;
  EXPECT_NE(dual.Out.find("变量X1：X1=9/4，"), std::string::npos) << dual.Out;
}

TEST_F(DualCommandTest, OutcomesWithoutOptimumAndWrongUsage) {
  const CliResult infeasible = Run({"dual", Example("infeasible.lpd")});
  EXPECT_EQ(infeasible.ExitCode, 0);
  EXPECT_TRUE(infeasible.Out.ends_with("原问题无可行解，所以对偶问题无可行解或为无界解\n"))
      << infeasible.Out;
  const CliResult unbounded = Run({"dual", Example("unbounded.lpd")});
  EXPECT_TRUE(unbounded.Out.ends_with("原问题的最优解为无界解，所以对偶问题无可行解\n"))
      << unbounded.Out;

  EXPECT_EQ(Run({"dual"}).ExitCode, 2);
  EXPECT_EQ(Run({"dual", Example("report-min.lpd"), "-o"}).ExitCode, 2);
  EXPECT_EQ(Run({"dual", (dir_ / "missing.lpd").string()}).ExitCode, 1);
  // A dual that cannot be saved: the report is out, the exit code says so.
  const CliResult unsaved =
      Run({"dual", Example("report-min.lpd"), "-o", (dir_ / "no" / "dir.lpd").string()});
  EXPECT_EQ(unsaved.ExitCode, 1);
  EXPECT_NE(unsaved.Err.find("文件保存失败\n"), std::string::npos);
}

}  // namespace
}  // namespace tarnel
