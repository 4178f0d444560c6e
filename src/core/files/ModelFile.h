// The ".lpd" model file: a flat little-endian image of the model store and
// the outcome of its last solve, fields packed with no padding.
//
//   0  VarCount n (int32)     4  ConsCount m (int32)    8  OptType (int32)
//  12  IsMin (byte)          13  ObjValue (double)     21  AnyNonNeg (byte)
//  22  AnyFree (byte)        23  SolveState (byte, OutcomeByte)
//  24  CostVec[n], sign codes[n] (int32), relation codes[m] (int32),
//      RhsVec[m], CoefMatrix (variable by variable, n*m), Solution[n],
//      ColWidth[n] (int32)
// A complete file is 24 + 24n + 12m + 8nm bytes. A model with an integer or
// binary variable adds the integer block after it (IntegerBlock.h, where its
// layout is) and writes the main block's outcome as "not solved".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/FileResult.h"
#include "core/model/ModelStore.h"
#include "core/model/SolveOutcome.h"

namespace tarnel {

inline constexpr std::string_view kModelFileSuffix = ".lpd";
inline constexpr int32_t kMaxModelCount = 1000;

// True when the last four characters of the name are exactly ".lpd"
// (case-sensitive; a name shorter than four never matches).
[[nodiscard]] bool HasModelFileSuffix(std::string_view path);

// The name followed by ".lpd" unless it already ends in it.
[[nodiscard]] std::string WithModelFileSuffix(std::string_view path);

// Length of a complete file for n variables and m constraints,
// 24 + 24n + 12m + 8nm, computed in 64 bits (negative counts give no
// sections; a length beyond the 64-bit range gives INT64_MAX).
[[nodiscard]] int64_t ModelFileSize(int32_t n, int32_t m);

// The file image of a store and its outcome.
[[nodiscard]] std::vector<uint8_t> EncodeModel(const ModelStore& store,
                                               const SolveOutcome& outcome);

// Decodes an image. On success fills store and outcome and returns true; on
// failure (counts outside 1..1000, image shorter than the counts require, a
// damaged integer block, named in *why) returns false and leaves both
// untouched. Extra bytes that do not start an integer block are ignored.
[[nodiscard]] bool DecodeModel(const std::vector<uint8_t>& bytes, ModelStore& store,
                               SolveOutcome& outcome, std::string* why = nullptr);

// Reads the file named exactly FileName into store and the outcome stored
// with it. Fails, with store and outcome untouched, when it cannot be read
// or is not a complete model file; the reason is the errno text of the step
// that failed or the check, e.g. "file shorter than 24 bytes (10)" or
// "counts outside 1..1000 (n = 0, m = 3)".
FileResult ReadModelFile(const std::string& FileName, ModelStore& store, SolveOutcome& outcome);

// Appends ".lpd" to ProjectPath when it lacks it, then writes the file
// through a temporary file in the same directory renamed over the target, so
// a failed save never damages the previous file. Fails, with the reason
// ReplaceFileContents gives, when the file could not be written (the target
// is then as it was).
FileResult WriteModelFile(std::string& ProjectPath, const ModelStore& store,
                          const SolveOutcome& outcome);

}  // namespace tarnel
