// Files written by other programs: how each is mapped onto the store, what
// the user is told, and what is refused with which reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "core/interchange/GlpkMessages.h"
#include "core/interchange/InterchangeFiles.h"
#include "core/interchange/ModelImport.h"
#include "core/solver/LpFixture.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

constexpr ModelFileKind kLp = ModelFileKind::kCplexLp;
constexpr ModelFileKind kMps = ModelFileKind::kFreeMps;

// One file text and the store it must turn into. Want goes through MakeStore before the
// comparison. Cases that leave out OptType expect 0, a maximisation; the minimising ones set 1.
struct Accepted {
  const char* Name;
  ModelFileKind Kind;
  const char* Text;
  Lp Want;
  // Compared whole and in order. A case that leaves it out expects an empty list, so an unexpected
  // note fails it.
  std::vector<std::string> Notes;
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const Accepted& c, std::ostream* os) { *os << c.Name; }

class ImportAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(ImportAccepted, MapsOntoTheStore) {
  const Accepted& c = GetParam();
  const testing::ScratchDir dir;
  const std::string path = dir.Write(c.Kind == kLp ? "in.lp" : "in.mps", c.Text);
  const ImportResult result = ImportModel(path, c.Kind);
  ASSERT_TRUE(result.Ok) << result.Reason;
  EXPECT_EQ(result.Store, MakeStore(c.Want));
  // Notes carry the final row numbers, so they also fix the order of added rows. In
  // LpBoundsBecomeRows the file's own row is 1, then the bound of x is 2, that of y is 3, w has 4
  // (lower) and 5 (upper), and v has 6.
  EXPECT_EQ(result.Notes, c.Notes);
}

// Columns are numbered by first use: the objective "2 b + 3 a" makes b X1 and a X2, so "a - b"
// becomes {-1, 1}. A lower bound of 0 stays the sign ">=0", so y <= 5 adds just one row; a lower
// bound of 2 or -1 makes the variable free and adds a row of its own. An MPS range of 3 on a "<="
// row with right-hand side 8 means 5 to 8, which becomes two rows in place and moves "bal" from
// row 2 to row 3.
const Accepted kAccepted[] = {
    {.Name = "LpColumnsInOrderOfFirstUse",
     .Kind = kLp,
     .Text = "\\ a comment\nminimize\n cost: 2 b + 3 a\nsubject to\n"
             " r1: a + b >= 4\n r2: a - b <= 1.5\n c: -a = -1\nend\n",
     .Want = {.OptType = 1,
              .Cost = {2, 3},
              .A = {{1, 1}, {-1, 1}, {0, -1}},
              .Rel = {">=", "<=", "="},
              .Rhs = {4, 1.5, -1}}},
    {.Name = "LpBoundsBecomeRows",
     .Kind = kLp,
     .Text = "maximize\n obj: x + y + z + w + v\nsubject to\n c1: x + y + z + w + v <= 10\n"
             "bounds\n x >= 2\n y <= 5\n z free\n -1 <= w <= 4\n v = 3\nend\n",
     .Want = {.Cost = {1, 1, 1, 1, 1},
              .Signs = {"无约束", ">=0", "无约束", "无约束", "无约束"},
              .A = {{1, 1, 1, 1, 1},
                    {1, 0, 0, 0, 0},
                    {0, 1, 0, 0, 0},
                    {0, 0, 0, 1, 0},
                    {0, 0, 0, 1, 0},
                    {0, 0, 0, 0, 1}},
              .Rel = {"<=", ">=", "<=", ">=", "<=", "="},
              .Rhs = {10, 2, 5, -1, 4, 3}},
     .Notes = {"变量“x”（X1）有下界 2，改为无约束变量，另加约束2：X1 >= 2",
               "变量“y”（X2）有上界 5，另加约束3：X2 <= 5",
               "变量“w”（X4）有下界 -1，改为无约束变量，另加约束4：X4 >= -1",
               "变量“w”（X4）有上界 4，另加约束5：X4 <= 4",
               "变量“v”（X5）固定为 3，改为无约束变量，另加约束6：X5 = 3"}},
    {.Name = "LpUpperBoundOnlyMakesTheVariableFree",
     .Kind = kLp,
     .Text = "max\n obj: x\nst\n c1: x >= -8\nbounds\n -inf <= x <= 6\nend\n",
     .Want =
         {.Cost = {1}, .Signs = {"无约束"}, .A = {{1}, {1}}, .Rel = {">=", "<="}, .Rhs = {-8, 6}},
     .Notes = {"变量“x”（X1）有上界 6，改为无约束变量，另加约束2：X1 <= 6"}},
    {.Name = "MpsRangeRowAndFreeRowAndObjsense",
     .Kind = kMps,
     .Text = "NAME demo\nOBJSENSE\n    MAXIMIZE\nROWS\n N profit\n L lim\n N spare\n E bal\n"
             "COLUMNS\n x profit 1.5 lim 1\n x spare 9 bal 1\n y profit -2 lim 1\n"
             "RHS\n rhs lim 8 bal 2\nRANGES\n rng lim 3\nBOUNDS\n FR bnd y\nENDATA\n",
     .Want = {.Cost = {1.5, -2},
              .Signs = {">=0", "无约束"},
              .A = {{1, 1}, {1, 1}, {1, 0}},
              .Rel = {">=", "<=", "="},
              .Rhs = {5, 8, 2}},
     // GLPK drops every free row (MPS's way of giving further objectives).
     .Notes = {"约束“lim”有两个界 5 和 8，拆成约束1（>= 5）和约束2（<= 8）"}},
    {.Name = "MpsWithoutObjsenseIsAMinimisation",
     .Kind = kMps,
     .Text = "NAME\nROWS\n N obj\n G c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 1e-320\n"
             "BOUNDS\n UP bnd x 4\nENDATA\n",
     // GLPK reads numbers below 2.2e-308 as 0.
     .Want = {.OptType = 1, .Cost = {1}, .A = {{1}, {1}}, .Rel = {">=", "<="}, .Rhs = {0, 4}},
     .Notes = {"变量“x”（X1）有上界 4，另加约束2：X1 <= 4"}},
    // The direction is read from its own section only, comments skipped,
    // in any letter case, on its own line or after OBJSENSE.
    {.Name = "MpsObjsenseWithACommentNamingTheOtherDirection",
     .Kind = kMps,
     .Text = "NAME\nOBJSENSE\n    MAX\n* note: MIN would be wrong here\nROWS\n N obj\n L c1\n"
             "COLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 4\nENDATA\n",
     .Want = {.Cost = {1}, .A = {{1}}, .Rel = {"<="}, .Rhs = {4}}},
    {.Name = "MpsObjsenseInLowerCase",
     .Kind = kMps,
     .Text = "NAME\nOBJSENSE\n    max\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\n"
             "RHS\n rhs c1 4\nENDATA\n",
     .Want = {.Cost = {1}, .A = {{1}}, .Rel = {"<="}, .Rhs = {4}}},
    {.Name = "MpsObjsenseOnTheIndicatorLine",
     .Kind = kMps,
     .Text = "NAME\nOBJSENSE Maximize\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\n"
             "RHS\n rhs c1 4\nENDATA\n",
     .Want = {.Cost = {1}, .A = {{1}}, .Rel = {"<="}, .Rhs = {4}}},
    {.Name = "MpsObjsenseMinAfterACommentNamingMax",
     .Kind = kMps,
     .Text = "NAME\nOBJSENSE\n* MAX was tried first\n\n    MINIMIZE\nROWS\n N obj\n L c1\n"
             "COLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 4\nENDATA\n",
     .Want = {.OptType = 1, .Cost = {1}, .A = {{1}}, .Rel = {"<="}, .Rhs = {4}}},
    {.Name = "MpsObjnameOfTheFirstFreeRow",
     .Kind = kMps,
     .Text = "NAME\nOBJNAME\n    cost\nOBJSENSE\n    MAX\nROWS\n N cost\n L c1\n"
             "COLUMNS\n x cost 2 c1 1\nRHS\n rhs c1 4\nENDATA\n",
     .Want = {.Cost = {2}, .A = {{1}}, .Rel = {"<="}, .Rhs = {4}}},
    // A feasibility model: an objective that is empty or all zero gives zero
    // costs (the program's own export writes one so). GLPK's LP reader needs
    // a term in the objective, so an empty one exists only in MPS.
    {.Name = "LpAllZeroObjective",
     .Kind = kLp,
     .Text = "max\n obj: 0 x + 0 y\nst\n c1: x + y <= 1\nend\n",
     .Want = {.Cost = {0, 0}, .A = {{1, 1}}, .Rel = {"<="}, .Rhs = {1}}},
    {.Name = "MpsWithoutObjectiveRow",
     .Kind = kMps,
     .Text = "NAME\nROWS\n L c1\nCOLUMNS\n x c1 1\nRHS\n r c1 1\nENDATA\n",
     .Want = {.OptType = 1, .Cost = {0}, .A = {{1}}, .Rel = {"<="}, .Rhs = {1}}},
};

// gtest needs these names to be unique and made of letters, digits and underscores, so a new case
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Files, ImportAccepted, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.Name); });

struct Refused {
  const char* Name;
  ModelFileKind Kind;
  // A std::string where Accepted has a plain pointer, because ManyColumns and ManyBounds build
  // their texts at run time.
  std::string Text;
  std::string Reason;
};

// A failing case is named, not dumped as raw bytes.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.Name; }

class ImportRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(ImportRefused, SaysWhy) {
  const Refused& c = GetParam();
  const testing::ScratchDir dir;
  const std::string path = dir.Write(c.Kind == kLp ? "in.lp" : "in.mps", c.Text);
  const ImportResult result = ImportModel(path, c.Kind);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Reason, c.Reason);
}

// The objective names x1 to xn and the single row uses x1, so there are exactly n columns and one
// row. n must be at least 1, or the objective has no term.
std::string ManyColumns(int n) {
  std::string text = "max\n obj:";
  for (int j = 1; j <= n; ++j) text += " + x" + std::to_string(j);
  return text + "\nst\n c: x1 <= 1\nend\n";
}

// The y variables appear only under bounds, and each has two finite bounds, which become two rows.
// With n = 500 that is 1 + 2 * 500 = 1001 rows but just 501 columns, so it is the row limit that
// refuses the file.
std::string ManyBounds(int n) {
  std::string text = "max\n obj: x1\nst\n c: x1 <= 1\nbounds\n";
  for (int j = 1; j <= n; ++j) text += " -1 <= y" + std::to_string(j) + " <= 1\n";
  return text + "end\n";
}

const Refused kRefused[] = {
    {"SyntaxErrorNamesTheLine", kLp, "max\n obj: x\nst\n c1: x 4\nend\n",
     "第 4 行：缺少约束类型（<=、= 或 >=）"},
    {"NumberOutOfRange", kLp, "max\n obj: x\nst\n c1: x <= 1e999\nend\n",
     "第 4 行：数值“1e999”超出范围"},
    {"RepeatedVariable", kLp, "max\n obj: x + y\nst\n c1: x + x <= 1\nend\n",
     "第 4 行：变量“x”在同一式子中出现了多次"},
    {"ObjectiveConstant", kMps,
     "NAME\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n r c1 1 obj 5\nENDATA\n",
     "目标函数含常数项 5：本程序的模型没有常数项"},
    {"NoConstraints", kMps, "NAME\nROWS\n N obj\nCOLUMNS\n x obj 1\nENDATA\n", "文件中没有约束"},
    {"TooManyColumns", kLp, ManyColumns(1001), "变量个数 1001 超过 1000"},
    {"TooManyRowsAfterRewrites", kLp, ManyBounds(500),
     "约束个数 1001 超过 1000（含由变量界和双边约束改写出的约束）"},
    {"MpsUnknownRow", kMps, "NAME\nROWS\n N obj\nCOLUMNS\n x obj 1 c9 2\nENDATA\n",
     "第 5 行：找不到行“c9”"},
    {"MpsObjsenseLinesKeepTheirNumbers", kMps,
     "NAME\nOBJSENSE\n  MAX\nROWS\n N obj\nCOLUMNS\n x obj one\nENDATA\n",
     "第 7 行：“one”不是数值"},
    {"ControlCharacter", kLp, std::string("max\n obj: x\x01\nst\n c: x <= 1\nend\n"),
     "第 2 行：含有非法控制字符 0x01"},
    {"EmptyFile", kLp, "", "第 1 行：缺少 minimize 或 maximize 关键字"},
    // A byte that is not UTF-8 is named by its value, so the message stays
    // valid UTF-8; a well-formed character is quoted as it is.
    {"UnknownByte", kLp, std::string("max\n obj: x \xE5\nst\n c: x <= 1\nend\n"),
     "第 2 行：无法识别的字符“0xE5”"},
    {"UnknownCharacter", kLp, std::string("max\n obj: x\nst\n c: x + \xC3\xA9 <= 1\nend\n"),
     "第 4 行：无法识别的字符“0xC3”"},
    // A direction that cannot be read refuses the file, naming the line.
    {"MpsObjsenseUnknownWord", kMps,
     "NAME\nOBJSENSE\n    SIDEWAYS\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nENDATA\n",
     "第 3 行：无法识别的优化方向“SIDEWAYS”（应为 MAX、MAXIMIZE、MIN 或 MINIMIZE）"},
    {"MpsObjsenseTwoDirections", kMps,
     "NAME\nOBJSENSE\n    MAX\n    MIN\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nENDATA\n",
     "第 4 行：OBJSENSE 段只能给出一个优化方向"},
    {"MpsObjsenseWithoutAWord", kMps,
     "NAME\nOBJSENSE\n* MAX\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nENDATA\n",
     "第 2 行：OBJSENSE 段缺少优化方向（MAX 或 MIN）"},
    {"MpsObjnameOfAnotherRow", kMps,
     "NAME\nOBJNAME\n    spare\nROWS\n N obj\n N spare\n L c1\nCOLUMNS\n x obj 1 c1 1\n"
     "ENDATA\n",
     "第 2 行：目标函数行“spare”不是 ROWS 段的第一个 N 行：本程序只把第一个 N 行读作目标函数"},
};

INSTANTIATE_TEST_SUITE_P(Files, ImportRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.Name); });

// The other side of TooManyColumns: 1000 is still within the limit, 1001 is not.
TEST(ImportTest, ThousandColumnsAreAccepted) {
  const testing::ScratchDir dir;
  const ImportResult result = ImportModel(dir.Write("in.lp", ManyColumns(1000)), kLp);
  ASSERT_TRUE(result.Ok) << result.Reason;
  EXPECT_EQ(result.Store.VarCount, 1000);
}

// Two missing paths, a malformed text and a good file are imported under capture, so failure and
// success must both stay silent. gtest's capture redirects the file descriptors, so output printed
// from C code is caught as well.
TEST(ImportTest, MissingFileAndGlpkPrintsNothing) {
  const testing::ScratchDir dir;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const ImportResult lp = ImportModel("/nonexistent/x.lp", kLp);
  const ImportResult mps = ImportModel("/nonexistent/x.mps", kMps);
  const ImportResult bad = ImportModel(dir.Write("bad.lp", "max\n obj: x y\nend\n"), kLp);
  const ImportResult good =
      ImportModel(dir.Write("ok.lp", "max\n obj: x\nst\n c: x <= 1\nend\n"), kLp);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(bad.Ok);
  EXPECT_TRUE(good.Ok);
  EXPECT_FALSE(lp.Ok);
  EXPECT_EQ(lp.Reason, "无法打开或读取该文件");
  EXPECT_EQ(mps.Reason, "无法打开或读取该文件");
}

// Only a regular file is read: a named pipe called *.lp or *.mps is refused
// without waiting for a writer, and so is a directory. Each import runs in a
// child with an alarm, so a read that blocks fails the test, not the suite.
TEST(ImportTest, OnlyRegularFilesAreRead) {
  const testing::ScratchDir dir;
  // Nobody opens these pipes for writing, so a plain blocking open for reading would wait for
  // ever.
  ASSERT_EQ(mkfifo(dir.File("pipe.lp").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir.File("pipe.mps").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder.mps"));
  const struct {
    std::string Name;
    ModelFileKind Kind;
  } cases[] = {{"pipe.lp", kLp}, {"pipe.mps", kMps}, {"folder.mps", kMps}};
  for (const auto& c : cases) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Left unhandled, SIGALRM kills the child after 10 seconds, so a blocked read ends in a
      // signal and not in a normal exit.
      alarm(10);
      const ImportResult result = ImportModel(dir.File(c.Name), c.Kind);
      // The verdict travels as the exit status, since a gtest failure recorded in the child would
      // not reach the parent. _exit skips destructors, so the child's copy of dir does not delete
      // the folder the parent still needs for the next case.
      _exit(!result.Ok && result.Reason == "无法读取该文件：它不是普通文件" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << c.Name << ": the read blocked";
    // WEXITSTATUS means something only after a normal exit. The -1 makes a killed child fail here
    // too, while status 1, a wrong result or reason, fails only here.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << c.Name;
  }
}

// The reader needs no usable temporary directory, even for an MPS file whose
// OBJSENSE section is taken out before GLPK reads it.
TEST(ImportTest, NoTemporaryDirectoryIsNeeded) {
  const testing::ScratchDir dir;
  const std::string path =
      dir.Write("in.mps",
                "NAME\nOBJSENSE\n    MAX\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\n"
                "RHS\n rhs c1 4\nENDATA\n");
  const char* old = std::getenv("TMPDIR");
  // Copied, because a later setenv may overwrite the string that getenv points to.
  const std::string kept = old != nullptr ? old : "";
  setenv("TMPDIR", dir.File("no-such-directory").c_str(), 1);
  const ImportResult result = ImportModel(path, kMps);
  // Put back before the ASSERT below, which leaves the test on failure: later tests in this
  // process build their ScratchDir from TMPDIR. A variable that was unset is unset again, since an
  // empty one is a different state.
  if (old != nullptr) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_TRUE(result.Ok) << result.Reason;
  // 0 is a maximisation. An MPS file that gives no direction is read as a minimisation (1), so
  // this shows that the MAX in the section was used.
  EXPECT_EQ(result.Store.OptType, 0);
}

TEST(GlpkMessagesTest, NoEnglishReachesTheUser) {
  EXPECT_EQ(TranslateGlpkMessage("symbol 'x:' in wrong position"), "符号“x:”的位置不对");
  EXPECT_EQ(TranslateGlpkMessage("keyword 'subjx...' not recognized"), "无法识别的关键字“subjx…”");
  EXPECT_EQ(TranslateGlpkMessage("in fixed MPS format positions 1-2 must be blank"),
            "文件格式错误");
  // The system's own text after the dash is English, so it is left out.
  EXPECT_EQ(TranslateGlpkMessage("read error - Is a directory"), "读文件出错");
  EXPECT_EQ(
      GlpkReadFailure("Reading...\nf.lp:3: warning: x\nf.lp:7: missing lower bound\n", "f.lp"),
      "第 7 行：缺少下界");
  EXPECT_EQ(GlpkReadFailure("Unable to open 'f.lp' - No such file\n", "f.lp"),
            "无法打开或读取该文件");
}

}  // namespace
}  // namespace tarnel
