// tarnel-cli plot: the picture written as SVG or PNG, with no display (the
// runner gives the child no DISPLAY), and the exit codes of its failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::ReadText;
using testing::RunCli;

// Runs the plot command on the example models and checks the picture files it leaves behind, along
// with its exit code and messages. The fixture gives a test its own temporary directory for
// output, while the models are read from the source tree. An SVG is searched as text for its tags
// and caption; a PNG is checked by its signature and the size stored in its header. The failure
// tests also check that no picture appears where none should.
const fs::path kExamples = fs::path(TARNEL_SOURCE_DIR) / "examples";

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // The first byte ends up highest: 00 00 03 C0 gives 3*256+192=960. The cast matters where char
  // is signed, since C0 would otherwise be extended to a negative value and spoil the upper bits.
  // The caller must make sure that four bytes exist from the given position.
  for (size_t k = 0; k < 4; ++k) value = (value << 8) | static_cast<uint8_t>(bytes[at + k]);
  return value;
}

class PlotCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnel-plot-XXXXXX").string();
    // mkdtemp creates the directory and writes its unique name over the X's, so it needs a
    // writable buffer, and dir_ may be set only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  CliResult Plot(const std::string& example, const fs::path& out) {
    return RunCli({"plot", (kExamples / example).string(), "-o", out.string()}, dir_);
  }

  fs::path dir_;
};

TEST_F(PlotCommandTest, WritesSvgAndPngForEveryOutcome) {
  // Pieces of the caption (the SVG holds a run of text per script).
  const std::vector<std::pair<std::string, std::string>> examples = {
      {"report-max.lpd", "X=(2, 6)，MaxZ=36"},
      {"many-optima.lpd", "无穷多最优解"},
      {"unbounded.lpd", "目标函数无界"},
      {"infeasible.lpd", "可行域为空"},
  };
  for (const auto& [example, caption] : examples) {
    const fs::path svg = dir_ / (example + ".svg");
    const CliResult svg_run = Plot(example, svg);
    EXPECT_EQ(svg_run.ExitCode, 0) << example;
    EXPECT_EQ(svg_run.Out, "");
    EXPECT_EQ(svg_run.Err, "") << example;
    const std::string svg_text = ReadText(svg);
    EXPECT_NE(svg_text.find("<svg"), std::string::npos) << example;
    EXPECT_NE(svg_text.find("</svg>"), std::string::npos) << example;
    EXPECT_NE(svg_text.find(caption), std::string::npos) << example;

    const fs::path png = dir_ / (example + ".PNG");  // the ending in any case
    const CliResult png_run = Plot(example, png);
    EXPECT_EQ(png_run.ExitCode, 0) << example;
    EXPECT_EQ(png_run.Err, "") << example;
    const std::string png_bytes = ReadText(png);
    // The signature takes 8 bytes and the IHDR chunk's length and type 8 more, which puts the
    // width at 16 and the height at 20. Stopping here on a short file keeps the reads below inside
    // the string.
    ASSERT_GT(png_bytes.size(), 24u) << example;
    EXPECT_EQ(png_bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(BigEndian32(png_bytes, 16), 960u);  // IHDR width
    EXPECT_EQ(BigEndian32(png_bytes, 20), 720u);  // IHDR height
  }
}

TEST_F(PlotCommandTest, ModelWithoutTwoVariablesExitsWithThree) {
  // The models miss the required two variables on both sides: report-min has three, free-min has
  // one.
  for (const char* example : {"report-min.lpd", "tiny-68.lpd", "free-min.lpd"}) {
    const fs::path out = dir_ / "out.svg";
    const CliResult result = Plot(example, out);
    EXPECT_EQ(result.ExitCode, 3) << example;
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "图解法只适用于恰有两个变量的模型\n") << example;
    EXPECT_FALSE(fs::exists(out)) << example;
  }
}

TEST_F(PlotCommandTest, UnreadableModelAndFailedWriteExitWithOne) {
  const CliResult unreadable =
      RunCli({"plot", (dir_ / "missing.lpd").string(), "-o", (dir_ / "a.svg").string()}, dir_);
  EXPECT_EQ(unreadable.ExitCode, 1);
  EXPECT_EQ(unreadable.Err, "该文件已被非法改动\n" + (dir_ / "missing.lpd").string() +
                                ": cannot open the file: No such file or directory\n");
  EXPECT_FALSE(fs::exists(dir_ / "a.svg"));

  // The fixed message, then the file and why (as every writer of the program says it).
  const fs::path unwritable_path = dir_ / "no-such-dir" / "a.png";
  const CliResult unwritable = Plot("report-max.lpd", unwritable_path);
  EXPECT_EQ(unwritable.ExitCode, 1);
  // Just the start is compared, since the system's reason follows the path.
  EXPECT_TRUE(unwritable.Err.starts_with("文件保存失败\n" + unwritable_path.string() + ": "))
      << unwritable.Err;
}

TEST_F(PlotCommandTest, LatticeAddsTheIntegerOptimum) {
  // report-max: x1 <= 4, 2x2 <= 12, 3x1 + 2x2 <= 18; the integer optimum is (2, 6) too.
  const fs::path plain = dir_ / "plain.svg";
  const fs::path lattice = dir_ / "lattice.svg";
  ASSERT_EQ(Plot("report-max.lpd", plain).ExitCode, 0);
  const CliResult run = RunCli(
      {"plot", (kExamples / "report-max.lpd").string(), "--lattice", "-o", lattice.string()}, dir_);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err, "");
  // The plain picture is the control: the words must be missing without --lattice for their
  // presence to show that the option added them.
  EXPECT_EQ(ReadText(plain).find("整数最优解"), std::string::npos);
  EXPECT_NE(ReadText(lattice).find("整数最优解"), std::string::npos);
}

TEST_F(PlotCommandTest, WrongUsageExitsWithTwo) {
  const std::string model = (kExamples / "report-max.lpd").string();
  const std::string svg = (dir_ / "a.svg").string();
  // Covers missing parts, an ending that is neither SVG nor PNG, a second model, a second output,
  // an unknown option and a repeated one.
  const std::vector<std::vector<std::string>> wrong = {
      {"plot"},
      {"plot", model},
      {"plot", model, "-o"},
      {"plot", "-o", svg},
      {"plot", model, "-o", (dir_ / "a.pdf").string()},
      {"plot", model, model, "-o", svg},
      {"plot", model, "-o", svg, "-o", (dir_ / "b.svg").string()},
      {"plot", model, "-x", "-o", svg},
      {"plot", model, "-o", svg, "--lattice", "--lattice"},
  };
  for (const auto& args : wrong) {
    const CliResult result = RunCli(args, dir_);
    EXPECT_EQ(result.ExitCode, 2) << ::testing::PrintToString(args);
    EXPECT_TRUE(result.Err.starts_with("用法：\n")) << result.Err;
  }
  // The directory was fresh, so this one check after the loop covers the cases that named a.svg.
  EXPECT_FALSE(fs::exists(svg));

  const CliResult help = RunCli({"--help"}, dir_);
  EXPECT_NE(help.Out.find("tarnel-cli plot MODEL.lpd -o FILE.svg|FILE.png"), std::string::npos);
}

}  // namespace
}  // namespace tarnel
