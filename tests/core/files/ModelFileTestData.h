// Shared fixtures of the model file tests: the 68-byte image of a solved
// one-variable model and a model with a distinct value in every field, so a
// shifted section shows.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "core/files/ModelFile.h"

namespace tarnel::testing {

// n = m = 1, Max, ObjValue 12, CostVec (3), ">=0", "<=", RhsVec (4),
// CoefMatrix ((1)), Solution (4), ColWidth (2).
inline std::vector<uint8_t> WorkedExampleBytes() {
  return {
      0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x28, 0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x08, 0x40, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x10, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x40, 0x02, 0x00, 0x00, 0x00,
  };
}

inline ModelStore WorkedExampleStore() {
  ModelStore store;
  store.VarCount = 1;
  store.ConsCount = 1;
  store.OptType = Direction::kMax;
  store.CostVec = {3.0};
  store.VarSign = {Sign::kNonNeg};
  store.ConsType = {Relation::kLessEqual};
  store.RhsVec = {4.0};
  store.CoefMatrix = {{1.0}};
  store.Solution = {4.0};
  store.ColWidth = {2};
  return store;
}

inline SolveOutcome WorkedExampleOutcome() {
  return {.SolveState = kUniqueOptimum,
          .ObjValue = 12.0,
          .IsMin = false,
          .AnyNonNeg = true,
          .AnyFree = false};
}

// Every real is 100*section + 10*j + i + 0.5 style, so no two entries are equal.
inline ModelStore DistinctStore(int32_t n, int32_t m) {
  ModelStore store;
  store.VarCount = n;
  store.ConsCount = m;
  store.OptType = Direction::kMin;
  AllocModel(store);
  for (int32_t j = 0; j < n; ++j) {
    store.CostVec[j] = 100.0 + j + 0.25;
    store.VarSign[j] = j % 2 == 0 ? Sign::kNonNeg : Sign::kFree;
    store.Solution[j] = 300.0 + j + 0.75;
    store.ColWidth[j] = 40 + j;
    for (int32_t i = 0; i < m; ++i) store.CoefMatrix[j][i] = 1000.0 + 10.0 * j + i + 0.125;
  }
  const Relation relations[] = {Relation::kGreaterEqual, Relation::kEqual, Relation::kLessEqual};
  for (int32_t i = 0; i < m; ++i) {
    store.RhsVec[i] = 200.0 + i + 0.5;
    store.ConsType[i] = relations[i % 3];
  }
  return store;
}

inline SolveOutcome DistinctOutcome() {
  return {.SolveState = kManyOptima,
          .ObjValue = -7.5,
          .IsMin = true,
          .AnyNonNeg = true,
          .AnyFree = true};
}

// Little-endian fields read straight from an image, independently of the decoder.
inline uint64_t Bytes64At(const std::vector<uint8_t>& image, size_t offset) {
  uint64_t value = 0;
  for (int k = 0; k < 8; ++k) value |= static_cast<uint64_t>(image.at(offset + k)) << (8 * k);
  return value;
}

inline double RealAt(const std::vector<uint8_t>& image, size_t offset) {
  return std::bit_cast<double>(Bytes64At(image, offset));
}

inline int32_t Int32At(const std::vector<uint8_t>& image, size_t offset) {
  uint32_t value = 0;
  for (int k = 0; k < 4; ++k) value |= static_cast<uint32_t>(image.at(offset + k)) << (8 * k);
  return static_cast<int32_t>(value);
}

inline void PutInt32At(std::vector<uint8_t>& image, size_t offset, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) image.at(offset + k) = static_cast<uint8_t>(bits >> (8 * k));
}

}  // namespace tarnel::testing
