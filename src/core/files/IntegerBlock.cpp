/*
 * Writes and reads the block that carries variable kinds and the integer outcome behind the main
 * block. The writer and the reader walk the same fields in the same order, so a change to one has
 * to be matched in the other and in the size formula. Reading settles tag, version, length and
 * checksum first, then decodes fields into locals, checks that they agree with each other, and
 * only then moves them into the store. The store's VarCount must be set beforehand, since the
 * expected length comes from it.
 */
#include "core/files/IntegerBlock.h"

#include <algorithm>
#include <bit>

#include "core/files/ImageBytes.h"

namespace tarnel {
namespace {

constexpr size_t kTagSize = 8;

// Fills in for a short array, so that exactly n entries go out and the block keeps the length its
// header states.
template <typename T>
T EntryOr(const std::vector<T>& values, size_t index, T fallback) {
  return index < values.size() ? values[index] : fallback;
}

IntegerBlockRead Damaged(std::string* why, std::string reason) {
  if (why) *why = "integer block: " + std::move(reason);
  return IntegerBlockRead::kDamaged;
}

}  // namespace

// The fixed 56 bytes are 16 of header, 4 codes, 32 for three doubles and the node count, and 4 of
// checksum. Each variable adds a kind byte and two doubles, so n = 3 gives 107.
int64_t IntegerBlockSize(int32_t n) { return 56 + 17 * static_cast<int64_t>(std::max(n, 0)); }

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t byte : bytes) {
    crc ^= byte;
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void AppendIntegerBlock(const ModelStore& store, std::vector<uint8_t>& image) {
  const size_t n = store.VarCount > 0 ? static_cast<size_t>(store.VarCount) : 0;
  const IntegerResult& result = store.Integer;
  ImageWriter out(static_cast<size_t>(IntegerBlockSize(store.VarCount)));
  for (char c : kIntegerBlockTag) out.Byte(static_cast<uint8_t>(c));
  out.Int32(kIntegerBlockVersion);
  out.Int32(static_cast<int32_t>(IntegerBlockSize(store.VarCount)));
  for (size_t j = 0; j < n; ++j) {
    out.Byte(static_cast<uint8_t>(EntryOr(store.VarKinds, j, VarKind::kContinuous)));
  }
  out.Byte(static_cast<uint8_t>(result.Status));
  out.Byte(static_cast<uint8_t>(result.Stop));
  out.Flag(result.HasIncumbent);
  out.Byte(static_cast<uint8_t>(result.Relaxation));
  out.Real(result.ObjValue);
  out.Real(result.Bound);
  out.Real(result.RelaxValue);
  out.Int64(result.Nodes);
  for (size_t j = 0; j < n; ++j) out.Real(EntryOr(store.Solution, j, 0.0));
  for (size_t j = 0; j < n; ++j) out.Real(EntryOr(result.SecondPoint, j, 0.0));
  // The checksum is computed before its own four bytes are appended, so it covers everything ahead
  // of them.
  out.Unsigned32(Crc32(out.Bytes()));
  const std::vector<uint8_t> block = out.Take();
  image.insert(image.end(), block.begin(), block.end());
}

IntegerBlockRead ReadIntegerBlock(std::span<const uint8_t> rest, ModelStore& loaded,
                                  std::string* why) {
  if (rest.size() < kTagSize ||
      !std::equal(kIntegerBlockTag.begin(), kIntegerBlockTag.end(), rest.begin())) {
    return IntegerBlockRead::kAbsent;
  }
  const int32_t n = loaded.VarCount;
  const auto size = static_cast<size_t>(IntegerBlockSize(n));
  // ImageReader does no bounds checks, so the header's 16 bytes must be there before version and
  // length are read.
  if (rest.size() < 16) return Damaged(why, "shorter than its header");
  ImageReader in(rest);
  for (size_t k = 0; k < kTagSize; ++k) (void)in.Byte();
  const int32_t version = in.Int32();
  if (version != kIntegerBlockVersion) {
    return Damaged(why, "unknown version " + std::to_string(version));
  }
  const int32_t length = in.Int32();
  // A negative length is caught before the cast, which would turn it into a huge unsigned value.
  if (length < 0 || static_cast<size_t>(length) != size) {
    return Damaged(why, "length " + std::to_string(length) + " where " + std::to_string(size) +
                            " was expected");
  }
  if (rest.size() != size) {
    return Damaged(why, std::to_string(rest.size()) + " bytes after the main block where " +
                            std::to_string(size) + " were expected");
  }
  // A second reader fetches the checksum, leaving the first one at the kinds, offset 16.
  const uint32_t stored_crc =
      ImageReader(rest.subspan(size - 4)).Unsigned32();  // the last four bytes
  if (Crc32(rest.first(size - 4)) != stored_crc) return Damaged(why, "checksum mismatch");

  const auto count = static_cast<size_t>(n);
  std::vector<VarKind> kinds(count);
  for (size_t j = 0; j < count; ++j) {
    const uint8_t byte = in.Byte();
    if (!IsKnownVarKind(byte)) return Damaged(why, "unknown kind " + std::to_string(byte));
    kinds[j] = static_cast<VarKind>(byte);
  }
  if (!HasIntegerVariables(kinds)) return Damaged(why, "no integer or binary variable");
  IntegerResult result;
  const uint8_t status = in.Byte();
  const uint8_t stop = in.Byte();
  const uint8_t incumbent = in.Byte();
  const uint8_t relaxation = in.Byte();
  if (!IsKnownIntegerStatus(status) || !IsKnownStopReason(stop) || incumbent > 1 ||
      !IsKnownRelaxationState(relaxation)) {
    return Damaged(why, "unknown outcome code");
  }
  result.Status = static_cast<IntegerStatus>(status);
  result.Stop = static_cast<StopReason>(stop);
  result.HasIncumbent = incumbent == 1;
  result.Relaxation = static_cast<RelaxationState>(relaxation);
  result.ObjValue = in.Real();
  result.Bound = in.Real();
  result.RelaxValue = in.Real();
  result.Nodes = in.Int64();
  std::vector<double> solution(count);
  for (size_t j = 0; j < count; ++j) solution[j] = in.Real();
  std::vector<double> second(count);
  for (size_t j = 0; j < count; ++j) second[j] = in.Real();

  // The outcome must say one consistent thing.
  const IntegerStatus s = result.Status;
  const bool optimum = s == IntegerStatus::kUniqueOptimum || s == IntegerStatus::kManyOptima;
  const bool needs_point = optimum || s == IntegerStatus::kUnbounded;
  const bool point_allowed = needs_point || s == IntegerStatus::kStopped;
  // A stop reason is present exactly when the status is stopped. Optimal and unbounded outcomes
  // need a point, a stopped one may have it or not, and any other status must have none.
  if ((s == IntegerStatus::kStopped) != (result.Stop != StopReason::kNone) ||
      (needs_point && !result.HasIncumbent) || (result.HasIncumbent && !point_allowed) ||
      result.Nodes < 0) {
    return Damaged(why, "inconsistent outcome");
  }
  // The test compares bits, so even -0.0, which equals 0.0 as a number, is refused here. For other
  // statuses SecondPoint stays empty, which the writer turns back into zeros.
  if (s == IntegerStatus::kManyOptima) {
    result.SecondPoint = std::move(second);
  } else if (std::any_of(second.begin(), second.end(),
                         [](double v) { return std::bit_cast<uint64_t>(v) != 0; })) {
    return Damaged(why, "a second point without many optima");
  }
  // Nothing is stored until every check has passed, so a damaged block leaves these three fields
  // as they were.
  loaded.VarKinds = std::move(kinds);
  loaded.Integer = std::move(result);
  loaded.Solution = std::move(solution);
  return IntegerBlockRead::kRead;
}

}  // namespace tarnel
