// A private temporary copy of a text, for readers that take only a file
// name; the file is removed when the copy goes away.
#pragma once

#include <string>

namespace tarnel {

class ScratchCopy {
 public:
  // Writes text to a new file in $TMPDIR (or /tmp) named
  // tarnel-<stem>-XXXXXX<suffix>, readable by this user only. Path() is
  // empty when the file could not be made or written completely.
  ScratchCopy(const std::string& text, const std::string& stem, const std::string& suffix = "");
  ScratchCopy(const ScratchCopy&) = delete;
  ScratchCopy& operator=(const ScratchCopy&) = delete;
  ~ScratchCopy();

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tarnel
