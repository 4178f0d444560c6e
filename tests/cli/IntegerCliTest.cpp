// tarnel-cli on models with integer or binary variables: solve, the node
// log, the stopped exit code, and the files (.lpd with its integer block,
// .lp and .mps with their markers) going round bit for bit.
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
using testing::Lines;
using testing::ReadText;
using testing::RunCli;

// Runs the command-line program as a child process on one small mixed-integer model and compares
// its exit codes and printed text with fixed expectations. The tests write kModel into their
// scratch directory and hand the program full paths into it. kReport is the complete report of a
// finished solve: the node log test puts the log in front of it, and the stopped search test keeps
// its model lines but replaces the answer line. A change to the model therefore touches the
// report, the log and the stopped bound together.
class IntegerCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time in separate
    // directories.
    scratch_ = fs::temp_directory_path() /
               ("tarnel-intcli-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so what an earlier run left under this name is cleared
    // first.
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(scratch_); }

  std::string Path(const std::string& name) const { return (scratch_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  testing::CliResult Run(const std::vector<std::string>& args) const {
    return RunCli(args, scratch_);
  }

  fs::path scratch_;
};

// max 5x+4y+3z, 6x+4y+2z<=24.5, x+2y+z<=6, x<=10; x, y integer, z binary.
constexpr const char* kModel =
    "Maximize\n obj: 5 x + 4 y + 3 z\nSubject To\n c1: 6 x + 4 y + 2 z <= 24.5\n"
    " c2: x + 2 y + z <= 6\nBounds\n x <= 10\nGeneral\n x y\nBinary\n z\nEnd\n";

// At (3,1,1) the objective is 15+4+3=22 and the rows give 24<=24.5 and 6<=6. The relaxation
// reaches 22.375 at x=3.125, y=0.9375, z=1. The answer must stay the last element, because
// StoppedSearchExitsFour cuts it off by position.
const std::vector<std::string> kReport = {
    "数学模型：MaxZ=5X1+4X2+3X3",
    "           6X1+4X2+2X3<=24.5",
    "            X1+2X2 +X3<=6",
    "            X1        <=10",
    "          X1，X2，X3>=0",
    "          X1，X2为整数变量，X3为0-1变量",
    "此优化问题有唯一整数最优解：Opt(X)=(3，1，1)，MaxZ=22"
    "（整数最优解；线性松弛最优值 MaxZ=22.375；节点数 8）",
};

TEST_F(IntegerCliTest, SolveSaveShowAndConvertRoundTrip) {
  const std::string lp = Write("k.lp", kModel);
  ASSERT_EQ(Run({"convert", lp, Path("k.lpd")}).ExitCode, 0);
  const auto solved = Run({"solve", Path("k.lpd"), "-o", Path("solved.lpd")});
  EXPECT_EQ(solved.ExitCode, 0);
  EXPECT_EQ(solved.Out, Lines(kReport));
  EXPECT_EQ(solved.Err, "");
  // The saved file shows the same report without solving.
  const auto shown = Run({"show", Path("solved.lpd")});
  EXPECT_EQ(shown.ExitCode, 0);
  EXPECT_EQ(shown.Out, Lines(kReport));
  // .lpd -> .lp -> .lpd and .lpd -> .mps -> .lpd give the first file's bytes.
  for (const char* text : {"back.lp", "back.mps"}) {
    // Both steps are asserted because again.lpd is reused: after a failed conversion the
    // comparison could read the file of the previous format.
    ASSERT_EQ(Run({"convert", Path("k.lpd"), Path(text)}).ExitCode, 0);
    ASSERT_EQ(Run({"convert", Path(text), Path("again.lpd")}).ExitCode, 0);
    EXPECT_EQ(ReadText(Path("again.lpd")), ReadText(Path("k.lpd"))) << text;
  }
}

TEST_F(IntegerCliTest, NodeLogOneLinePerNode) {
  const std::string lp = Write("k.lp", kModel);
  const auto result = Run({"solve", lp, "--nodes"});
  EXPECT_EQ(result.ExitCode, 0);
  // Node 1 finds 22, so node 2 with 83/4=20.75 cannot beat it. Nodes 3 to 7 split up the integer
  // points other than (3,1,1), and none of them reaches 22, which is what lets the report call the
  // optimum unique.
  const std::vector<std::string> log = {
      "node 0 parent - - lp 179/8 status branch x1",
      "node 1 parent 0 x1<=3 lp 22 status integer",
      "node 2 parent 0 x1>=4 lp 83/4 status pruned",
      "node 3 parent - x1<=2 lp 19 status pruned",
      "node 4 parent - x1>=4 lp 83/4 status pruned",
      "node 5 parent - x1=3,x2<=0 lp 18 status pruned",
      "node 6 parent - x1=3,x2>=2 lp infeasible status infeasible",
      "node 7 parent - x1=3,x2=1,x3<=0 lp 19 status pruned",
  };
  std::vector<std::string> expected = log;
  expected.insert(expected.end(), kReport.begin(), kReport.end());
  EXPECT_EQ(result.Out, Lines(expected));
}

TEST_F(IntegerCliTest, StoppedSearchExitsFour) {
  const std::string lp = Write("k.lp", kModel);
  // One node is just the root, whose x1=3.125 is fractional, so there is a bound but no integer
  // solution yet.
  const auto result = Run({"solve", lp, "--node-limit", "1"});
  EXPECT_EQ(result.ExitCode, 4);
  std::vector<std::string> expected(kReport.begin(), kReport.end() - 1);
  expected.push_back(
      "求解已停止（节点数达到上限）：尚未找到整数解，已证明 MaxZ<=22.375"
      "（线性松弛最优值 MaxZ=22.375；节点数 1）");
  EXPECT_EQ(result.Out, Lines(expected));
}

TEST_F(IntegerCliTest, WrongLimitsAreUsageErrors) {
  const std::string lp = Write("k.lp", kModel);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"solve", lp, "--node-limit", "0"},
        {"solve", lp, "--node-limit", "x"},
        {"solve", lp, "--time-limit"},
        {"show", lp, "--nodes"}}) {
    // The failure text uses args[2], so a case added here needs at least three arguments.
    EXPECT_EQ(Run(args).ExitCode, 2) << args[2];
  }
}

}  // namespace
}  // namespace tarnel
