// Saving never loses data: whatever goes wrong during a save (no such
// directory, a target that is a directory, a pipe or a device, a directory
// the user may not write, a full disk, a failing device, the program dying
// between writing and renaming), the previous file stays intact byte for byte
// and the failure is reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/files/FileAccess.h"
#include "core/files/FileTestHelpers.h"
#include "core/files/ModelFile.h"
#include "core/files/ModelFileTestData.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::DistinctOutcome;
using testing::DistinctStore;
using testing::Entries;
using testing::FileBytes;
using testing::PutFile;
using testing::WorkedExampleBytes;

class SafeSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "tarnel-safe-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
    target_ = dir_ / "keep.lpd";
    PutFile(target_, WorkedExampleBytes());
    // A model large enough that its image takes many writes of a few bytes.
    image_ = EncodeModel(DistinctStore(12, 9), DistinctOutcome());
  }

  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  // The previous file is as it was and nothing else is left in the directory.
  void ExpectPreviousFileIntact() const {
    EXPECT_EQ(FileBytes(target_), WorkedExampleBytes());
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"keep.lpd"});
  }

  fs::path dir_;
  fs::path target_;
  std::vector<uint8_t> image_;
};

// write(2) replaced by one that takes at most `chunk` bytes a call and fails
// with `error` on call number `fail_at` (counting from 1; 0 = never).
ReplaceHooks ChunkedWrites(size_t chunk, int fail_at, int error, int* calls) {
  ReplaceHooks hooks;
  hooks.Write = [=](int fd, std::span<const uint8_t> bytes) -> std::ptrdiff_t {
    ++*calls;
    if (*calls == fail_at) {
      if (error == 0) return 0;  // a write that takes nothing
      errno = error;
      return -1;
    }
    return write(fd, bytes.data(), std::min(bytes.size(), chunk));
  };
  return hooks;
}

TEST_F(SafeSaveTest, InjectedWriteFailuresKeepThePreviousFile) {
  struct Case {
    const char* name;
    size_t chunk;
    int fail_at;
    int error;
  };
  const Case cases[] = {
      {"disk full at once", 1 << 20, 1, ENOSPC},
      {"disk full part way", 100, 7, ENOSPC},
      {"device error on the last write", 100, static_cast<int>((image_.size() + 99) / 100), EIO},
      {"file too large", 37, 3, EFBIG},
      {"a write that takes nothing", 64, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    EXPECT_FALSE(ReplaceFileContents(target_.string(), image_,
                                     ChunkedWrites(c.chunk, c.fail_at, c.error, &calls)));
    EXPECT_EQ(calls, c.fail_at);
    ExpectPreviousFileIntact();
  }
}

TEST_F(SafeSaveTest, ShortAndInterruptedWritesStillWriteEveryByte) {
  int calls = 0;
  ReplaceHooks hooks = ChunkedWrites(7, 0, 0, &calls);
  bool interrupted = false;
  const auto chunked = hooks.Write;
  hooks.Write = [&](int fd, std::span<const uint8_t> bytes) -> std::ptrdiff_t {
    if (!interrupted) {  // a signal arrives during the first write
      interrupted = true;
      errno = EINTR;
      return -1;
    }
    return chunked(fd, bytes);
  };
  ASSERT_TRUE(ReplaceFileContents(target_.string(), image_, hooks));
  EXPECT_EQ(FileBytes(target_), image_);
  EXPECT_EQ(calls, static_cast<int>((image_.size() + 6) / 7));
  EXPECT_EQ(Entries(dir_), std::set<std::string>{"keep.lpd"});
}

TEST_F(SafeSaveTest, SaveAbandonedBeforeTheRenameKeepsThePreviousFile) {
  ReplaceHooks hooks;
  int seen = 0;
  hooks.BeforeRename = [&](const std::string& temp_path) {
    ++seen;
    // The new image is complete beside the old file, which is untouched.
    EXPECT_EQ(FileBytes(temp_path), image_);
    EXPECT_EQ(fs::path(temp_path).parent_path(), dir_);
    EXPECT_EQ(FileBytes(target_), WorkedExampleBytes());
    return false;
  };
  EXPECT_FALSE(ReplaceFileContents(target_.string(), image_, hooks));
  EXPECT_EQ(seen, 1);
  ExpectPreviousFileIntact();
}

// The program dies between writing the new file and renaming it (a crash, a
// kill, a power cut after the flush): the previous file is intact and the
// new image lies complete in the temporary file beside it.
TEST_F(SafeSaveTest, ProgramDyingBeforeTheRenameKeepsThePreviousFile) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplaceHooks hooks;
    hooks.BeforeRename = [](const std::string&) -> bool { _exit(42); };
    std::string path = target_.string();
    (void)ReplaceFileContents(path, image_, hooks);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 42) << "the save never reached the rename";

  EXPECT_EQ(FileBytes(target_), WorkedExampleBytes());
  std::set<std::string> names = Entries(dir_);
  ASSERT_EQ(names.size(), 2u);
  names.erase("keep.lpd");
  const std::string leftover = *names.begin();
  EXPECT_TRUE(leftover.starts_with(".tarnel-save-")) << leftover;
  EXPECT_EQ(FileBytes(dir_ / leftover), image_);

  // The next save is not disturbed by what the dead one left.
  std::string path = target_.string();
  ASSERT_TRUE(WriteModelFile(path, DistinctStore(12, 9), DistinctOutcome()));
  EXPECT_EQ(FileBytes(target_), image_);
}

// Targets that are not regular files are refused before anything is created,
// and a pipe or device is left exactly as it was. Only after the code has
// been seen to refuse a device made here is the real /dev/full tried.
TEST_F(SafeSaveTest, NonRegularTargetsAreRefusedAndNeverReplaced) {
  fs::create_directory(dir_ / "folder.lpd");
  ASSERT_EQ(mkfifo((dir_ / "pipe.lpd").c_str(), 0600), 0);
  const bool have_device = mknod((dir_ / "full.lpd").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
  if (have_device) fs::create_symlink("full.lpd", dir_ / "link-to-device.lpd");
  const std::set<std::string> before = Entries(dir_);

  std::vector<fs::path> targets = {dir_ / "no-such-dir" / "model.lpd", dir_ / "folder.lpd",
                                   dir_ / "folder", dir_ / "pipe.lpd", dir_ / "pipe"};
  if (have_device) {
    targets.push_back(dir_ / "full.lpd");
    targets.push_back(dir_ / "link-to-device.lpd");
  }
  for (const fs::path& target : targets) {
    std::string path = target.string();
    EXPECT_FALSE(WriteModelFile(path, DistinctStore(2, 2), SolveOutcome{})) << target;
  }
  EXPECT_EQ(Entries(dir_), before);
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.lpd"));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder.lpd"));
  EXPECT_EQ(FileBytes(target_), WorkedExampleBytes());
  if (!have_device) GTEST_SKIP() << "no permission to make a device node here";

  struct stat made {};
  ASSERT_EQ(lstat((dir_ / "full.lpd").c_str(), &made), 0);
  EXPECT_TRUE(S_ISCHR(made.st_mode));
  EXPECT_EQ(made.st_rdev, makedev(1, 7));
  if (HasFailure()) return;  // the refusal is not proven: keep away from /dev

  struct stat full_before {};
  if (stat("/dev/full", &full_before) != 0 || !S_ISCHR(full_before.st_mode)) return;
  const std::set<std::string> dev_before = Entries("/dev");
  // Through a link named like a model file, and by its own name (which the
  // writer would extend to /dev/full.lpd, so the lower layer is called).
  fs::create_symlink("/dev/full", dir_ / "link-to-dev-full.lpd");
  std::string via_link = (dir_ / "link-to-dev-full.lpd").string();
  EXPECT_FALSE(WriteModelFile(via_link, DistinctStore(2, 2), SolveOutcome{}));
  EXPECT_FALSE(ReplaceFileContents("/dev/full", image_));
  struct stat full_after {};
  ASSERT_EQ(stat("/dev/full", &full_after), 0);
  EXPECT_TRUE(S_ISCHR(full_after.st_mode));
  EXPECT_EQ(full_after.st_ino, full_before.st_ino);
  EXPECT_EQ(full_after.st_rdev, full_before.st_rdev);
  EXPECT_EQ(Entries("/dev"), dev_before);
}

// A directory the user may not write: the temporary file cannot be made, so
// the save fails and the file in it stays as it was. Root may write any
// directory, so as root the save runs in a child that has become "nobody".
TEST_F(SafeSaveTest, ReadOnlyDirectoryKeepsThePreviousFile) {
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  fs::permissions(target_, fs::perms::all);  // the file itself could be written
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    std::string path = target_.string();
    _exit(WriteModelFile(path, DistinctStore(12, 9), SolveOutcome{}) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 3) << "could not drop root";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was reported as written";
  fs::permissions(dir_, fs::perms::owner_all);
  ExpectPreviousFileIntact();
}

}  // namespace
}  // namespace tarnel
