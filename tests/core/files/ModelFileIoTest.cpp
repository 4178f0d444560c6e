// Reading and writing real files: exact names, Chinese paths, failed reads
// that change nothing, and saves that never damage the previous file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FileTestHelpers.h"
#include "ModelFileTestData.h"
#include "core/files/FileAccess.h"
#include "core/files/ModelFile.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::DistinctOutcome;
using testing::DistinctStore;
using testing::Entries;
using testing::FileBytes;
using testing::PutFile;
using testing::WorkedExampleBytes;
using testing::WorkedExampleOutcome;
using testing::WorkedExampleStore;

// Gives each test a directory of its own, so Entries(dir_) lists exactly what that test and the
// code under it left behind, stray temporary files included.
class ModelFileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnel-files-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so dir_ may be set only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // Deleting entries needs write permission on the directory. A test that stops while dir_ is
    // read-only would otherwise leave it behind, so the owner's rights come back first. The error
    // codes are dropped so that cleaning up does not throw.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  // A read that fails must leave this model and outcome exactly as they were.
  void ExpectReadFailsUntouched(const fs::path& path) {
    // Filled with a recognisable model rather than defaults, so a reader that clears or half fills
    // its outputs before failing is noticed.
    ModelStore store = DistinctStore(2, 3);
    SolveOutcome outcome = DistinctOutcome();
    EXPECT_FALSE(ReadModelFile(path.string(), store, outcome)) << path;
    EXPECT_EQ(store, DistinctStore(2, 3));
    EXPECT_EQ(outcome, DistinctOutcome());
  }

  fs::path dir_;
};

TEST_F(ModelFileIoTest, WriteThenReadRestoresStoreAndOutcome) {
  // Not const: WriteModelFile takes the path by reference and may extend it. This name already
  // ends in .lpd, so it must come back unchanged.
  std::string path = (dir_ / "model.lpd").string();
  ASSERT_TRUE(WriteModelFile(path, WorkedExampleStore(), WorkedExampleOutcome()));
  EXPECT_EQ(path, (dir_ / "model.lpd").string());
  EXPECT_EQ(FileBytes(path), WorkedExampleBytes());

  // Start from a model of another size, so the read has to replace old contents and not just fill
  // empty ones.
  ModelStore store = DistinctStore(2, 3);
  SolveOutcome outcome = DistinctOutcome();
  ASSERT_TRUE(ReadModelFile(path, store, outcome));
  EXPECT_EQ(store, WorkedExampleStore());
  EXPECT_EQ(outcome, WorkedExampleOutcome());
}

TEST_F(ModelFileIoTest, WriteAddsTheSuffixToTheProjectPath) {
  struct Case {
    std::string name;
    std::string written;
  };
  // The suffix test is case-sensitive: MODEL.LPD does not count as having it and becomes
  // MODEL.LPD.lpd, while done.lpd stays as it is.
  const std::vector<Case> cases = {
      {"model", "model.lpd"},
      {"done.lpd", "done.lpd"},
      {"MODEL.LPD", "MODEL.LPD.lpd"},
      {"线性规划模型", "线性规划模型.lpd"},
  };
  for (const Case& c : cases) {
    std::string path = (dir_ / c.name).string();
    ASSERT_TRUE(WriteModelFile(path, WorkedExampleStore(), WorkedExampleOutcome()));
    // The caller learns the real file name through the same string it passed in.
    EXPECT_EQ(path, (dir_ / c.written).string());
    EXPECT_EQ(FileBytes(dir_ / c.written), WorkedExampleBytes()) << c.written;
  }
  // The full listing also proves that no file was made under the bare names and that no temporary
  // file remains.
  EXPECT_EQ(Entries(dir_),
            (std::set<std::string>{"model.lpd", "done.lpd", "MODEL.LPD.lpd", "线性规划模型.lpd"}));
}

TEST_F(ModelFileIoTest, ChinesePathsAndTheLargestModelRoundTrip) {
  const fs::path sub = dir_ / "模型目录";
  fs::create_directory(sub);
  std::string path = (sub / "最大模型.lpd").string();
  // 1000 is the highest count the reader accepts for variables and for constraints. The size is 24
  // + 24*1000 + 12*1000 + 8*1000*1000 = 8036024 bytes.
  const ModelStore big = DistinctStore(1000, 1000);
  ASSERT_TRUE(WriteModelFile(path, big, DistinctOutcome()));
  EXPECT_EQ(fs::file_size(path), 8036024u);

  ModelStore store;
  SolveOutcome outcome;
  ASSERT_TRUE(ReadModelFile(path, store, outcome));
  EXPECT_EQ(store, big);
  EXPECT_EQ(outcome, DistinctOutcome());
}

// Each failed read names the check or the call that failed; the user sees
// only the fixed message, the terminal and the log see this.
TEST_F(ModelFileIoTest, FailedReadsSayWhy) {
  // With n = 0 and m = 1 the layout would need just 24 + 12 = 36 bytes, fewer than the file holds,
  // so the length check would let this image through and the count check has to stop it.
  std::vector<uint8_t> zero_vars = WorkedExampleBytes();
  testing::PutInt32At(zero_vars, 0, 0);
  // This image is also far too short for 1001 constraints. The expected reason therefore fixes the
  // order: counts are checked before the length they imply.
  std::vector<uint8_t> big_cons = WorkedExampleBytes();
  testing::PutInt32At(big_cons, 4, 1001);
  // n = 2 and m = 3 need 24 + 48 + 36 + 48 = 156 bytes, so dropping the last byte leaves the 155
  // quoted in the final case.
  const std::vector<uint8_t> whole = EncodeModel(DistinctStore(2, 3), DistinctOutcome());
  const struct {
    std::string Name;
    std::vector<uint8_t> Bytes;  // written unless the name is "missing"
    std::string Reason;
  } cases[] = {
      {.Name = "missing", .Bytes = {}, .Reason = "cannot open the file: No such file or directory"},
      {.Name = "empty", .Bytes = {}, .Reason = "file shorter than 24 bytes (0)"},
      {.Name = "header-cut",
       .Bytes = std::vector<uint8_t>(whole.begin(), whole.begin() + 23),
       .Reason = "file shorter than 24 bytes (23)"},
      {.Name = "no-vars", .Bytes = zero_vars, .Reason = "counts outside 1..1000 (n = 0, m = 1)"},
      {.Name = "many-cons",
       .Bytes = big_cons,
       .Reason = "counts outside 1..1000 (n = 1, m = 1001)"},
      {.Name = "body-cut",
       .Bytes = std::vector<uint8_t>(whole.begin(), whole.end() - 1),
       .Reason = "file shorter than the 156 bytes its counts need (n = 2, m = 3; 155 bytes)"},
  };
  for (const auto& c : cases) {
    const fs::path path = dir_ / c.Name;
    // "missing" and "empty" both have no bytes. The name tells them apart: one file is not
    // created, the other exists with length 0.
    if (c.Name != "missing") PutFile(path, c.Bytes);
    ModelStore store;
    SolveOutcome outcome;
    const FileResult read = ReadModelFile(path.string(), store, outcome);
    EXPECT_FALSE(read) << c.Name;
    EXPECT_EQ(read.Reason(), c.Reason) << c.Name;
  }
  ModelStore store;
  SolveOutcome outcome;
  EXPECT_EQ(ReadModelFile(dir_.string(), store, outcome).Reason(), "not a regular file");
  PutFile(dir_ / "whole.lpd", whole);
  const FileResult read = ReadModelFile((dir_ / "whole.lpd").string(), store, outcome);
  EXPECT_TRUE(read);
  EXPECT_EQ(read.Reason(), "");
}

// A failed write names the step that failed.
TEST_F(ModelFileIoTest, FailedWritesSayWhy) {
  // The failure comes at creating the temporary file, before any byte of the model is written.
  std::string into_missing = (dir_ / "no-such-dir" / "m.lpd").string();
  EXPECT_EQ(WriteModelFile(into_missing, WorkedExampleStore(), SolveOutcome{}).Reason(),
            "cannot create a temporary file: No such file or directory");
  fs::create_directory(dir_ / "folder.lpd");
  std::string folder = (dir_ / "folder.lpd").string();
  EXPECT_EQ(WriteModelFile(folder, WorkedExampleStore(), SolveOutcome{}).Reason(),
            "the target is not a regular file");
  // The Write hook takes the place of the real write call. It sets errno and returns -1 as a full
  // disk would, and the reason text must be built from that errno.
  const FileResult full =
      ReplaceFileContents((dir_ / "full.lpd").string(), WorkedExampleBytes(),
                          {.Write = [](int, std::span<const uint8_t>) -> std::ptrdiff_t {
                             errno = ENOSPC;
                             return -1;
                           },
                           .BeforeRename = {}});
  EXPECT_EQ(full.Reason(), "cannot write the temporary file: No space left on device");
  // A write that returns 0 sets no error but makes no progress. It has to count as a failure,
  // because retrying it could go on for ever.
  const FileResult stuck = ReplaceFileContents(
      (dir_ / "stuck.lpd").string(), WorkedExampleBytes(),
      {.Write = [](int, std::span<const uint8_t>) -> std::ptrdiff_t { return 0; },
       .BeforeRename = {}});
  EXPECT_EQ(stuck.Reason(), "the temporary file takes no more bytes");
  // An empty Write hook leaves normal writing in place, so this save gets as far as the rename and
  // is then called off by the hook returning false.
  const FileResult abandoned =
      ReplaceFileContents((dir_ / "gone.lpd").string(), WorkedExampleBytes(),
                          {.Write = {}, .BeforeRename = [](const std::string&) { return false; }});
  EXPECT_EQ(abandoned.Reason(), "the save was abandoned before the rename");
  // The three hooked saves each stopped at a different point, yet neither their targets nor their
  // temporary files remain.
  EXPECT_EQ(Entries(dir_), std::set<std::string>{"folder.lpd"});
}

// Reading, unlike writing, adds no suffix: "model" must fail even though model.lpd lies next to
// it.
TEST_F(ModelFileIoTest, ReadOpensExactlyTheNameGiven) {
  PutFile(dir_ / "model.lpd", WorkedExampleBytes());
  ExpectReadFailsUntouched(dir_ / "model");
  // This one relies on a file system that distinguishes case, as is usual on Linux.
  ExpectReadFailsUntouched(dir_ / "MODEL.LPD");
  ExpectReadFailsUntouched(dir_ / "missing.lpd");
  ExpectReadFailsUntouched(dir_);  // a directory

  // The suffix is not required either; a file with any name opens if its contents are valid.
  PutFile(dir_ / "plain", WorkedExampleBytes());
  ModelStore store;
  SolveOutcome outcome;
  EXPECT_TRUE(ReadModelFile((dir_ / "plain").string(), store, outcome));
  EXPECT_EQ(store, WorkedExampleStore());
}

TEST_F(ModelFileIoTest, TruncatedFilesFailAtEveryLength) {
  const std::vector<uint8_t> image = EncodeModel(DistinctStore(2, 3), DistinctOutcome());
  // Lengths 0 to 23 cut the header and 24 to 155 cut the body, so both length checks are crossed
  // at every possible size.
  for (size_t length = 0; length < image.size(); ++length) {
    const fs::path path = dir_ / "cut.lpd";
    PutFile(path, std::vector<uint8_t>(image.begin(), image.begin() + length));
    // A different model from the one in the file, so that even a partial copy would show.
    ModelStore store = WorkedExampleStore();
    SolveOutcome outcome = WorkedExampleOutcome();
    EXPECT_FALSE(ReadModelFile(path.string(), store, outcome)) << "length " << length;
    EXPECT_EQ(store, WorkedExampleStore());
    EXPECT_EQ(outcome, WorkedExampleOutcome());
  }
}

TEST_F(ModelFileIoTest, BadCountsFailAndExtraBytesAreIgnored) {
  std::vector<uint8_t> image = WorkedExampleBytes();
  // Pads the image to 4096 bytes. The filler does not begin with the integer block's tag, so the
  // reader must ignore it instead of parsing it as a block.
  image.resize(4096, 0x5a);
  PutFile(dir_ / "extra.lpd", image);
  ModelStore store;
  SolveOutcome outcome;
  ASSERT_TRUE(ReadModelFile((dir_ / "extra.lpd").string(), store, outcome));
  EXPECT_EQ(store, WorkedExampleStore());
  EXPECT_EQ(outcome, WorkedExampleOutcome());

  // 0 and 1001 lie just outside the accepted range 1..1000. The other two would give a negative or
  // an overflowing size in 32-bit arithmetic if the count were used before being checked. The file
  // keeps its 4096 bytes, and only n at offset 0 changes.
  for (const int32_t count : {0, -1, 1001, 2147483647}) {
    testing::PutInt32At(image, 0, count);
    PutFile(dir_ / "bad.lpd", image);
    ExpectReadFailsUntouched(dir_ / "bad.lpd");
  }
}

// Opening a pipe for reading normally waits until somebody opens it for writing. Nobody does here,
// so a reader that opened it the ordinary way would hang this test rather than fail it.
TEST_F(ModelFileIoTest, NamedPipeIsRefusedWithoutBlocking) {
  const fs::path fifo = dir_ / "pipe.lpd";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ExpectReadFailsUntouched(fifo);
}

TEST_F(ModelFileIoTest, FailedWriteReturnsFalseAndLeavesNoTrace) {
  PutFile(dir_ / "regular", {1, 2, 3});
  fs::create_directory(dir_ / "folder.lpd");
  const std::vector<fs::path> targets = {
      dir_ / "no-such-dir" / "model.lpd",  // directory does not exist
      dir_ / "regular" / "model.lpd",      // "directory" is a regular file
      dir_ / "folder.lpd",                 // target is a directory
      dir_ / "folder",                     // becomes folder.lpd, a directory
  };
  for (const fs::path& target : targets) {
    // A fresh string for each target, because WriteModelFile may add the suffix to the one it is
    // given.
    std::string path = target.string();
    EXPECT_FALSE(WriteModelFile(path, WorkedExampleStore(), WorkedExampleOutcome())) << target;
  }
  // Neither a temporary file nor a new target may appear beside the two entries made above.
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"regular", "folder.lpd"}));
  EXPECT_EQ(FileBytes(dir_ / "regular"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder.lpd"));
}

TEST_F(ModelFileIoTest, WriteFailingMidwayKeepsThePreviousFile) {
  // The new image is bigger than the file size limit, so writing it fails
  // part way; the old, smaller file must survive. Run in a child process so
  // the limit and the ignored signal do not leak into other tests.
  const fs::path target = dir_ / "keep.lpd";
  PutFile(target, WorkedExampleBytes());
  // The limit could not simply be lifted again afterwards: the child lowers the hard limit too,
  // and an ordinary process may not raise that.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ kills the process at the limit. Ignored, it lets the write fail with an
    // error, which is the path under test.
    std::signal(SIGXFSZ, SIG_IGN);
    // A 20 by 20 model takes 24 + 480 + 240 + 3200 = 3944 bytes, so the write can start but cannot
    // pass 1024. The old file is well below the limit.
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string path = target.string();
    const bool written = WriteModelFile(path, DistinctStore(20, 20), DistinctOutcome()).Ok();
    // _exit skips the exit handlers and stdio buffers inherited from the parent, so no test output
    // is printed twice. The code is inverted: 0 means the write failed as it should, 1 that it
    // claimed success.
    _exit(written ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Checked first because a child killed by a signal has no meaningful exit status.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was reported as a success";
  EXPECT_EQ(FileBytes(target), WorkedExampleBytes());
  EXPECT_EQ(Entries(dir_), std::set<std::string>{"keep.lpd"});
}

TEST_F(ModelFileIoTest, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
  // The umask belongs to the whole process, so the result is kept in a bool and the old mask
  // restored before the ASSERT, which may leave the test early.
  const mode_t old_mask = umask(027);
  std::string fresh = (dir_ / "fresh.lpd").string();
  const bool fresh_written = WriteModelFile(fresh, WorkedExampleStore(), SolveOutcome{}).Ok();
  umask(old_mask);
  ASSERT_TRUE(fresh_written);
  // Mode 0666 with the bits of 027 removed is 0640: read and write for the owner, read for the
  // group, nothing for others.
  EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  std::string kept = (dir_ / "kept.lpd").string();
  PutFile(kept, {9});
  // 0604 is a mode that no common umask gives a new file, so finding it after the save shows that
  // it was taken from the replaced file. It is set after PutFile so that it does not depend on the
  // umask.
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  ASSERT_TRUE(WriteModelFile(kept, WorkedExampleStore(), WorkedExampleOutcome()));
  EXPECT_EQ(FileBytes(kept), WorkedExampleBytes());
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST_F(ModelFileIoTest, SavingThroughASymbolicLinkReplacesTheFileItNames) {
  PutFile(dir_ / "real.lpd", {7, 7, 7});
  // The link's target is relative, so it is resolved from the link's own directory and not from
  // the working directory of the test.
  fs::create_symlink("real.lpd", dir_ / "link.lpd");
  std::string path = (dir_ / "link.lpd").string();
  ASSERT_TRUE(WriteModelFile(path, WorkedExampleStore(), WorkedExampleOutcome()));
  // Renaming a temporary file onto the link's own path would turn the link into a regular file and
  // leave real.lpd stale. The save has to find the file behind the link first.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.lpd"));
  EXPECT_EQ(FileBytes(dir_ / "real.lpd"), WorkedExampleBytes());
}

TEST_F(ModelFileIoTest, ReadOnlyTargetIsNotReplaced) {
  // Permission bits do not stop root, so the refusal expected below could not be relied on.
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const fs::path target = dir_ / "locked.lpd";
  PutFile(target, {4, 5, 6});
  fs::permissions(target, fs::perms::owner_read);
  std::string path = target.string();
  // A rename needs write permission on the directory, not on the file it replaces, so it would
  // succeed here. The refusal therefore has to come from a separate check of the target.
  EXPECT_FALSE(WriteModelFile(path, WorkedExampleStore(), WorkedExampleOutcome()));
  EXPECT_EQ(FileBytes(target), (std::vector<uint8_t>{4, 5, 6}));
}

// A model the user may read but not write opens like any other: a file of
// mode 444 or 400, or one in a directory the user may not write. (Run as
// root this proves little; the suite runs it again as an ordinary user.)
TEST_F(ModelFileIoTest, ReadOnlyFilesOpen) {
  const fs::perms read_only =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const struct {
    std::string Name;
    fs::perms Mode;
  } cases[] = {
      {.Name = "r--r--r--.lpd", .Mode = read_only},
      {.Name = "r--------.lpd", .Mode = fs::perms::owner_read},
  };
  for (const auto& c : cases) {
    const fs::path path = dir_ / c.Name;
    // The bytes go in before the mode is lowered, since afterwards an ordinary user could not open
    // the file for writing.
    PutFile(path, WorkedExampleBytes());
    fs::permissions(path, c.Mode);
    ModelStore store;
    SolveOutcome outcome;
    // The reader must ask for read access alone; opening for reading and writing would fail on
    // both modes.
    const FileResult read = ReadModelFile(path.string(), store, outcome);
    EXPECT_TRUE(read) << c.Name << ": " << read.Reason();
    EXPECT_EQ(store, WorkedExampleStore()) << c.Name;
    EXPECT_EQ(outcome, WorkedExampleOutcome()) << c.Name;
  }
  // The file's directory may not be written either.
  fs::permissions(
      dir_, read_only | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  ModelStore store;
  SolveOutcome outcome;
  EXPECT_TRUE(ReadModelFile((dir_ / "r--r--r--.lpd").string(), store, outcome));
  EXPECT_EQ(store, WorkedExampleStore());
  fs::permissions(dir_, fs::perms::owner_all);
}

}  // namespace
}  // namespace tarnel
