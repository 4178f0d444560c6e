// Little-endian field writer and reader for the model file's image, so the
// layout does not depend on the host's byte order or struct padding.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tarnel {

class ImageWriter {
 public:
  explicit ImageWriter(size_t size) { bytes_.reserve(size); }

  void Byte(uint8_t value) { bytes_.push_back(value); }
  void Flag(bool value) { Byte(value ? 1 : 0); }
  void Int32(int32_t value) { Unsigned(static_cast<uint32_t>(value), 4); }
  void Int64(int64_t value) { Unsigned(static_cast<uint64_t>(value), 8); }
  void Real(double value) { Unsigned(std::bit_cast<uint64_t>(value), 8); }
  void Unsigned32(uint32_t value) { Unsigned(value, 4); }

  [[nodiscard]] size_t Size() const { return bytes_.size(); }
  [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void Unsigned(uint64_t value, int count) {
    for (int k = 0; k < count; ++k) bytes_.push_back(static_cast<uint8_t>(value >> (8 * k)));
  }

  std::vector<uint8_t> bytes_;
};

// Reads fields in order from bytes whose length the caller has checked.
class ImageReader {
 public:
  explicit ImageReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t Byte() { return bytes_[offset_++]; }
  bool Flag() { return Byte() != 0; }
  int32_t Int32() { return static_cast<int32_t>(static_cast<uint32_t>(Unsigned(4))); }
  int64_t Int64() { return static_cast<int64_t>(Unsigned(8)); }
  double Real() { return std::bit_cast<double>(Unsigned(8)); }
  uint32_t Unsigned32() { return static_cast<uint32_t>(Unsigned(4)); }

 private:
  uint64_t Unsigned(int count) {
    uint64_t value = 0;
    for (int k = 0; k < count; ++k) value |= static_cast<uint64_t>(Byte()) << (8 * k);
    return value;
  }

  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
};

}  // namespace tarnel
