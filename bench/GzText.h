// The whole text of a model file, gzip or plain, for the benches that read
// collections of models (zlib reads both).
#pragma once

#include <zlib.h>

#include <string>

namespace tarnel {

// False when the file cannot be read.
inline bool ReadModelText(const std::string& path, std::string& text) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) return false;
  char buffer[1 << 16];
  int n = 0;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  gzclose(in);
  return n == 0;
}

}  // namespace tarnel
