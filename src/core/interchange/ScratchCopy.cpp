/*
 * Gives a text a file name by writing it to an anonymous memory file, or to a temporary file on
 * disk when that fails. A memory_fd_ of 0 or more marks the first case, and the destructor relies
 * on it to choose between closing and unlinking.
 */
#include "core/interchange/ScratchCopy.h"

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace tarnel {
namespace {

bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    // write may accept only part of the text, so each pass resumes at the first unwritten byte.
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

ScratchCopy::ScratchCopy(const std::string& text, const std::string& stem,
                         const std::string& suffix) {
  const std::string name = "tarnel-" + stem;
  memory_fd_ = memfd_create(name.c_str(), MFD_CLOEXEC);
  if (memory_fd_ >= 0) {
    const std::string path = "/proc/self/fd/" + std::to_string(memory_fd_);
    if (WriteAll(memory_fd_, text) && access(path.c_str(), R_OK) == 0) {
      path_ = path;
      return;
    }
    close(memory_fd_);
    memory_fd_ = -1;
  }
  const char* tmpdir = std::getenv("TMPDIR");
  path_ = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/" + name + "-XXXXXX" + suffix;
  // mkstemps fills in the X's inside path_ itself and needs the suffix length to find them.
  const int fd = mkstemps(path_.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    path_.clear();
    return;
  }
  const bool written = WriteAll(fd, text);
  close(fd);
  if (!written) {
    unlink(path_.c_str());
    path_.clear();
  }
}

ScratchCopy::~ScratchCopy() {
  if (memory_fd_ >= 0) {
    close(memory_fd_);
  } else if (!path_.empty()) {
    unlink(path_.c_str());
  }
}

}  // namespace tarnel
