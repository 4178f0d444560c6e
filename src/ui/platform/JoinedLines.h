// Lines of the core's texts as one text for a read-only text box, one line
// after another with no newline after the last.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace tarnel {

[[nodiscard]] inline QString JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return QString::fromStdString(text);
}

}  // namespace tarnel
