#include "core/interchange/ScratchCopy.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

namespace tarnel {

ScratchCopy::ScratchCopy(const std::string& text, const std::string& stem,
                         const std::string& suffix) {
  const char* tmpdir = std::getenv("TMPDIR");
  path_ = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/tarnel-" + stem + "-XXXXXX" + suffix;
  const int fd = mkstemps(path_.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    path_.clear();
    return;
  }
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  if (written != text.size()) {
    unlink(path_.c_str());
    path_.clear();
  }
}

ScratchCopy::~ScratchCopy() {
  if (!path_.empty()) unlink(path_.c_str());
}

}  // namespace tarnel
