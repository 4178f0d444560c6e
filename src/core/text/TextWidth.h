// Widths of report texts, counted as the double-byte code page counts them:
// one per ASCII character, two per Chinese character or full-width mark.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarnel {

// Width of a UTF-8 text: 1 per code point below 0x80, 2 per other code point.
[[nodiscard]] int32_t TextWidth(std::string_view utf8);

}  // namespace tarnel
