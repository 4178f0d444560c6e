// Widths of UTF-8 texts as the double-byte code page counts them.
#include "core/text/TextWidth.h"

namespace tarnel {
namespace {

// Number of bytes of the sequence a lead byte starts, 0 when it starts none.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

int32_t TextWidth(std::string_view utf8) {
  int32_t width = 0;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const int length = SequenceLength(lead);
    if (length == 1) {
      width += 1;
      ++pos;
      continue;
    }
    // A malformed byte stands for one replacement character, which is as
    // wide as any other non-ASCII character.
    size_t taken = 1;
    if (length > 1 && pos + static_cast<size_t>(length) <= utf8.size()) {
      bool complete = true;
      for (int k = 1; k < length; ++k) {
        complete = complete && IsContinuation(static_cast<unsigned char>(utf8[pos + k]));
      }
      if (complete) taken = static_cast<size_t>(length);
    }
    width += 2;
    pos += taken;
  }
  return width;
}

}  // namespace tarnel
