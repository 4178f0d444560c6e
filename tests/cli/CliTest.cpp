// tarnel-cli end to end: report lines on stdout, messages on stderr, exit
// codes, and the bytes it saves. The expected reports are worked out by hand
// from the models.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "ExampleModels.h"
#include "core/files/ModelFile.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::Lines;
using testing::ReadText;
using testing::RunCli;

// The example files serve two ways: as models to run, and as the exact bytes that a solve has to
// save.
const fs::path kExamples = fs::path(TARNEL_SOURCE_DIR) / "examples";

// Report holds the stdout lines without their line feeds, which Lines adds. Err is compared as it
// stands, so a message in it carries its own line feed.
struct Expected {
  std::vector<std::string> Report;
  std::string Err;
};

// The report of every example after a solve, and what goes to stderr.
const std::map<std::string, Expected>& ExpectedReports() {
  // Keyed by the example's file name and read with at(), so an example without an entry throws and
  // fails the test instead of being skipped. The numbers can be checked by hand: in report-min,
  // X1=4 and X2=0 give X3=4-1.5=2.5, and -4+0+0.5*2.5=-2.75. The single-point entry has no outcome
  // line in its report, as its result is a message on stderr.
  static const std::map<std::string, Expected> reports = {
      {"report-max.lpd",
       {{"数学模型：MaxZ=3X1+5X2", "            X1    <=4", "               2X2<=12",
         "           3X1+2X2<=18", "          X1，X2>=0",
         "此优化问题有唯一最优解：Opt(X)=(2，6)，MaxZ=36"},
        ""}},
      {"report-min.lpd",
       {{"数学模型：MinZ=-X1+2X2+0.5X3", "            X1 +X2    <=4", "            X1     -X3=1.5",
         "          X1，X2>=0，X3为无约束",
         "此优化问题有唯一最优解：Opt(X)=(4，0，2.5)，MinZ=-2.75"},
        ""}},
      {"tiny-68.lpd",
       {{"数学模型：MaxZ=3X1", "            X1<=4", "          X1>=0",
         "此优化问题有唯一最优解：Opt(X)=(4)，MaxZ=12"},
        ""}},
      {"unique-optimum.lpd",
       {{"数学模型：MaxZ=2X1+3X2", "            X1 +X2<=4", "            X1+2X2<=6",
         "          X1，X2>=0", "此优化问题有唯一最优解：Opt(X)=(2，2)，MaxZ=10"},
        ""}},
      {"two-phase-min.lpd",
       {{"数学模型：MinZ=2X1+3X2", "            X1 +X2>=4", "            X1+2X2>=6",
         "          X1，X2>=0", "此优化问题有唯一最优解：Opt(X)=(2，2)，MinZ=10"},
        ""}},
      {"many-optima.lpd",
       {{"数学模型：MaxZ= X1+X2", "            X1 +X2<=4", "            X1 -X2<=2",
         "          X1，X2>=0", "此优化问题有无穷多最优解，一个最优解为：Opt(X)=(3，1)，MaxZ=4"},
        ""}},
      {"unbounded.lpd",
       {{"数学模型：MaxZ= X1+X2", "            X1 -X2<=1", "            X1-2X2<=2",
         "          X1，X2>=0", "此优化问题的最优解为无界解"},
        ""}},
      {"infeasible.lpd",
       {{"数学模型：MaxZ= X1+X2", "            X1 +X2<=2", "            X1 +X2>=4",
         "          X1，X2>=0", "此优化问题无可行解"},
        ""}},
      {"single-point.lpd",
       {{"数学模型：MaxZ= X1", "            X1=5", "          X1>=0"}, "可行域可能只含一个点\n"}},
      {"free-min.lpd",
       {{"数学模型：MinZ= X1", "           -X1<=3", "          X1为无约束",
         "此优化问题有唯一最优解：Opt(X)=(-3)，MinZ=-3"},
        ""}},
  };
  return reports;
}

// Gives each test a fresh directory of its own, removed afterwards, which holds the models it
// writes as well as the captured output of its runs.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the pattern has to be a modifiable string and is
    // the real directory name only after the call.
    std::string pattern = (fs::temp_directory_path() / "tarnel-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every run in a test captures into the same two files under dir_, so runs must follow one
  // another. The result holds copies of the text, so an earlier result stays valid after a later
  // run.
  CliResult Run(const std::vector<std::string>& args) { return RunCli(args, dir_); }

  // Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so cannot stand in a
  // function that returns a path. After a failed write the test goes on and still gets the path.
  fs::path Write(const std::string& name, const ModelStore& store, const SolveOutcome& outcome) {
    std::string path = (dir_ / name).string();
    EXPECT_TRUE(WriteModelFile(path, store, outcome));
    return path;
  }

  fs::path dir_;
};

TEST_F(CliTest, SolveWritesTheReportAndSavesTheSolvedModel) {
  for (const examples::ExampleModel& example : examples::ExampleModels()) {
    const Expected& expected = ExpectedReports().at(example.FileName);
    // What the solve must not depend on: a stale solution, stale widths and
    // a stale outcome in the file it starts from.
    ModelStore input = example.Store;
    // Three variables get 77, 78 and 79, values that no expected report contains, so one that
    // survives the solve shows up in the byte comparison below.
    for (size_t j = 0; j < input.Solution.size(); ++j) input.Solution[j] = 77.0 + j;
    for (int32_t& width : input.ColWidth) width = -9;
    if (example.FileName == "free-min.lpd") {
      // Entered as x1 >= -3; the solve rewrites it to -x1 <= 3 and saves that.
      input.CoefMatrix = {{1.0}};
      input.ConsType = {Relation::kGreaterEqual};
      input.RhsVec = {-3.0};
    }
    // The flags are the reverse of the right ones for each example. For tiny-68 the file says
    // IsMin, yet the report must still begin with MaxZ, so the solve has to take the direction
    // from the model and not from the stored outcome.
    const SolveOutcome stale{.SolveState = kInfeasible,
                             .ObjValue = 123.0,
                             .IsMin = !example.Outcome.IsMin,
                             .AnyNonNeg = !example.Outcome.AnyNonNeg,
                             .AnyFree = !example.Outcome.AnyFree};
    const fs::path in = Write("in.lpd", input, stale);
    const fs::path out = dir_ / "out.lpd";

    const CliResult result = Run({"solve", in.string(), "-o", out.string()});
    EXPECT_EQ(result.ExitCode, 0) << example.FileName;
    EXPECT_EQ(result.Out, Lines(expected.Report)) << example.FileName;
    EXPECT_EQ(result.Err, expected.Err) << example.FileName;
    // Compares whole files, so the solution, column widths and outcome flags that the report does
    // not print are checked too.
    EXPECT_EQ(ReadText(out), ReadText(kExamples / example.FileName)) << example.FileName;
    // Without this, a later solve that saved nothing would be compared with the file of the
    // example before it.
    fs::remove(out);
  }
}

TEST_F(CliTest, ShowPrintsTheStoredOutcomeWithoutSolving) {
  for (const examples::ExampleModel& example : examples::ExampleModels()) {
    const CliResult result = Run({"show", (kExamples / example.FileName).string()});
    EXPECT_EQ(result.ExitCode, 0) << example.FileName;
    EXPECT_EQ(result.Out, Lines(ExpectedReports().at(example.FileName).Report)) << example.FileName;
    // Empty even for single-point, whose message on stderr comes from solving; show prints only
    // what is stored.
    EXPECT_EQ(result.Err, "") << example.FileName;
  }

  // A stored outcome that a solve would not give is shown as stored.
  ModelStore store = examples::ExampleModels()[2].Store;  // tiny-68
  store.Solution = {77.0};
  // IsMin turns the heading of this maximising model into MinZ, and the infeasible state keeps
  // both the 77 and the 5 out of the report. AnyNonNeg is not set here, and the expected line for
  // the variables' signs is only its indent.
  const fs::path path =
      Write("stale.lpd", store, {.SolveState = kInfeasible, .ObjValue = 5.0, .IsMin = true});
  const CliResult result = Run({"show", path.string()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Out,
            Lines({"数学模型：MinZ=3X1", "            X1<=4", "          ", "此优化问题无可行解"}));
  EXPECT_EQ(result.Err, "");
}

TEST_F(CliTest, UnreadableModelFailsWithTheOpenMessage) {
  // One byte short is the smallest possible cut, so the message must report full - 1 bytes against
  // the full size that the counts call for.
  std::vector<uint8_t> cut = EncodeModel(examples::ExampleModels()[0].Store, {});
  cut.pop_back();
  const fs::path truncated = dir_ / "cut.lpd";
  {
    // The inner block closes the stream, which flushes the bytes to disk before the program reads
    // them.
    std::ofstream file(truncated, std::ios::binary);
    file.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
  }
  const ModelStore store = examples::ExampleModels()[0].Store;
  const std::string counts =
      "n = " + std::to_string(store.VarCount) + ", m = " + std::to_string(store.ConsCount);
  const int64_t full = ModelFileSize(store.VarCount, store.ConsCount);
  const std::string no_such = "cannot open the file: No such file or directory";
  // The fixed message, then the file and why it could not be read.
  const struct {
    // Args[1] is the model's path in every case; the loop uses it as the failure label and as the
    // start of the expected reason line.
    std::vector<std::string> Args;
    std::string Reason;
  } cases[] = {
      {.Args = {"solve", (dir_ / "missing.lpd").string()}, .Reason = no_such},
      {.Args = {"show", (dir_ / "missing.lpd").string()}, .Reason = no_such},
      {.Args = {"solve", truncated.string(), "-o", (dir_ / "out.lpd").string()},
       .Reason = "file shorter than the " + std::to_string(full) + " bytes its counts need (" +
                 counts + "; " + std::to_string(full - 1) + " bytes)"},
      // a directory opens for reading and is refused as not a regular file
      {.Args = {"show", dir_.string()}, .Reason = "not a regular file"},
      // no ".lpd" is added on reading
      {.Args = {"solve", (kExamples / "report-max").string()}, .Reason = no_such},
  };
  for (const auto& c : cases) {
    const CliResult result = Run(c.Args);
    EXPECT_EQ(result.ExitCode, 1) << c.Args[1];
    EXPECT_EQ(result.Out, "") << c.Args[1];
    EXPECT_EQ(result.Err, "该文件已被非法改动\n" + c.Args[1] + ": " + c.Reason + "\n");
  }
  // The truncated case names an output, and a model that cannot be read must not leave one behind.
  EXPECT_FALSE(fs::exists(dir_ / "out.lpd"));
}

TEST_F(CliTest, OutputNameGetsTheSuffixAndChineseNamesWork) {
  fs::copy_file(kExamples / "report-max.lpd", dir_ / "线性规划.lpd");
  const CliResult result =
      Run({"solve", (dir_ / "线性规划.lpd").string(), "-o", (dir_ / "结果").string()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Out, Lines(ExpectedReports().at("report-max.lpd").Report));
  // The suffix is added to the name given with -o, so the bare name must not exist beside the
  // suffixed file.
  EXPECT_FALSE(fs::exists(dir_ / "结果"));
  EXPECT_EQ(ReadText(dir_ / "结果.lpd"), ReadText(kExamples / "report-max.lpd"));
}

TEST_F(CliTest, FailedSaveReportsItAfterTheReport) {
  const std::string out = (dir_ / "no-such-dir" / "out.lpd").string();
  // The path already ends in .lpd, so the message repeats it unchanged. The report is expected in
  // full on stdout because the solve itself succeeds; only the save turns the exit code into 1.
  const CliResult result = Run({"solve", (kExamples / "unique-optimum.lpd").string(), "-o", out});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out, Lines(ExpectedReports().at("unique-optimum.lpd").Report));
  EXPECT_EQ(result.Err, "文件保存失败\n" + out +
                            ": cannot create a temporary file: No such file or directory\n");
}

// The version comes from the build's project version and names the licence.
TEST_F(CliTest, VersionNamesTheProgramVersionAndLicence) {
  const CliResult result = Run({"--version"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Err, "");
  // The line feed is part of the prefix, so a longer version, say 1.20 where 1.2 is expected, does
  // not pass.
  EXPECT_TRUE(result.Out.starts_with(std::string("tarnel-cli ") + TARNEL_VERSION + "\n"))
      << result.Out;
  EXPECT_NE(result.Out.find("GPL-3.0-or-later"), std::string::npos) << result.Out;
}

TEST_F(CliTest, WrongUsageExitsWithTwoAndHelpGoesToStdout) {
  const std::string model = (kExamples / "tiny-68.lpd").string();
  // Exit code 2 marks a wrong command line, as opposed to 1 for a file that cannot be read or
  // saved. Several cases name a model that exists, so the arguments alone are at fault.
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"solve"},
      {"show"},
      {"frob", model},
      {"solve", model, model},
      {"show", model, "-o", (dir_ / "out.lpd").string()},
      {"solve", model, "-o"},
      {"solve", "-x", model},
      {"solve", model, "-o", (dir_ / "a.lpd").string(), "-o", (dir_ / "b.lpd").string()},
  };
  for (const auto& args : wrong) {
    const CliResult result = Run(args);
    EXPECT_EQ(result.ExitCode, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(result.Out, "") << ::testing::PrintToString(args);
    EXPECT_TRUE(result.Err.starts_with("用法：\n")) << result.Err;
  }
  // A refused command line must not have written any output on the way.
  EXPECT_FALSE(fs::exists(dir_ / "out.lpd"));
  EXPECT_FALSE(fs::exists(dir_ / "a.lpd"));

  const CliResult help = Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_TRUE(help.Out.starts_with("用法：\n")) << help.Out;
  EXPECT_NE(help.Out.find("tarnel-cli solve MODEL.lpd [-o OUT.lpd]"), std::string::npos);
  EXPECT_NE(help.Out.find("tarnel-cli show MODEL.lpd"), std::string::npos);
  EXPECT_EQ(help.Err, "");
}

// A textbook model the floating-point rules refuse (a pivot on rounding
// residue): the exact answer is printed, the note goes to stderr, exit 0.
TEST_F(CliTest, RefusedModelGetsTheExactAnswerAndTheNote) {
  ModelStore store;
  store.VarCount = 3;
  store.ConsCount = 4;
  AllocModel(store);
  store.CostVec = {6, 7, 0};
  store.VarSign = {Sign::kNonNeg, Sign::kNonNeg, Sign::kNonNeg};
  // The outer index is the variable and the inner one the constraint, so each group is a column:
  // X1 has -2, -1, 0 and -5 in the four rows. At (4, 1, 5) the rows give 26, 12, 25 and 12, which
  // meet 26, >=8, <=25 and >=12, and the objective is 6*4+7*1=31.
  store.CoefMatrix = {{-2, -1, 0, -5}, {9, -8, 0, -3}, {5, 4, 5, 7}};
  store.ConsType = {Relation::kEqual, Relation::kGreaterEqual, Relation::kLessEqual,
                    Relation::kGreaterEqual};
  store.RhsVec = {26, 8, 25, 12};
  const fs::path in = Write("refused.lpd", store, SolveOutcome{});
  const CliResult result = Run({"solve", in.string()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Err, "舍入误差使常规计算不可靠，此结果已改用精确的有理数算术求得\n");
  EXPECT_EQ(result.Out, Lines({"数学模型：MaxZ=6X1+7X2", "          -2X1+9X2+5X3=26",
                               "           -X1-8X2+4X3>=8", "                   5X3<=25",
                               "          -5X1-3X2+7X3>=12", "          X1，X2，X3>=0",
                               "此优化问题有唯一最优解：Opt(X)=(4，1，5)，MaxZ=31"}));
}

TEST_F(CliTest, ManyOptimaOnlyWhenTheOptimalFaceHoldsASecondPoint) {
  // Max -X1; 6X2 >= 30, X1 + 4X2 >= 19, 2X1 + 4X2 <= 36, 10X2 <= 50: the
  // rules end with a zero reduced cost at the degenerate vertex (0, 5),
  // the only optimum.
  ModelStore store;
  store.VarCount = 2;
  store.ConsCount = 4;
  AllocModel(store);
  store.CostVec = {-1, 0};
  store.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
  // Again one group per variable. The first and last rows, 6X2>=30 and 10X2<=50, together force
  // X2=5. The second then asks only for X1>=-1, so X1>=0 decides and -X1 is largest at X1=0. Three
  // boundaries meet at that point in the plane, which makes it degenerate.
  store.CoefMatrix = {{0, 1, 2, 0}, {6, 4, 4, 10}};
  store.ConsType = {Relation::kGreaterEqual, Relation::kGreaterEqual, Relation::kLessEqual,
                    Relation::kLessEqual};
  store.RhsVec = {30, 19, 36, 50};
  const fs::path in = Write("degenerate.lpd", store, SolveOutcome{});
  // The proof's verdict goes to stderr, so stdout remains the plain report.
  const CliResult result = Run({"solve", in.string(), "--verify"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Err, "verified\n");
  EXPECT_EQ(result.Out,
            Lines({"数学模型：MaxZ=-X1", "                6X2>=30", "            X1 +4X2>=19",
                   "           2X1 +4X2<=36", "               10X2<=50", "          X1，X2>=0",
                   "此优化问题有唯一最优解：Opt(X)=(0，5)，MaxZ=0"}));
}

TEST_F(CliTest, VerifySaysWhatItProvedOnStderr) {
  // Having no optimum to verify is not a failure: those runs exit with 0 as well. For single-point
  // the solver's own message comes first, then the verdict.
  const std::map<std::string, std::string> said = {
      {"report-max.lpd", "verified\n"},
      {"many-optima.lpd", "verified\n"},
      {"free-min.lpd", "verified\n"},
      {"two-phase-min.lpd", "verified\n"},
      {"unbounded.lpd", "no optimum to verify\n"},
      {"infeasible.lpd", "no optimum to verify\n"},
      {"single-point.lpd", "可行域可能只含一个点\nno optimum to verify\n"},
  };
  for (const auto& [name, err] : said) {
    // The plain run supplies the expected stdout, so the loop checks that --verify leaves the
    // report unchanged without repeating its text.
    const CliResult plain = Run({"solve", (kExamples / name).string()});
    const CliResult result = Run({"solve", (kExamples / name).string(), "--verify"});
    EXPECT_EQ(result.ExitCode, 0) << name;
    EXPECT_EQ(result.Err, err) << name;
    EXPECT_EQ(result.Out, plain.Out) << name;
  }
  // The option belongs to solve alone and may be given once; otherwise it counts as wrong usage.
  EXPECT_EQ(Run({"show", (kExamples / "report-max.lpd").string(), "--verify"}).ExitCode, 2);
  EXPECT_EQ(
      Run({"solve", (kExamples / "report-max.lpd").string(), "--verify", "--verify"}).ExitCode, 2);
}

}  // namespace
}  // namespace tarnel
