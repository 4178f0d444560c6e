// The integer block of the ".lpd" file: the variables' kinds and the outcome
// of the integer solve, appended after the model's main block when some
// variable is integer or binary. A linear program's file has no such block
// and is byte for byte what it always was.
//
// The main block of such a file claims no result (outcome "not solved",
// objective 0, solution zeros), so a reader that stops at the main block's
// end shows the model without a result it cannot vouch for.
//
// Layout (n = VarCount; offsets from the block's start, little-endian):
//    0  tag "TNLINTEG" (8 ASCII bytes)
//    8  version (int32) = 1
//   12  block length L (int32) = 56 + 17n, the whole block, checksum included
//   16  kinds[n] (byte: 0 continuous, 1 integer, 2 binary)
//   16+n  status (byte, IntegerStatus), stop reason (byte, StopReason),
//         incumbent found (byte 0/1), relaxation (byte, RelaxationState)
//   20+n  objective (double), bound (double), relaxation value (double),
//         node count (int64)
//   52+n  the point found, Solution[n] (double)
//   52+9n second optimal point[n] (double; zeros unless status is 2)
//   52+17n CRC-32 (IEEE 802.3, as zlib's crc32) of bytes 0 .. 51+17n
//
// Reading is strict: bytes after the main block that do not start with the
// tag are ignored, as always; once the tag is there, a block of another
// version, of the wrong length, followed by further bytes, with a byte that
// is no code, an inconsistent outcome, no integer variable or a wrong
// checksum is refused, so integrality is never silently dropped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ModelStore.h"

namespace tarnel {

inline constexpr std::string_view kIntegerBlockTag = "TNLINTEG";
inline constexpr int32_t kIntegerBlockVersion = 1;

// Length of the block for n variables: 56 + 17n.
[[nodiscard]] int64_t IntegerBlockSize(int32_t n);

// Appends the block for store (its kinds, Integer and Solution) to image.
void AppendIntegerBlock(const ModelStore& store, std::vector<uint8_t>& image);

enum class IntegerBlockRead {
  kAbsent,   // no tag: the bytes, if any, are ignored
  kRead,     // the block was read into the store
  kDamaged,  // the tag is there but the block cannot be trusted
};

// Reads the bytes after a main block of n variables (rest may be empty)
// into loaded.VarKinds, loaded.Integer and loaded.Solution; with kDamaged,
// *why says which check failed. loaded must be sized for n.
[[nodiscard]] IntegerBlockRead ReadIntegerBlock(std::span<const uint8_t> rest, ModelStore& loaded,
                                                std::string* why = nullptr);

// CRC-32 of bytes (the polynomial of zlib's crc32).
[[nodiscard]] uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace tarnel
