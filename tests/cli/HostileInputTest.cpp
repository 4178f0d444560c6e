// Inputs a careless or hostile user gives tarnel-cli: files the user may only
// read, MPS directions hidden in comments, named pipes and directories with a
// model's name, outputs that are the input, files the program's own export
// writes, bytes that are not text, an unusable temporary directory, links to
// nowhere. Each case is a small fixture made in a scratch directory; the
// suite runs this program once more as an ordinary user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "LpFixture.h"
#include "core/files/ModelFile.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::CliOptions;
using testing::CliResult;
using testing::Lp;
using testing::MakeStore;
using testing::ReadText;
using testing::RunCli;

// "DIR/" in a case's arguments and texts stands for the scratch directory.
constexpr std::string_view kDir = "DIR/";

// max 3x + 5y, x <= 4, 2y <= 12, 3x + 2y <= 18: the optimum 36 at (2, 6).
const char* const kWyndorLp =
    "\\ a comment\nmax\n obj: 3 x + 5 y\nst\n a: x <= 4\n b: 2 y <= 12\n c: 3 x + 2 y <= 18\nend\n";
std::string WyndorMps(const std::string& sense_section) {
  return "NAME wyndor\n" + sense_section +
         "ROWS\n N obj\n L a\n L b\n L c\nCOLUMNS\n x obj 3 a 1\n x c 3\n y obj 5 b 2\n y c 2\n"
         "RHS\n rhs a 4 b 12\n rhs c 18\nENDATA\n";
}
constexpr std::string_view kWyndorOptimum = "此优化问题有唯一最优解：Opt(X)=(2，6)，MaxZ=36";
const Lp kWyndor{
    .Cost = {3, 5}, .A = {{1, 0}, {0, 2}, {3, 2}}, .Rel = {"<=", "<=", "<="}, .Rhs = {4, 12, 18}};

class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tarnel-hostile-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  [[nodiscard]] std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // text with every "DIR/" put as the scratch directory.
  [[nodiscard]] std::string Expand(std::string text) const {
    const std::string dir = dir_.string() + "/";
    for (size_t at = text.find(kDir); at != std::string::npos; at = text.find(kDir, at)) {
      text.replace(at, kDir.size(), dir);
      at += dir.size();
    }
    return text;
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  void WriteModel(const std::string& name, const Lp& lp) const {
    std::string path = Path(name);
    ASSERT_TRUE(WriteModelFile(path, MakeStore(lp), SolveOutcome{}));
  }
  [[nodiscard]] const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

struct Hostile {
  std::string Name;
  std::function<void(const Scratch&)> Make;  // the fixture
  std::vector<std::string> Args;
  int Exit = 0;
  std::string Err;                                 // exactly
  std::string OutHas;                              // a line of the report, when not empty
  std::function<void(const Scratch&)> Check = {};  // the files afterwards
  std::vector<std::string> Environment = {};
};

void PrintTo(const Hostile& c, std::ostream* os) { *os << c.Name; }

class HostileInput : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileInput, IsHandled) {
  const Hostile& c = GetParam();
  const Scratch scratch;
  ASSERT_FALSE(scratch.Dir().empty());
  c.Make(scratch);
  std::vector<std::string> args;
  for (const std::string& arg : c.Args) args.push_back(scratch.Expand(arg));
  CliOptions options;
  for (const std::string& entry : c.Environment)
    options.Environment.push_back(scratch.Expand(entry));
  const CliResult result = RunCli(args, scratch.Dir(), options);
  EXPECT_EQ(result.ExitCode, c.Exit) << result.Err;
  EXPECT_EQ(result.Err, scratch.Expand(c.Err));
  if (!c.OutHas.empty()) {
    EXPECT_NE(result.Out.find(c.OutHas + "\n"), std::string::npos) << result.Out;
  }
  if (c.Check) c.Check(scratch);
}

void ExpectText(const Scratch& scratch, const std::string& name, const std::string& text) {
  EXPECT_EQ(ReadText(scratch.Path(name)), text) << name;
}

const Hostile kCases[] = {
    // A model file the user may read but not write.
    {.Name = "ReadOnlyModelFile",
     .Make =
         [](const Scratch& s) {
           s.WriteModel("m.lpd", kWyndor);
           fs::permissions(s.Path("m.lpd"),
                           fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
     .Args = {"solve", "DIR/m.lpd"},
     .OutHas = std::string(kWyndorOptimum)},
    // The MPS direction comes from its own section, not from a comment.
    {.Name = "MpsObjsenseFollowedByACommentSayingMin",
     .Make =
         [](const Scratch& s) {
           s.Write("m.mps", WyndorMps("OBJSENSE\n    MAX\n* note: MIN would be wrong here\n"));
         },
     .Args = {"solve", "DIR/m.mps"},
     .OutHas = std::string(kWyndorOptimum)},
    {.Name = "MpsObjsenseInLowerCase",
     .Make = [](const Scratch& s) { s.Write("m.mps", WyndorMps("OBJSENSE\n    max\n")); },
     .Args = {"solve", "DIR/m.mps"},
     .OutHas = std::string(kWyndorOptimum)},
    {.Name = "MpsObjsenseUnknownWord",
     .Make = [](const Scratch& s) { s.Write("m.mps", WyndorMps("OBJSENSE\n    SIDEWAYS\n")); },
     .Args = {"solve", "DIR/m.mps"},
     .Exit = 1,
     .Err = "无法导入该文件：第 3 行：无法识别的优化方向“SIDEWAYS”（应为 MAX、MAXIMIZE、MIN 或 "
            "MINIMIZE）\n"},
    // Only a regular file is read: no waiting on a pipe, no library text.
    {.Name = "NamedPipeCalledLp",
     .Make = [](const Scratch& s) { ASSERT_EQ(mkfifo(s.Path("p.lp").c_str(), 0600), 0); },
     .Args = {"solve", "DIR/p.lp"},
     .Exit = 1,
     .Err = "无法导入该文件：无法读取该文件：它不是普通文件\n"},
    {.Name = "NamedPipeCalledMps",
     .Make = [](const Scratch& s) { ASSERT_EQ(mkfifo(s.Path("p.mps").c_str(), 0600), 0); },
     .Args = {"convert", "DIR/p.mps", "DIR/out.lpd"},
     .Exit = 1,
     .Err = "无法导入该文件：无法读取该文件：它不是普通文件\n"},
    {.Name = "DirectoryCalledMps",
     .Make = [](const Scratch& s) { fs::create_directory(s.Path("x.mps")); },
     .Args = {"show", "DIR/x.mps"},
     .Exit = 1,
     .Err = "无法导入该文件：无法读取该文件：它不是普通文件\n"},
    // An output that is the input is refused before anything is written.
    {.Name = "ConvertOntoItself",
     .Make = [](const Scratch& s) { s.Write("m.lp", kWyndorLp); },
     .Args = {"convert", "DIR/m.lp", "DIR/m.lp"},
     .Exit = 1,
     .Err = "输出文件就是输入文件，未写入：DIR/m.lp\n",
     .Check = [](const Scratch& s) { ExpectText(s, "m.lp", kWyndorLp); }},
    {.Name = "ConvertOntoALinkToItself",
     .Make =
         [](const Scratch& s) {
           s.Write("m.lp", kWyndorLp);
           fs::create_symlink("m.lp", s.Path("link.lp"));
         },
     .Args = {"convert", "DIR/m.lp", "DIR/link.lp"},
     .Exit = 1,
     .Err = "输出文件就是输入文件，未写入：DIR/link.lp\n",
     .Check = [](const Scratch& s) { ExpectText(s, "m.lp", kWyndorLp); }},
    {.Name = "ConvertOntoAHardLinkToItself",
     .Make =
         [](const Scratch& s) {
           s.Write("m.lp", kWyndorLp);
           fs::create_hard_link(s.Path("m.lp"), s.Path("same.lp"));
         },
     .Args = {"convert", "DIR/same.lp", "DIR/m.lp"},
     .Exit = 1,
     .Err = "输出文件就是输入文件，未写入：DIR/m.lp\n",
     .Check = [](const Scratch& s) { ExpectText(s, "m.lp", kWyndorLp); }},
    {.Name = "SolveOutputIsTheModel",
     .Make = [](const Scratch& s) { s.WriteModel("m.lpd", kWyndor); },
     .Args = {"solve", "DIR/m.lpd", "-o", "DIR/m"},
     .Exit = 1,
     .Err = "输出文件就是输入文件，未写入：DIR/m.lpd\n"},
    {.Name = "PlotOutputIsTheModel",
     .Make =
         [](const Scratch& s) {
           // A model file by another name is read as one.
           s.WriteModel("m.lpd", kWyndor);
           fs::rename(s.Path("m.lpd"), s.Path("m.svg"));
         },
     .Args = {"plot", "DIR/m.svg", "-o", "DIR/m.svg"},
     .Exit = 1,
     .Err = "输出文件就是输入文件，未写入：DIR/m.svg\n"},
    // The messages: valid UTF-8, the real reason, the path.
    {.Name = "UnknownByteInLp",
     .Make = [](const Scratch& s) { s.Write("m.lp", "max\n obj: x \xE5\nst\n c: x <= 1\nend\n"); },
     .Args = {"solve", "DIR/m.lp"},
     .Exit = 1,
     .Err = "无法导入该文件：第 2 行：无法识别的字符“0xE5”\n"},
    {.Name = "MpsWithObjsenseAndNoUsableTmpdir",
     .Make = [](const Scratch& s) { s.Write("m.mps", WyndorMps("OBJSENSE MAX\n")); },
     .Args = {"solve", "DIR/m.mps"},
     .OutHas = std::string(kWyndorOptimum),
     .Environment = {"TMPDIR=DIR/no-such-directory"}},
    {.Name = "PlotIntoAMissingDirectory",
     .Make = [](const Scratch& s) { s.WriteModel("m.lpd", kWyndor); },
     .Args = {"plot", "DIR/m.lpd", "-o", "DIR/no/x.svg"},
     .Exit = 1,
     .Err =
         "文件保存失败\nDIR/no/x.svg: cannot create a temporary file: No such file or directory\n"},
    // Infeasible by 6e-15, which only exact arithmetic tells: no analysis,
    // and the user is told why, not only that exact arithmetic was used.
    {.Name = "RangesOnAnOutcomeFoundExactly",
     .Make =
         [](const Scratch& s) {
           s.Write("hair.lp",
                   "max\n obj: 3 x + 3 y\nst\n a: y <= 2\n b: x + 0.666666666666667 y <= 1\n"
                   " c: 1.33333333333333 x + 1.33333333333333 y = 2\nend\n");
         },
     .Args = {"ranges", "DIR/hair.lp"},
     .Exit = 3,
     .Err = "舍入误差使常规计算不可靠，此结果已改用精确的有理数算术求得\n此优化问题无可行解\n"},
    // A link to a name that does not exist yet: every writer follows it.
    {.Name = "SolveOutputThroughADanglingLink",
     .Make =
         [](const Scratch& s) {
           s.WriteModel("m.lpd", kWyndor);
           fs::create_symlink("made.lpd", s.Path("link.lpd"));
         },
     .Args = {"solve", "DIR/m.lpd", "-o", "DIR/link.lpd"},
     .OutHas = std::string(kWyndorOptimum),
     .Check =
         [](const Scratch& s) {
           EXPECT_TRUE(fs::is_symlink(s.Path("link.lpd")));
           EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.Path("made.lpd"))));
         }},
    {.Name = "PlotOutputThroughADanglingLink",
     .Make =
         [](const Scratch& s) {
           s.WriteModel("m.lpd", kWyndor);
           fs::create_symlink("made.svg", s.Path("link.svg"));
         },
     .Args = {"plot", "DIR/m.lpd", "-o", "DIR/link.svg"},
     .Check =
         [](const Scratch& s) {
           EXPECT_TRUE(fs::is_symlink(s.Path("link.svg")));
           EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.Path("made.svg"))));
         }},
};

INSTANTIATE_TEST_SUITE_P(Cli, HostileInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.Name; });

// A model with no costs (a feasibility model) goes out to LP and MPS and
// comes back as it was.
TEST(HostileInputTest, ZeroObjectiveRoundTripsThroughLpAndMps) {
  const Scratch s;
  const Lp zero{.Cost = {0, 0}, .A = {{1, 1}}, .Rel = {"<="}, .Rhs = {1}};
  s.WriteModel("zero.lpd", zero);
  for (const std::string format : {"lp", "mps"}) {
    SCOPED_TRACE(format);
    const std::string text = s.Path("zero." + format);
    const std::string back = s.Path("back-" + format + ".lpd");
    ASSERT_EQ(RunCli({"convert", s.Path("zero.lpd"), text}, s.Dir()).ExitCode, 0);
    const CliResult result = RunCli({"convert", text, back}, s.Dir());
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    ModelStore read;
    SolveOutcome outcome;
    ASSERT_TRUE(ReadModelFile(back, read, outcome));
    EXPECT_EQ(read, MakeStore(zero));
  }
}

// A note printed after the output comes after it when both streams go to
// one place (a terminal, a log): stdout is flushed first.
TEST(HostileInputTest, NoteAfterTheOutputStaysAfterIt) {
  const Scratch s;
  // One equation in one variable: the feasible region may be a single point.
  s.Write("one.lp", "max\n obj: x\nst\n c: x = 1\nend\n");
  const std::vector<std::string> args = {"steps", s.Path("one.lp"), "--pivots"};
  const CliResult apart = RunCli(args, s.Dir());
  ASSERT_EQ(apart.ExitCode, 0);
  ASSERT_FALSE(apart.Out.empty());
  ASSERT_FALSE(apart.Err.empty());
  const CliResult together = RunCli(args, s.Dir(), {.Environment = {}, .OneStream = true});
  EXPECT_EQ(together.Out, apart.Out + apart.Err);
}

}  // namespace
}  // namespace tarnel
