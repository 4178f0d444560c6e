// A private temporary copy of a text, for readers that take only a file
// name; the copy is gone when the object goes away.
#pragma once

#include <string>

namespace tarnel {

class ScratchCopy {
 public:
  // Puts text into an anonymous file in memory, named to readers of this
  // process as /proc/self/fd/N, so no directory has to be usable; where the
  // system has no such files, into a new file in $TMPDIR (or /tmp) named
  // tarnel-<stem>-XXXXXX<suffix>, readable by this user only. Path() is
  // empty when neither could be made or written completely.
  ScratchCopy(const std::string& text, const std::string& stem, const std::string& suffix = "");
  ScratchCopy(const ScratchCopy&) = delete;
  ScratchCopy& operator=(const ScratchCopy&) = delete;
  ~ScratchCopy();

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int memory_fd_ = -1;  // the anonymous file, kept open while the copy lives
};

}  // namespace tarnel
