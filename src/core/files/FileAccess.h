// File access for the model files: reading an existing file as it stands, and
// replacing a file's contents so that a failure never damages the old file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/FileResult.h"

namespace tarnel {

// The reason ExistingFile::Open gives for a name that is not a regular file.
inline constexpr std::string_view kNotRegularFile = "not a regular file";

// An existing regular file opened by exactly the name given, for reading
// only: a file the user may read but not write (mode 444, read-only media,
// another user's file, an installed example) opens like any other. A named
// pipe or a device never blocks the open and is refused. Closed when the
// object goes away.
class ExistingFile {
 public:
  // Nothing, with the reason in *why when given, when the name cannot be
  // opened so or is not a regular file.
  [[nodiscard]] static std::optional<ExistingFile> Open(const std::string& path,
                                                        std::string* why = nullptr);

  ExistingFile(ExistingFile&& other) noexcept;
  ExistingFile& operator=(ExistingFile&& other) noexcept;
  ExistingFile(const ExistingFile&) = delete;
  ExistingFile& operator=(const ExistingFile&) = delete;
  ~ExistingFile();

  // Fills as much of buffer as the file still holds; returns the count read
  // (less than buffer.size() only at the end of the file or on an error).
  [[nodiscard]] size_t Read(std::span<uint8_t> buffer);

  // The file's length in bytes now, or -1 when it cannot be told.
  [[nodiscard]] int64_t Size() const;

 private:
  explicit ExistingFile(int fd) : fd_(fd) {}

  int fd_ = -1;
};

// Reads the whole of the regular file named exactly path into contents
// (opened as ExistingFile does: a pipe, a device or a directory is refused
// without blocking). On failure contents is unspecified and the reason is the
// errno text of the step that failed or "not a regular file".
FileResult ReadWholeFile(const std::string& path, std::string& contents);

// True when both names exist and lead (through any symbolic links) to the
// same file: the same device and inode.
[[nodiscard]] bool SameFile(const std::string& first, const std::string& second);

// Points where a save can be made to fail as a full disk, a failing device or
// an interrupted program would; the reliability tests use them. Empty
// functions leave the ordinary behaviour.
struct ReplaceHooks {
  // Stands in for one write(2) of bytes to the temporary file fd: returns the
  // count written, or -1 with errno set.
  std::function<std::ptrdiff_t(int fd, std::span<const uint8_t> bytes)> Write;
  // Called when the temporary file is complete and flushed, just before the
  // rename; false abandons the save there.
  std::function<bool(const std::string& temp_path)> BeforeRename;
};

// Writes bytes to a new temporary file in path's directory, flushes it to
// disk and renames it over path. The new file gets the old file's mode when
// one is replaced, else 0666 less the umask. A symbolic link at path is
// followed, so the file it names is replaced (or made, when the link
// dangles) and the link stays. Fails, with
// the temporary file removed, path as it was and the reason (the step and
// its errno text), on any failure (including an existing target that is not
// a regular file or that the user may not write: a device or a pipe is never
// replaced).
FileResult ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes,
                               const ReplaceHooks& hooks = {});

}  // namespace tarnel
