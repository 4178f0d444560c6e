// The analyses of linear programs on a model with integer variables: the
// ones that only mean something for a linear program refuse it in words
// (never "no optimum", which would be wrong), and the steps say that they
// are the relaxation's.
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

class IntegerAnalysesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnel-ipa-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    model_ = (dir_ / "textbook.lp").string();
    std::ofstream(model_) << "Maximize\n obj: 5 x1 + 8 x2\nSubject To\n c1: x1 + x2 <= 6\n"
                             " c2: 5 x1 + 9 x2 <= 45\nGeneral\n x1 x2\nEnd\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  CliResult Run(const std::vector<std::string>& args) { return RunCli(args, dir_); }

  fs::path dir_;
  std::string model_;
};

TEST_F(IntegerAnalysesTest, LinearAnalysesRefuseInWords) {
  const struct {
    std::vector<std::string> Args;
    int Exit;
    const char* Err;
  } cases[] = {
      {{"ranges", ""}, 3, "整数模型不做灵敏度分析：灵敏度分析只适用于线性规划\n"},
      {{"ranges", "", "--csv"}, 3, "整数模型不做灵敏度分析：灵敏度分析只适用于线性规划\n"},
      {{"explain", ""}, 3, "整数模型不做原因分析：原因分析只适用于线性规划\n"},
      {{"explain", "", "--certificate"}, 3, "整数模型不做原因分析：原因分析只适用于线性规划\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.Args;
    args[1] = model_;
    const CliResult run = Run(args);
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(run.ExitCode, c.Exit);
    EXPECT_EQ(run.Err, c.Err);
    EXPECT_EQ(run.Out, "");
  }
}

TEST_F(IntegerAnalysesTest, StepsAreTheRelaxations) {
  const CliResult run = Run({"steps", model_});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out.rfind("整数模型：以下是其线性规划松弛（各变量取连续值）的求解步骤\n", 0), 0U)
      << run.Out.substr(0, 200);
  // The relaxation's optimum 165/4 = 41.25 ends the steps.
  EXPECT_NE(run.Out.find("41.25"), std::string::npos);
}

}  // namespace
}  // namespace tarnel
