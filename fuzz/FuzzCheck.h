// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer then saves the input that broke it), and a small reader that
// takes typed values from the fuzzer's bytes.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace tarnel::fuzz {

inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Hands out the input bytes as values, front first; zeros once they run out.
class ByteSource {
 public:
  explicit ByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] bool Empty() const { return pos_ >= bytes_.size(); }

  uint8_t Byte() { return pos_ < bytes_.size() ? bytes_[pos_++] : 0; }

  template <typename T>
  T Raw() {
    std::array<uint8_t, sizeof(T)> buffer{};
    for (size_t k = 0; k < buffer.size(); ++k) buffer[k] = Byte();
    return std::bit_cast<T>(buffer);
  }

  // A value in 0 .. limit-1 from one byte (limit at most 256).
  int Below(int limit) { return Byte() % limit; }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace tarnel::fuzz
