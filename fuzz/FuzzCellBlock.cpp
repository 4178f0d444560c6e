// The clipboard block parser on arbitrary text: it never fails, every row
// has a cell, and writing a parsed block and parsing it again gives the same
// block, whichever way commas are read.
#include <string_view>

#include "FuzzCheck.h"
#include "core/text/CellBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool comma : {true, false}) {
    const tarnel::CellBlock block = tarnel::ParseCellBlock(text, comma);
    size_t cells = 0;
    for (const auto& row : block) {
      tarnel::fuzz::Check(!row.empty(), "a row without cells");
      cells += row.size();
    }
    tarnel::fuzz::Check(cells <= size + 1, "more cells than the text can hold");
    const std::string written = tarnel::FormatCellBlock(block);
    tarnel::fuzz::Check(tarnel::ParseCellBlock(written, comma) == block,
                        "a written block reads back differently");
    tarnel::fuzz::Check(tarnel::ParseCellBlock(written, !comma) == block,
                        "a written block depends on the comma rule");
  }
  return 0;
}
