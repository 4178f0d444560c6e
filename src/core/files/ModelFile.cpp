// Encoding and decoding of the ".lpd" image, and the two file operations
// built on them. The image is assembled byte by byte in little-endian order,
// so the layout does not depend on the host's byte order or struct padding.
#include "core/files/ModelFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <limits>
#include <new>
#include <optional>
#include <span>

#include "core/files/FileAccess.h"
#include "core/files/ImageBytes.h"
#include "core/files/IntegerBlock.h"

namespace tarnel {
namespace {

constexpr size_t kHeaderSize = 24;

// Sign and relation codes of the file.
constexpr int32_t kSignCodeNonNeg = 1;
constexpr int32_t kSignCodeFree = 2;
constexpr int32_t kRelCodeGreaterEqual = 1;
constexpr int32_t kRelCodeEqual = 2;
constexpr int32_t kRelCodeLessEqual = 3;

// A store whose arrays are shorter than its counts (which no caller should
// produce) still encodes without reading past an array: missing entries
// are written as zeros.
template <typename T>
T EntryOr(const std::vector<T>& values, size_t index, T fallback) {
  return index < values.size() ? values[index] : fallback;
}

int32_t SignCode(const std::string& sign) {
  return sign == kSignNonNeg ? kSignCodeNonNeg : kSignCodeFree;
}

int32_t RelationCode(const std::string& relation) {
  if (relation == kRelGreaterEqual) return kRelCodeGreaterEqual;
  if (relation == kRelEqual) return kRelCodeEqual;
  return kRelCodeLessEqual;
}

std::string_view SignOfCode(int32_t code) {
  return code == kSignCodeNonNeg ? kSignNonNeg : kSignFree;
}

std::string_view RelationOfCode(int32_t code) {
  if (code == kRelCodeGreaterEqual) return kRelGreaterEqual;
  if (code == kRelCodeEqual) return kRelEqual;
  return kRelLessEqual;
}

bool CountInRange(int32_t count) { return count >= 1 && count <= kMaxModelCount; }

}  // namespace

bool HasModelFileSuffix(std::string_view path) {
  // ".lpd" is ASCII and UTF-8 continuation bytes never are, so comparing the
  // last four bytes is the same as comparing the last four characters.
  return path.size() >= kModelFileSuffix.size() && path.ends_with(kModelFileSuffix);
}

std::string WithModelFileSuffix(std::string_view path) {
  std::string result(path);
  if (!HasModelFileSuffix(path)) result += kModelFileSuffix;
  return result;
}

int64_t ModelFileSize(int32_t n, int32_t m) {
  const int64_t vars = n > 0 ? n : 0;
  const int64_t cons = m > 0 ? m : 0;
  const int64_t linear = static_cast<int64_t>(kHeaderSize) + 24 * vars + 12 * cons;
  // vars * cons fits in 62 bits; eight times it may not, and no file is that long.
  if (vars * cons > (std::numeric_limits<int64_t>::max() - linear) / 8) {
    return std::numeric_limits<int64_t>::max();
  }
  return linear + 8 * vars * cons;
}

std::vector<uint8_t> EncodeModel(const ModelStore& store, const SolveOutcome& given) {
  const size_t n = store.VarCount > 0 ? static_cast<size_t>(store.VarCount) : 0;
  const size_t m = store.ConsCount > 0 ? static_cast<size_t>(store.ConsCount) : 0;
  // With an integer or binary variable the main block claims no result: the
  // integer outcome and its point travel in the integer block after it.
  const bool integer = HasIntegerVariables(store);
  SolveOutcome outcome = given;
  if (integer) {
    outcome.SolveState = kNotSolved;
    outcome.ObjValue = 0.0;
  }
  ImageWriter out(static_cast<size_t>(ModelFileSize(store.VarCount, store.ConsCount) +
                                      (integer ? IntegerBlockSize(store.VarCount) : 0)));

  out.Int32(store.VarCount);
  out.Int32(store.ConsCount);
  out.Int32(store.OptType);
  out.Flag(outcome.IsMin);
  out.Real(outcome.ObjValue);
  out.Flag(outcome.AnyNonNeg);
  out.Flag(outcome.AnyFree);
  out.Byte(OutcomeByte(outcome.SolveState));

  for (size_t j = 0; j < n; ++j) out.Real(EntryOr(store.CostVec, j, 0.0));
  for (size_t j = 0; j < n; ++j) out.Int32(SignCode(EntryOr(store.VarSign, j, std::string())));
  for (size_t i = 0; i < m; ++i) out.Int32(RelationCode(EntryOr(store.ConsType, i, std::string())));
  for (size_t i = 0; i < m; ++i) out.Real(EntryOr(store.RhsVec, i, 0.0));
  for (size_t j = 0; j < n; ++j) {
    const std::vector<double> none;
    const std::vector<double>& column = j < store.CoefMatrix.size() ? store.CoefMatrix[j] : none;
    for (size_t i = 0; i < m; ++i) out.Real(EntryOr(column, i, 0.0));
  }
  for (size_t j = 0; j < n; ++j) out.Real(integer ? 0.0 : EntryOr(store.Solution, j, 0.0));
  for (size_t j = 0; j < n; ++j) out.Int32(EntryOr(store.ColWidth, j, int32_t{0}));
  std::vector<uint8_t> image = out.Take();
  if (integer) AppendIntegerBlock(store, image);
  return image;
}

bool DecodeModel(const std::vector<uint8_t>& bytes, ModelStore& store, SolveOutcome& outcome,
                 std::string* why) {
  if (bytes.size() < kHeaderSize) return false;
  ImageReader in(bytes);
  ModelStore loaded;
  SolveOutcome result;
  loaded.VarCount = in.Int32();
  loaded.ConsCount = in.Int32();
  // Check the counts against the length before sizing anything, so a damaged
  // header can neither ask for huge arrays nor make us read past the end.
  if (!CountInRange(loaded.VarCount) || !CountInRange(loaded.ConsCount)) return false;
  if (static_cast<int64_t>(bytes.size()) < ModelFileSize(loaded.VarCount, loaded.ConsCount)) {
    return false;
  }
  loaded.OptType = in.Int32();
  result.IsMin = in.Flag();
  result.ObjValue = in.Real();
  result.AnyNonNeg = in.Flag();
  result.AnyFree = in.Flag();
  result.SolveState = OutcomeFromByte(in.Byte());  // any byte, kept as it is

  try {
    AllocModel(loaded);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const auto n = static_cast<size_t>(loaded.VarCount);
  const auto m = static_cast<size_t>(loaded.ConsCount);
  for (size_t j = 0; j < n; ++j) loaded.CostVec[j] = in.Real();
  for (size_t j = 0; j < n; ++j) loaded.VarSign[j] = SignOfCode(in.Int32());
  for (size_t i = 0; i < m; ++i) loaded.ConsType[i] = RelationOfCode(in.Int32());
  for (size_t i = 0; i < m; ++i) loaded.RhsVec[i] = in.Real();
  for (size_t j = 0; j < n; ++j) {
    for (size_t i = 0; i < m; ++i) loaded.CoefMatrix[j][i] = in.Real();
  }
  for (size_t j = 0; j < n; ++j) loaded.Solution[j] = in.Real();
  for (size_t j = 0; j < n; ++j) loaded.ColWidth[j] = in.Int32();

  const bool main_solution_zero =
      std::all_of(loaded.Solution.begin(), loaded.Solution.end(),
                  [](double v) { return std::bit_cast<uint64_t>(v) == 0; });
  const auto main_size = static_cast<size_t>(ModelFileSize(loaded.VarCount, loaded.ConsCount));
  const std::span<const uint8_t> rest = std::span(bytes).subspan(main_size);
  switch (ReadIntegerBlock(rest, loaded, why)) {
    case IntegerBlockRead::kAbsent:
      break;
    case IntegerBlockRead::kDamaged:
      return false;
    case IntegerBlockRead::kRead:
      // The writer never puts a result into the main block of such a file.
      if (result.SolveState != kNotSolved || std::bit_cast<uint64_t>(result.ObjValue) != 0 ||
          !main_solution_zero) {
        if (why) *why = "integer block after a main block with a result";
        return false;
      }
      break;
  }

  store = std::move(loaded);
  outcome = result;
  return true;
}

namespace {

constexpr std::string_view kNoMemory = "not enough memory for the model";

std::string CountText(int32_t n, int32_t m) {
  return "n = " + std::to_string(n) + ", m = " + std::to_string(m);
}

// A short read: the errno text when the system gave one, else the end.
FileResult ShortRead(int error) {
  if (error != 0) return FileResult::SystemFailure("cannot read the file", error);
  return FileResult::Failure("the file ended while it was read");
}

// The header and exactly the bytes its counts call for; bytes beyond them are
// never read. Fails when the file cannot be opened or ends too early.
FileResult ReadModelImage(const std::string& path, std::vector<uint8_t>& image) {
  std::string why;
  std::optional<ExistingFile> file = ExistingFile::Open(path, &why);
  if (!file) return FileResult::Failure(why);
  image.assign(kHeaderSize, 0);
  errno = 0;
  if (file->Read(image) != kHeaderSize) {
    if (errno != 0) return ShortRead(errno);
    return FileResult::Failure("file shorter than 24 bytes (" + std::to_string(file->Size()) + ")");
  }
  ImageReader header(image);
  const int32_t n = header.Int32();
  const int32_t m = header.Int32();
  if (!CountInRange(n) || !CountInRange(m)) {
    return FileResult::Failure("counts outside 1..1000 (" + CountText(n, m) + ")");
  }
  // A short file with large counts is refused before 8 MB are set aside for it.
  const int64_t needed = ModelFileSize(n, m);
  const int64_t size = file->Size();
  if (size < needed) {
    return FileResult::Failure("file shorter than the " + std::to_string(needed) +
                               " bytes its counts need (" + CountText(n, m) + "; " +
                               std::to_string(size) + " bytes)");
  }
  // After the main block, at most an integer block and one byte more: enough
  // to tell a block followed by stray bytes from a complete one.
  const int64_t after = std::min(size - needed, IntegerBlockSize(n) + 1);
  image.resize(static_cast<size_t>(needed + after));
  const std::span<uint8_t> rest = std::span(image).subspan(kHeaderSize);
  errno = 0;
  if (file->Read(rest) != rest.size()) return ShortRead(errno);
  return FileResult::Success();
}

}  // namespace

FileResult ReadModelFile(const std::string& FileName, ModelStore& store, SolveOutcome& outcome) {
  try {
    std::vector<uint8_t> image;
    FileResult read = ReadModelImage(FileName, image);
    if (!read) return read;
    // The checks above are the decoder's own, so it fails only for memory or
    // for a damaged integer block, which it names.
    std::string why;
    if (!DecodeModel(image, store, outcome, &why)) {
      return FileResult::Failure(why.empty() ? std::string(kNoMemory) : why);
    }
    return FileResult::Success();
  } catch (const std::bad_alloc&) {
    return FileResult::Failure(std::string(kNoMemory));
  }
}

FileResult WriteModelFile(std::string& ProjectPath, const ModelStore& store,
                          const SolveOutcome& outcome) {
  if (!HasModelFileSuffix(ProjectPath)) ProjectPath += kModelFileSuffix;
  try {
    return ReplaceFileContents(ProjectPath, EncodeModel(store, outcome));
  } catch (const std::bad_alloc&) {
    return FileResult::Failure(std::string(kNoMemory));
  }
}

}  // namespace tarnel
