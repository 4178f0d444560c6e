// GLPK's reader messages in the user's language. GLPK reports a refused file
// as "NAME:LINE: message"; the user sees "第 LINE 行：" and the message in
// Chinese, never GLPK's English text.
#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// The reason to show for a file GLPK refused to read, from everything GLPK
// printed while reading file_name (as GLPK was given it). The first error
// line decides; warnings are skipped. A message not in the table becomes a
// general "文件格式错误" with its line; no line at all means the file could
// not be opened or read.
[[nodiscard]] std::string GlpkReadFailure(std::string_view captured, std::string_view file_name);

// One GLPK error message (the text after "NAME:LINE: ", without its line
// feed) in Chinese; the names and numbers it quotes are kept, except that a
// byte that is not part of well-formed UTF-8 is written 0xHH, so the text is
// always valid UTF-8.
[[nodiscard]] std::string TranslateGlpkMessage(std::string_view message);

}  // namespace tarnel
