// Model file reading on arbitrary bytes, through DecodeModel and through a
// real file with ReadModelFile. Every input either reads fully, and then
// encoding the result gives back the first 24 + 24n + 12m + 8nm input bytes
// (with flag bytes and codes in their written form), followed by the integer
// block exactly as it was read when the model has one, or fails with the
// store and the outcome exactly as they were. Both ways must agree.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/files/IntegerBlock.h"
#include "core/files/ModelFile.h"

namespace {

using tarnel::ModelStore;
using tarnel::SolveOutcome;
using tarnel::fuzz::Check;

int32_t Int32At(const std::vector<uint8_t>& b, size_t offset) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(b[offset + k]) << (8 * k);
  return static_cast<int32_t>(v);
}

void PutInt32At(std::vector<uint8_t>& b, size_t offset, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) b[offset + k] = static_cast<uint8_t>(v >> (8 * k));
}

// The input as the writer would have written what it says: flag bytes 0/1,
// sign codes 1/2, relation codes 1/2/3; cut to the length its counts need.
std::vector<uint8_t> WrittenForm(std::vector<uint8_t> b, int64_t n, int64_t m) {
  b.resize(static_cast<size_t>(24 + 24 * n + 12 * m + 8 * n * m));
  for (const size_t flag : {12, 21, 22}) b[flag] = b[flag] != 0 ? 1 : 0;
  for (int64_t j = 0; j < n; ++j) {
    const size_t at = static_cast<size_t>(24 + 8 * n + 4 * j);
    PutInt32At(b, at, Int32At(b, at) == 1 ? 1 : 2);
  }
  for (int64_t i = 0; i < m; ++i) {
    const size_t at = static_cast<size_t>(24 + 12 * n + 4 * i);
    const int32_t code = Int32At(b, at);
    PutInt32At(b, at, code == 1 || code == 2 ? code : 3);
  }
  return b;
}

// What the store held before each read: a small model with a NaN, so that
// "unchanged" is checked bit for bit.
ModelStore Previous() {
  ModelStore s;
  s.VarCount = 1;
  s.ConsCount = 1;
  s.OptType = 1;
  s.CostVec = {std::numeric_limits<double>::quiet_NaN()};
  s.VarSign = {"无约束"};
  s.ConsType = {"="};
  s.RhsVec = {-2.5};
  s.CoefMatrix = {{7.0}};
  s.Solution = {3.0};
  s.ColWidth = {-9};
  return s;
}

constexpr SolveOutcome kPreviousOutcome{tarnel::kInfeasible, -0.0, true, false, true};

bool Unchanged(const ModelStore& s, const SolveOutcome& o) {
  const ModelStore p = Previous();
  return tarnel::EncodeModel(s, o) == tarnel::EncodeModel(p, kPreviousOutcome) &&
         s.VarSign == p.VarSign && s.ConsType == p.ConsType && s.CostVec.size() == 1 &&
         s.CoefMatrix.size() == 1 && s.CoefMatrix[0].size() == 1;
}

// One scratch file for the whole run, removed at exit. Memory-backed when
// possible: creating a file on some disks costs milliseconds, which would
// slow the run a hundredfold.
const std::string& ScratchFile() {
  static const std::string path = [] {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string dir = tmpdir && *tmpdir ? tmpdir : "/tmp";
    if (!(tmpdir && *tmpdir) && access("/dev/shm", W_OK) == 0) dir = "/dev/shm";
    std::string name = dir + "/tarnel-fuzz-XXXXXX";
    const int fd = mkstemp(name.data());
    Check(fd >= 0, "scratch file");
    close(fd);
    return name;
  }();
  static const bool removed_at_exit = std::atexit([] { unlink(ScratchFile().c_str()); }) == 0;
  (void)removed_at_exit;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);

  ModelStore store = Previous();
  SolveOutcome outcome = kPreviousOutcome;
  const bool decoded = tarnel::DecodeModel(bytes, store, outcome);
  if (decoded) {
    const int64_t n = store.VarCount;
    const int64_t m = store.ConsCount;
    Check(n >= 1 && n <= 1000 && m >= 1 && m <= 1000, "counts outside 1..1000 were read");
    Check(store.CostVec.size() == static_cast<size_t>(n) &&
              store.RhsVec.size() == static_cast<size_t>(m),
          "arrays not sized by the counts");
    std::vector<uint8_t> expected = WrittenForm(bytes, n, m);
    if (tarnel::HasIntegerVariables(store)) {
      // A block is read only when it is exactly what the writer writes.
      const size_t main_size = expected.size();
      Check(bytes.size() ==
                main_size + static_cast<size_t>(tarnel::IntegerBlockSize(static_cast<int32_t>(n))),
            "an integer block of the wrong length was read");
      expected.insert(expected.end(), bytes.begin() + static_cast<std::ptrdiff_t>(main_size),
                      bytes.end());
    }
    Check(tarnel::EncodeModel(store, outcome) == expected,
          "re-encoding differs from the bytes read");
  } else {
    Check(Unchanged(store, outcome), "a failed decode changed the store");
  }

  FILE* file = std::fopen(ScratchFile().c_str(), "wb");
  Check(file != nullptr, "scratch file open");
  Check(std::fwrite(data, 1, size, file) == size, "scratch file write");
  std::fclose(file);
  ModelStore from_file = Previous();
  tarnel::SolveOutcome from_file_outcome = kPreviousOutcome;
  const bool read = tarnel::ReadModelFile(ScratchFile(), from_file, from_file_outcome).Ok();
  Check(read == decoded, "ReadModelFile and DecodeModel disagree");
  if (read) {
    Check(tarnel::EncodeModel(from_file, from_file_outcome) == tarnel::EncodeModel(store, outcome),
          "ReadModelFile read other values than DecodeModel");
  } else {
    Check(Unchanged(from_file, from_file_outcome), "a failed read changed the store");
  }
  return 0;
}
