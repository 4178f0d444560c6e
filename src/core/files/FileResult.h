// The result of a file operation: success, or failure with the reason in
// words (the errno text of the call that failed, or the check the contents
// failed). The reason is for a terminal or a log; what the user is told
// stays the caller's own fixed message ("该文件已被非法改动", "文件保存失败").
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tarnel {

class [[nodiscard]] FileResult {
 public:
  [[nodiscard]] static FileResult Success() { return FileResult(true, {}); }
  // A failure always carries a reason.
  [[nodiscard]] static FileResult Failure(std::string reason) {
    if (reason.empty()) reason = "unknown failure";
    return FileResult(false, std::move(reason));
  }
  // "what: " followed by the system's text for the errno value error.
  [[nodiscard]] static FileResult SystemFailure(std::string_view what, int error);

  [[nodiscard]] bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // Empty on success.
  [[nodiscard]] const std::string& Reason() const { return reason_; }

 private:
  FileResult(bool ok, std::string reason) : ok_(ok), reason_(std::move(reason)) {}

  bool ok_;
  std::string reason_;
};

}  // namespace tarnel
