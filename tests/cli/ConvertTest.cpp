// tarnel-cli convert, and solve/show on ".lp" and ".mps" files: round trips
// through every format, the exit codes, and what goes to stderr; models with
// integer or binary variables: solve, the node log, the stopped exit code,
// and their files (.lpd with its integer block, .lp and .mps with their
// markers) going round bit for bit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "core/files/ModelFile.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::ReadText;
using testing::RunCli;

// Drives tarnel-cli through RunCli on small models and judges each run by its exit code, stdout
// and stderr, taken apart. The fixture gives each test its own directory; Write puts a model
// there, Run starts the program, and later steps read the files that earlier runs left.
// Conversions are checked by loading the result with ReadModelFile and comparing bits, or by
// comparing whole files. The integer tests share kModel and kReport, so a change to one needs the
// other worked out again.
const fs::path kExamples = fs::path(TARNEL_SOURCE_DIR) / "examples";

class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() /
               ("tarnel-convert-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The process id and test name keep tests running side by side apart. An id can come round
    // again, so leftovers of a killed run are removed before the directory is made.
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(scratch_); }

  std::string Path(const std::string& name) const { return (scratch_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before a
    // caller hands the returned path to the program.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  testing::CliResult Run(const std::vector<std::string>& args) const {
    return RunCli(args, scratch_);
  }

  fs::path scratch_;
};

// The model part of a store, every number by its bits.
std::vector<uint64_t> ModelBits(const ModelStore& s) {
  // The sizes come first, so models of different shape differ even where their numbers run on
  // alike. Bits are stricter than ==: 0.0 and -0.0 count as different. Signs and relations are not
  // in here; callers compare VarSign and ConsType themselves.
  std::vector<uint64_t> bits = {static_cast<uint64_t>(s.VarCount),
                                static_cast<uint64_t>(s.ConsCount),
                                static_cast<uint64_t>(DirectionCode(s.OptType))};
  for (const double v : s.CostVec) bits.push_back(std::bit_cast<uint64_t>(v));
  for (const double v : s.RhsVec) bits.push_back(std::bit_cast<uint64_t>(v));
  for (const auto& column : s.CoefMatrix) {
    for (const double v : column) bits.push_back(std::bit_cast<uint64_t>(v));
  }
  return bits;
}

TEST_F(ConvertTest, RoundTripsOfEveryExampleThroughLpAndMps) {
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() != ".lpd") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ModelStore original;
    SolveOutcome outcome;
    ASSERT_TRUE(ReadModelFile(entry.path().string(), original, outcome));
    for (const std::string text_format : {"lp", "mps"}) {
      const std::string text = Path("m." + text_format);
      const std::string back = Path("back-" + text_format + ".lpd");
      ASSERT_EQ(Run({"convert", entry.path().string(), text}).ExitCode, 0);
      const auto result = Run({"convert", text, back});
      ASSERT_EQ(result.ExitCode, 0) << result.Err;
      EXPECT_EQ(result.Err, "");
      ModelStore read;
      ASSERT_TRUE(ReadModelFile(back, read, outcome));
      EXPECT_EQ(ModelBits(read), ModelBits(original));
      EXPECT_EQ(read.VarSign, original.VarSign);
      EXPECT_EQ(read.ConsType, original.ConsType);
      // outcome was last filled from the converted file, so this shows that conversion yields an
      // unsolved model.
      EXPECT_EQ(outcome.SolveState, kNotSolved);
    }
    // LP -> MPS -> LP writes the same text again.
    ASSERT_EQ(Run({"convert", Path("m.lp"), Path("again.mps")}).ExitCode, 0);
    ASSERT_EQ(Run({"convert", Path("again.mps"), Path("again.lp")}).ExitCode, 0);
    // m.lp is still the text written for this example in the loop above; the next example
    // overwrites it.
    EXPECT_EQ(ReadText(Path("again.lp")), ReadText(Path("m.lp")));
  }
}

TEST_F(ConvertTest, ShowAndSolveReadLpAndMps) {
  const std::string lp = Write("m.lp",
                               "max\n obj: 3 x + 5 y\nst\n a: x <= 4\n b: 2 y <= 12\n"
                               " c: 3 x + 2 y <= 18\nbounds\n y <= 100\nend\n");
  const std::vector<std::string> model = {"数学模型：MaxZ=3X1+5X2",  "            X1    <=4",
                                          "               2X2<=12",  "           3X1+2X2<=18",
                                          "                X2<=100", "          X1，X2>=0"};
  // An upper bound has no place of its own in the model, so y <= 100 becomes a fourth row after
  // the three of the file. The note goes to stderr and leaves the report on stdout unchanged.
  const std::string note = "变量“y”（X2）有上界 100，另加约束4：X2 <= 100\n";
  const auto shown = Run({"show", lp});
  EXPECT_EQ(shown.ExitCode, 0);
  EXPECT_EQ(shown.Out, Lines(model));
  EXPECT_EQ(shown.Err, note);
  std::vector<std::string> solved = model;
  // 2y <= 12 gives y = 6, then 3x + 12 <= 18 gives x = 2, and 3*2 + 5*6 = 36. The added row X2 <=
  // 100 does not bind.
  solved.push_back("此优化问题有唯一最优解：Opt(X)=(2，6)，MaxZ=36");
  ASSERT_EQ(Run({"convert", lp, Path("m.mps")}).ExitCode, 0);
  const auto from_mps = Run({"solve", Path("m.mps")});
  EXPECT_EQ(from_mps.ExitCode, 0);
  EXPECT_EQ(from_mps.Out, Lines(solved));
  EXPECT_EQ(from_mps.Err, "");
}

TEST_F(ConvertTest, ExitCodesAndMessages) {
  const std::string good = Write("good.lp", "min\n obj: x\nst\n c: x >= 1\nend\n");
  const std::string bad = Write("bad.lp", "min\n obj: x\nst\n c: x 1\nend\n");
  const std::string damaged = Write("damaged.lpd", "short");
  struct Case {
    std::vector<std::string> Args;
    int Exit;
    std::string Err;  // exactly, when not empty
  };
  const Case cases[] = {
      {{"convert"}, 2, ""},
      {{"convert", good}, 2, ""},
      {{"convert", good, Path("out.lp"), Path("x.lp")}, 2, ""},
      {{"convert", good, Path("out.txt")}, 2, ""},
      {{"convert", Path("in.xyz"), Path("out.lp")}, 2, ""},
      {{"convert", Path("missing.lp"), Path("out.mps")},
       1,
       "无法导入该文件：无法打开或读取该文件\n"},
      {{"convert", damaged, Path("out.mps")},
       1,
       "该文件已被非法改动\n" + damaged + ": file shorter than 24 bytes (5)\n"},
      {{"convert", bad, Path("out.mps")},
       1,
       "无法导入该文件：第 4 行：缺少约束类型（<=、= 或 >=）\n"},
      {{"convert", good, Path("no/such/dir/out.mps")},
       1,
       "文件保存失败\n" + Path("no/such/dir/out.mps") +
           ": cannot create a temporary file: No such file or directory\n"},
      {{"convert", good, Path("no/such/dir/out.lpd")},
       1,
       "文件保存失败\n" + Path("no/such/dir/out.lpd") +
           ": cannot create a temporary file: No such file or directory\n"},
      {{"solve", bad}, 1, "无法导入该文件：第 4 行：缺少约束类型（<=、= 或 >=）\n"},
      {{"convert", good, Path("out.lpd")}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.size() > 1 ? c.Args[1] : c.Args[0]);
    const auto result = Run(c.Args);
    EXPECT_EQ(result.ExitCode, c.Exit);
    // An empty Err leaves stderr unchecked, for the usage errors and for the successful last case
    // alike.
    if (!c.Err.empty()) {
      EXPECT_EQ(result.Err, c.Err);
    }
    EXPECT_EQ(result.Out, "");
  }
  // Three cases name out.mps as their output and fail on the input, so a failed read must leave no
  // output behind.
  EXPECT_FALSE(fs::exists(Path("out.mps")));
  EXPECT_TRUE(fs::exists(Path("out.lpd")));
}

// max 5x+4y+3z, 6x+4y+2z<=24.5, x+2y+z<=6, x<=10; x, y integer, z binary.
constexpr const char* kModel =
    "Maximize\n obj: 5 x + 4 y + 3 z\nSubject To\n c1: 6 x + 4 y + 2 z <= 24.5\n"
    " c2: x + 2 y + z <= 6\nBounds\n x <= 10\nGeneral\n x y\nBinary\n z\nEnd\n";

// The relaxation's optimum is (25/8, 15/16, 1) with 179/8 = 22.375; the integer one, (3, 1, 1),
// uses 24 of 24.5 and 6 of 6 and gives 15 + 4 + 3 = 22. The result must stay the last entry,
// because the stopped search replaces just that line.
const std::vector<std::string> kReport = {
    "数学模型：MaxZ=5X1+4X2+3X3",
    "           6X1+4X2+2X3<=24.5",
    "            X1+2X2 +X3<=6",
    "            X1        <=10",
    "          X1，X2，X3>=0",
    "          X1，X2为整数变量，X3为0-1变量",
    "此优化问题有唯一整数最优解：Opt(X)=(3，1，1)，MaxZ=22"
    "（整数最优解；线性松弛最优值 MaxZ=22.375；节点数 7）",
};

TEST_F(ConvertTest, IntegerModelSolveSaveShowAndConvertRoundTrip) {
  const std::string lp = Write("k.lp", kModel);
  ASSERT_EQ(Run({"convert", lp, Path("k.lpd")}).ExitCode, 0);
  // The result goes to a second file, so k.lpd stays unsolved and can be compared byte for byte
  // with the conversions below.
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
    ASSERT_EQ(Run({"convert", Path("k.lpd"), Path(text)}).ExitCode, 0);
    ASSERT_EQ(Run({"convert", Path(text), Path("again.lpd")}).ExitCode, 0);
    EXPECT_EQ(ReadText(Path("again.lpd")), ReadText(Path("k.lpd"))) << text;
  }
}

TEST_F(ConvertTest, IntegerNodeLogOneLinePerNode) {
  const std::string lp = Write("k.lp", kModel);
  const auto result = Run({"solve", lp, "--nodes"});
  EXPECT_EQ(result.ExitCode, 0);
  // x1 = 25/8 splits the root into x1<=3 and x1>=4, and node 1 finds (3, 1, 1) with 22. Nodes 2 to
  // 6 then cover every other integer point: x1 below or above 3, x2 below or above 1, x3 = 0. None
  // reaches 22, which is what lets the report call the optimum unique. Node 5 is infeasible as 3 +
  // 2*2 = 7 > 6.
  const std::vector<std::string> log = {
      "node 0 parent - - lp 179/8 status branch x1",
      // x1>=4 waits with the bound floor(179/8) = 22 and is dropped unsolved
      // once 22 is reached: every integer point's objective is a whole number.
      "node 1 parent 0 x1<=3 lp 22 status integer",
      "node 2 parent - x1<=2 lp 19 status pruned",
      "node 3 parent - x1>=4 lp 83/4 status pruned",
      "node 4 parent - x1=3,x2<=0 lp 18 status pruned",
      "node 5 parent - x1=3,x2>=2 lp infeasible status infeasible",
      "node 6 parent - x1=3,x2=1,x3<=0 lp 19 status pruned",
  };
  std::vector<std::string> expected = log;
  expected.insert(expected.end(), kReport.begin(), kReport.end());
  EXPECT_EQ(result.Out, Lines(expected));
}

TEST_F(ConvertTest, IntegerStoppedSearchExitsFour) {
  const std::string lp = Write("k.lp", kModel);
  const auto result = Run({"solve", lp, "--node-limit", "1"});
  EXPECT_EQ(result.ExitCode, 4);
  std::vector<std::string> expected(kReport.begin(), kReport.end() - 1);
  // One node solves only the root. No integer point is known yet, but the objective is whole at
  // integer points, so 179/8 already proves the bound 22.
  expected.push_back(
      "求解已停止（节点数达到上限）：尚未找到整数解，已证明 MaxZ<=22"
      "（线性松弛最优值 MaxZ=22.375；节点数 1）");
  EXPECT_EQ(result.Out, Lines(expected));
}

TEST_F(ConvertTest, IntegerWrongLimitsAreUsageErrors) {
  const std::string lp = Write("k.lp", kModel);
  // The first list names its type because the loop deduces the element type from it; the bare
  // lists after it could not supply one.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"solve", lp, "--node-limit", "0"},
        {"solve", lp, "--node-limit", "x"},
        {"solve", lp, "--time-limit"},
        {"show", lp, "--nodes"}}) {
    EXPECT_EQ(Run(args).ExitCode, 2) << args[2];
  }
}

}  // namespace
}  // namespace tarnel
