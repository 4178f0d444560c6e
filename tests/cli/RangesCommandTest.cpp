// tarnel-cli ranges: the sensitivity tables on stdout (CSV with --csv),
// notes and messages on stderr, exit 3 when the outcome has no analysis.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "core/files/ModelFile.h"
#include "core/model/ModelStore.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::RunCli;

// Runs the ranges command and compares its standard output, standard error and exit code
// separately, so that a note mixed into the tables would be noticed. Most models come from the
// examples directory; the degenerate one is built in memory and written to the fixture's temporary
// directory. The successful cases cover the CSV and the aligned tables, the others an outcome
// without analysis, an unreadable file and wrong arguments.
const fs::path kExamples = fs::path(TARNEL_SOURCE_DIR) / "examples";

std::string Example(const char* name) { return (kExamples / name).string(); }

class RangesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnel-ranges-XXXXXX").string();
    // The X's are replaced in place, so the pattern holds the real directory name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  CliResult Run(const std::vector<std::string>& args) { return RunCli(args, dir_); }

  fs::path dir_;
};

TEST_F(RangesCommandTest, CsvOfEveryKindOfRowAndVariable) {
  // The expected figures can be checked by hand: right-hand sides times shadow prices must give
  // the optimal value. For report-max that is 4*0+12*1.5+18*1=36, the same as 3*2+5*6; for
  // report-min 4*(-0.5)+1.5*(-0.5)=-2.75, the same as -4+0.5*2.5. An allowable change of 0, as in
  // many-optima, means that the current basis stops being optimal as soon as the coefficient moves
  // that way.
  const struct {
    const char* File;
    const char* Csv;
  } cases[] = {
      // Max with "<=" rows: shadow prices 0, 1.5, 1 (worked out in the core tests).
      {"report-max.lpd",
       "variable,value,reduced_cost,objective_coefficient,allowable_increase,allowable_decrease\n"
       "X1,2,0,3,4.5,3\n"
       "X2,6,0,5,inf,3\n"
       "\n"
       "constraint,activity,relation,rhs,slack,shadow_price,allowable_increase,allowable_decrease\n"
       "1,2,<=,4,2,0,inf,2\n"
       "2,12,<=,12,0,1.5,6,6\n"
       "3,18,<=,18,0,1,6,6\n"},
      // Min -x1 + 2 x2 + 0.5 x3, x1 + x2 <= 4, x1 - x3 = 1.5, x3 free: more of
      // row 1 lets x1 grow (-1) and x3 with it (+0.5); more of row 2 lowers x3.
      {"report-min.lpd",
       "variable,value,reduced_cost,objective_coefficient,allowable_increase,allowable_decrease\n"
       "X1,4,0,-1,0.5,inf\n"
       "X2,0,2.5,2,inf,2.5\n"
       "X3,2.5,0,0.5,0.5,inf\n"
       "\n"
       "constraint,activity,relation,rhs,slack,shadow_price,allowable_increase,allowable_decrease\n"
       "1,4,<=,4,0,-0.5,inf,4\n"
       "2,1.5,=,1.5,0,-0.5,inf,inf\n"},
      // Min x1, -x1 <= 3, x1 free: x1 = -3 follows the right-hand side anywhere.
      {"free-min.lpd",
       "variable,value,reduced_cost,objective_coefficient,allowable_increase,allowable_decrease\n"
       "X1,-3,0,1,inf,1\n"
       "\n"
       "constraint,activity,relation,rhs,slack,shadow_price,allowable_increase,allowable_decrease\n"
       "1,3,<=,3,0,-1,inf,inf\n"},
      // Infinitely many optima: x2's coefficient cannot rise without a change.
      {"many-optima.lpd",
       "variable,value,reduced_cost,objective_coefficient,allowable_increase,allowable_decrease\n"
       "X1,3,0,1,inf,0\n"
       "X2,1,0,1,0,2\n"
       "\n"
       "constraint,activity,relation,rhs,slack,shadow_price,allowable_increase,allowable_decrease\n"
       "1,4,<=,4,0,1,inf,2\n"
       "2,2,<=,2,0,0,2,6\n"},
  };
  for (const auto& c : cases) {
    const CliResult result = Run({"ranges", Example(c.File), "--csv"});
    EXPECT_EQ(result.ExitCode, 0) << c.File;
    EXPECT_EQ(result.Out, c.Csv) << c.File;
    EXPECT_EQ(result.Err, "") << c.File;
  }
}

TEST_F(RangesCommandTest, TablesForPeople) {
  const CliResult result = Run({"ranges", Example("two-phase-min.lpd")});
  EXPECT_EQ(result.ExitCode, 0);
  // The columns line up when a Chinese character counts as two cells: the first heading takes 4,
  // the gap 2 and the second heading 6, and the X1 line is likewise 12 wide up to its value.
  // Padding by bytes or by characters would change this text.
  EXPECT_EQ(result.Out,
            "变量  最优值  检验数  目标系数  允许增加量  允许减少量\n"
            "X1         2       0         2           1         0.5\n"
            "X2         2       0         3           1           1\n"
            "\n"
            "约束  左端值  关系  右端值  松弛/剩余量  影子价格  允许增加量  允许减少量\n"
            "1          4    >=       4            0         1           2           1\n"
            "2          6    >=       6            0         1           2           2\n");
  EXPECT_EQ(result.Err, "");
}

TEST_F(RangesCommandTest, DegenerateOptimumIsTold) {
  // Max x1 + x2 with x1 <= 1, x2 <= 1, x1 + x2 <= 2: three rows meet at (1, 1).
  ModelStore store;
  store.VarCount = 2;
  store.ConsCount = 3;
  AllocModel(store);
  store.CostVec = {1, 1};
  store.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
  // The matrix is stored by column: {1, 0, 1} holds the coefficients of x1 in rows 1, 2 and 3.
  store.CoefMatrix = {{1, 0, 1}, {0, 1, 1}};
  store.ConsType = {Relation::kLessEqual, Relation::kLessEqual, Relation::kLessEqual};
  store.RhsVec = {1, 1, 2};
  std::string path = (dir_ / "degenerate.lpd").string();
  ASSERT_TRUE(WriteModelFile(path, store, SolveOutcome{}));
  // The solve succeeds, so the exit code stays 0 in both forms, and the warning goes to standard
  // error, where it cannot disturb a program reading the CSV.
  for (const bool csv : {false, true}) {
    std::vector<std::string> args = {"ranges", path};
    if (csv) args.emplace_back("--csv");
    const CliResult result = Run(args);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "最优解退化：影子价格和变化范围取决于当前最优基\n");
    if (csv) {
      // Searching backwards from position 0 can match only there, so this tests how the output
      // begins.
      EXPECT_EQ(result.Out.rfind("variable,value,", 0), 0u);
    }
  }
}

TEST_F(RangesCommandTest, OutcomesWithoutAnalysisExitWithThree) {
  const struct {
    const char* File;
    const char* Err;
  } cases[] = {
      {"unbounded.lpd", "此优化问题的最优解为无界解\n"},
      {"infeasible.lpd", "此优化问题无可行解\n"},
      {"single-point.lpd", "可行域可能只含一个点\n"},
  };
  for (const auto& c : cases) {
    for (const char* flag : {"", "--csv"}) {
      std::vector<std::string> args = {"ranges", Example(c.File)};
      // The empty flag stands for no option; passing it on would hand the program an extra empty
      // argument.
      if (*flag != '\0') args.emplace_back(flag);
      const CliResult result = Run(args);
      EXPECT_EQ(result.ExitCode, 3) << c.File;
      // Not even the CSV heading may be printed when there is no analysis.
      EXPECT_EQ(result.Out, "") << c.File;
      EXPECT_EQ(result.Err, c.Err) << c.File;
    }
  }
}

TEST_F(RangesCommandTest, UnreadableFileAndWrongUsage) {
  const CliResult missing = Run({"ranges", (dir_ / "none.lpd").string()});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Err, "该文件已被非法改动\n" + (dir_ / "none.lpd").string() +
                             ": cannot open the file: No such file or directory\n");
  // The cases are no model, an option in place of the model, a repeated option, an option that
  // ranges does not take, and two models.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"ranges"},
           {"ranges", "--csv"},
           {"ranges", Example("report-max.lpd"), "--csv", "--csv"},
           {"ranges", Example("report-max.lpd"), "-o", "x.lpd"},
           {"ranges", Example("report-max.lpd"), Example("report-min.lpd")}}) {
    const CliResult result = Run(args);
    EXPECT_EQ(result.ExitCode, 2) << args.size();
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("tarnel-cli ranges MODEL.lpd [--csv]"), std::string::npos);
  }
}

}  // namespace
}  // namespace tarnel
