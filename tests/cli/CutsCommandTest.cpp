// tarnel-cli cuts: Gomory's cuts in exact fractions, ending with the report's
// result line of the integer optimum, or the reason the cuts do not apply.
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

// Checks the text of the cuts command against cuts worked out by hand. Each test writes an LP
// model with Model, passes its path to Run and compares stdout, as a whole or by single lines. The
// directory is made anew for each test, so the fixed file names cannot clash between tests; within
// a test, a repeated name overwrites the earlier model.
class CutsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnel-cuts-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so pattern must be a writable string and is
    // copied to dir_ only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A model in CPLEX LP form, written into the scratch directory.
  std::string Model(const char* name, const char* text) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  CliResult Run(const std::vector<std::string>& args) { return RunCli(args, dir_); }

  fs::path dir_;
};

constexpr char kTextbook[] =
    "Maximize\n obj: 5 x1 + 8 x2\nSubject To\n c1: x1 + x2 <= 6\n c2: 5 x1 + 9 x2 <= 45\n"
    "General\n x1 x2\nEnd\n";

TEST_F(CutsCommandTest, TextbookExampleEndsWithTheReportsResultLine) {
  const CliResult run = Run({"cuts", Model("textbook.lp", kTextbook)});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  // Row 2 has -5/4 and 1/4 at S1 and S2; their fractional parts 3/4 and 1/4 make the cut. Putting
  // in S1 = 6 - X1 - X2 and S2 = 45 - 5X1 - 9X2 gives 8X1 + 12X2 <= 60, so 2X1 + 3X2 <= 15. S1
  // enters because its ratio 5/3 is below 3 for S2.
  EXPECT_EQ(run.Out,
            "线性松弛最优解：X=(9/4, 15/4)，MaxZ=165/4\n"
            "割平面 1：来自第 2 行（X2=15/4，小数部分 3/4）\n"
            "  单纯形表中：(3/4)S1 + (1/4)S2 >= 3/4\n"
            "  用原变量表示：2X1 + 3X2 <= 15\n"
            "  对偶单纯形法：第 3 行 S3 出基，S1 进基（比值 5/3）\n"
            "  当前解：X=(0, 5)，MaxZ=40\n"
            "得到整数最优解：X=(0, 5)，MaxZ=40（割平面 1 个）\n"
            "此优化问题有唯一整数最优解：Opt(X)=(0，5)，MaxZ=40（整数最优解；"
            "线性松弛最优值 MaxZ=41.25；节点数 20）\n");
}

TEST_F(CutsCommandTest, TableauxInFractions) {
  const CliResult run = Run({"cuts", Model("textbook.lp", kTextbook), "--tableaux"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  // The S3 row is the cut with its sign turned; its negative right side -3/4 is what the dual
  // simplex step starts from.
  for (const char* line : {"  X_B\tb\tX1\tX2\tS1\tS2\n", "  X1\t9/4\t1\t0\t9/4\t-1/4\n",
                           "  X2\t15/4\t0\t1\t-5/4\t1/4\n", "  S3\t-3/4\t0\t0\t-3/4\t-1/4\t1\n"}) {
    EXPECT_NE(run.Out.find(line), std::string::npos) << line << "\n" << run.Out;
  }
}

TEST_F(CutsCommandTest, ModelsTheCutsDoNotApplySayWhy) {
  struct Case {
    const char* Text;
    const char* Out;
  };
  // The first model leaves x2 continuous, the second has the right side 3.5. In the third, X1 + X2
  // = 3/2 has only whole coefficients, so the cut reads 0 >= 1/2 and proves that no integer point
  // exists.
  const Case cases[] = {
      {.Text = "Maximize\n obj: x1 + x2\nSubject To\n c1: 2 x1 + 2 x2 <= 3\nGeneral\n x1\nEnd\n",
       .Out = "割平面法只用于纯整数规划：每个变量都须为整数变量或0-1变量\n"},
      {.Text = "Maximize\n obj: x1 + x2\nSubject To\n c1: 2 x1 + 2 x2 <= 3.5\n"
               "General\n x1 x2\nEnd\n",
       .Out = "割平面法要求约束条件的系数和右端项都是整数\n"},
      {.Text = "Maximize\n obj: x1 + x2\nSubject To\n c1: 2 x1 + 2 x2 = 3\n c2: x1 <= 5\n"
               "General\n x1 x2\nEnd\n",
       .Out = "线性松弛最优解：X=(3/2, 0)，MaxZ=3/2\n"
              "割平面 1：来自第 1 行（X1=3/2，小数部分 1/2）\n"
              "  单纯形表中：0 >= 1/2\n"
              "  用原变量表示：0 <= -1\n"
              "加入割平面后对偶单纯形法表明无可行解：此优化问题没有整数解\n"
              "此优化问题的线性松弛有可行解，但没有满足整数要求的解（线性松弛最优值 "
              "MaxZ=1.5；节点数 9）\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = Run({"cuts", Model("m.lp", c.Text)});
    EXPECT_EQ(run.ExitCode, 0) << c.Text;
    EXPECT_EQ(run.Out, c.Out) << c.Text;
  }
}

TEST_F(CutsCommandTest, UsageAndHelp) {
  EXPECT_EQ(Run({"cuts"}).ExitCode, 2);
  EXPECT_EQ(Run({"cuts", Model("textbook.lp", kTextbook), "--fractions"}).ExitCode, 2);
  const CliResult help = Run({"--help"});
  EXPECT_NE(help.Out.find("tarnel-cli cuts MODEL.lpd [--tableaux]"), std::string::npos);
}

}  // namespace
}  // namespace tarnel
