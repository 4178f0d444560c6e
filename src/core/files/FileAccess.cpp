#include "core/files/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

namespace tarnel {
namespace {

// The directory part of a path, for placing the temporary file next to it.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The process umask. /proc gives it without changing it; the fallback has to
// set it briefly and restore it.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Umask:")) {
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    }
  }
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A symbolic link is resolved so that saving through it replaces the file it
// names rather than the link itself; a link to a name that does not exist
// yet (a dangling link) is followed too, and the file it names is made.
std::string ResolveTarget(const std::string& path) {
  std::string target = path;
  // As many links as the system itself follows in one name (its ELOOP limit).
  for (int hop = 0; hop < 40; ++hop) {
    struct stat link_info {};
    if (lstat(target.c_str(), &link_info) != 0 || !S_ISLNK(link_info.st_mode)) return target;
    char resolved[PATH_MAX];
    if (realpath(target.c_str(), resolved) != nullptr) return resolved;
    const ssize_t length = readlink(target.c_str(), resolved, sizeof resolved - 1);
    if (length <= 0) return target;
    const std::string next(resolved, static_cast<size_t>(length));
    target = next.front() == '/' ? next : DirectoryOf(target) + "/" + next;
  }
  return target;
}

FileResult WriteAll(int fd, std::span<const uint8_t> bytes, const ReplaceHooks& hooks) {
  while (!bytes.empty()) {
    errno = 0;
    const std::ptrdiff_t written =
        hooks.Write ? hooks.Write(fd, bytes) : write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return FileResult::SystemFailure("cannot write the temporary file", errno);
    // A write that takes nothing would never finish the file: it is a failure
    // like any other, not a reason to try again for ever.
    if (written == 0) return FileResult::Failure("the temporary file takes no more bytes");
    if (static_cast<size_t>(written) > bytes.size()) {
      return FileResult::Failure("a write reported more bytes than it was given");
    }
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return FileResult::Success();
}

// Makes the rename itself durable. A failure here does not undo the save.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::optional<ExistingFile> ExistingFile::Open(const std::string& path, std::string* why) {
  const auto fail = [why](std::string reason) {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  // O_NONBLOCK keeps a named pipe from blocking the open; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fail(FileResult::SystemFailure("cannot open the file", errno).Reason());
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    return fail(FileResult::SystemFailure("cannot examine the file", error).Reason());
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    return fail(std::string(kNotRegularFile));
  }
  return ExistingFile(fd);
}

ExistingFile::ExistingFile(ExistingFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ExistingFile& ExistingFile::operator=(ExistingFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

ExistingFile::~ExistingFile() {
  if (fd_ >= 0) close(fd_);
}

size_t ExistingFile::Read(std::span<uint8_t> buffer) {
  size_t total = 0;
  while (total < buffer.size()) {
    const ssize_t got = read(fd_, buffer.data() + total, buffer.size() - total);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<size_t>(got);
  }
  return total;
}

int64_t ExistingFile::Size() const {
  struct stat info {};
  if (fstat(fd_, &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

FileResult ReadWholeFile(const std::string& path, std::string& contents) {
  std::string why;
  std::optional<ExistingFile> file = ExistingFile::Open(path, &why);
  if (!file) return FileResult::Failure(why);
  contents.clear();
  std::vector<uint8_t> buffer(size_t{1} << 16);
  while (true) {
    errno = 0;
    const size_t got = file->Read(buffer);
    contents.append(reinterpret_cast<const char*>(buffer.data()), got);
    if (got == buffer.size()) continue;
    if (errno != 0) return FileResult::SystemFailure("cannot read the file", errno);
    return FileResult::Success();
  }
}

bool SameFile(const std::string& first, const std::string& second) {
  struct stat one {};
  struct stat two {};
  return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &two) == 0 &&
         one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

FileResult ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes,
                               const ReplaceHooks& hooks) {
  const std::string target = ResolveTarget(path);

  mode_t mode = 0666 & ~CurrentUmask();
  struct stat old_info {};
  const bool replacing = stat(target.c_str(), &old_info) == 0;
  if (replacing) {
    // Only a regular file the user may write is replaced: a read-only file
    // stays protected, as it would against opening it for writing.
    if (!S_ISREG(old_info.st_mode)) return FileResult::Failure("the target is not a regular file");
    if (access(target.c_str(), W_OK) != 0) {
      return FileResult::SystemFailure("the target may not be written", errno);
    }
    mode = old_info.st_mode & 07777;
  }

  const std::string directory = DirectoryOf(target);
  std::string temp_name = directory + "/.tarnel-save-XXXXXX";
  const int fd = mkostemp(temp_name.data(), O_CLOEXEC);
  if (fd < 0) return FileResult::SystemFailure("cannot create a temporary file", errno);

  FileResult result = WriteAll(fd, bytes, hooks);
  if (result && replacing && (old_info.st_uid != geteuid() || old_info.st_gid != getegid())) {
    // Keep the old owner when we are allowed to; when not, the file is ours,
    // as any newly saved file would be.
    [[maybe_unused]] const int kept_owner = fchown(fd, old_info.st_uid, old_info.st_gid);
  }
  if (result && fchmod(fd, mode) != 0) {
    result = FileResult::SystemFailure("cannot set the file mode", errno);
  }
  if (result && fsync(fd) != 0) result = FileResult::SystemFailure("cannot flush the file", errno);
  if (close(fd) != 0 && result) result = FileResult::SystemFailure("cannot close the file", errno);
  if (result && hooks.BeforeRename && !hooks.BeforeRename(temp_name)) {
    result = FileResult::Failure("the save was abandoned before the rename");
  }
  if (result && rename(temp_name.c_str(), target.c_str()) != 0) {
    result = FileResult::SystemFailure("cannot rename the temporary file over the target", errno);
  }
  if (!result) {
    unlink(temp_name.c_str());
    return result;
  }
  SyncDirectory(directory);
  return result;
}

}  // namespace tarnel
