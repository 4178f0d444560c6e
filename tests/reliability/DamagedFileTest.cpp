// Damaged and hostile model files: every damage of a valid image either reads
// exactly as the reading rules say, or fails with the store, the outcome and
// the rest of the solver state untouched. The expected result comes from a
// reader written here from the file table alone (fixed offsets, no shared
// code), so the two readers check each other.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/files/ModelFile.h"
#include "core/files/ModelFileTestData.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Loaded {
  ModelStore Store;
  SolveOutcome Outcome;
};

uint64_t Little(const Bytes& b, size_t offset, int size) {
  uint64_t value = 0;
  for (int k = 0; k < size; ++k) value |= static_cast<uint64_t>(b[offset + k]) << (8 * k);
  return value;
}

int32_t Int32(const Bytes& b, size_t offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(Little(b, offset, 4)));
}

double Real(const Bytes& b, size_t offset) { return std::bit_cast<double>(Little(b, offset, 8)); }

// The reading rules: the header; counts n and m in 1..1000; the file at
// least 24 + 24n + 12m + 8nm bytes long; every field at its table offset;
// sign code 1 is ">=0" and any other "无约束"; relation code 1 is ">=", 2 is
// "=" and any other "<="; any non-zero flag byte is true; reals and the
// state byte as stored; bytes after the last field ignored.
std::optional<Loaded> ReadByTheRules(const Bytes& b) {
  if (b.size() < 24) return std::nullopt;
  const int64_t n = Int32(b, 0);
  const int64_t m = Int32(b, 4);
  if (n < 1 || n > 1000 || m < 1 || m > 1000) return std::nullopt;
  if (static_cast<int64_t>(b.size()) < 24 + 24 * n + 12 * m + 8 * n * m) return std::nullopt;
  Loaded r;
  ModelStore& s = r.Store;
  s.VarCount = static_cast<int32_t>(n);
  s.ConsCount = static_cast<int32_t>(m);
  s.OptType = DirectionFromCode(Int32(b, 8));
  r.Outcome.IsMin = b[12] != 0;
  r.Outcome.ObjValue = Real(b, 13);
  r.Outcome.AnyNonNeg = b[21] != 0;
  r.Outcome.AnyFree = b[22] != 0;
  r.Outcome.SolveState = OutcomeFromByte(b[23]);
  s.CoefMatrix.assign(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(m)));
  for (int64_t j = 0; j < n; ++j) {
    s.CostVec.push_back(Real(b, 24 + 8 * j));
    s.VarSign.push_back(Int32(b, 24 + 8 * n + 4 * j) == 1 ? Sign::kNonNeg : Sign::kFree);
    s.Solution.push_back(Real(b, 24 + 12 * n + 12 * m + 8 * n * m + 8 * j));
    s.ColWidth.push_back(Int32(b, 24 + 20 * n + 12 * m + 8 * n * m + 4 * j));
    for (int64_t i = 0; i < m; ++i) {
      s.CoefMatrix[j][i] = Real(b, 24 + 12 * n + 12 * m + 8 * (j * m + i));
    }
  }
  for (int64_t i = 0; i < m; ++i) {
    const int32_t code = Int32(b, 24 + 12 * n + 4 * i);
    s.ConsType.push_back(code == 1   ? Relation::kGreaterEqual
                         : code == 2 ? Relation::kEqual
                                     : Relation::kLessEqual);
    s.RhsVec.push_back(Real(b, 24 + 12 * n + 4 * m + 8 * i));
  }
  return r;
}

// Equal to the last bit (NaN payloads included), with every array sized as
// the counts say.
void ExpectSameBits(const ModelStore& actual, const SolveOutcome& actual_outcome,
                    const Loaded& expected, const std::string& what) {
  const ModelStore& e = expected.Store;
  ASSERT_EQ(actual.VarCount, e.VarCount) << what;
  ASSERT_EQ(actual.ConsCount, e.ConsCount) << what;
  ASSERT_EQ(actual.CostVec.size(), e.CostVec.size()) << what;
  ASSERT_EQ(actual.Solution.size(), e.Solution.size()) << what;
  ASSERT_EQ(actual.ColWidth.size(), e.ColWidth.size()) << what;
  ASSERT_EQ(actual.RhsVec.size(), e.RhsVec.size()) << what;
  ASSERT_EQ(actual.CoefMatrix.size(), e.CoefMatrix.size()) << what;
  for (const auto& column : actual.CoefMatrix) ASSERT_EQ(column.size(), e.RhsVec.size()) << what;
  EXPECT_EQ(actual.VarSign, e.VarSign) << what;
  EXPECT_EQ(actual.ConsType, e.ConsType) << what;
  EXPECT_EQ(EncodeModel(actual, actual_outcome), EncodeModel(e, expected.Outcome)) << what;
}

// A model different from every damaged image, with a NaN in it so that a
// "changed" check cannot be fooled by NaN != NaN.
Loaded PreviousModel() {
  Loaded p{testing::WorkedExampleStore(), testing::WorkedExampleOutcome()};
  p.Store.CostVec[0] = std::numeric_limits<double>::quiet_NaN();
  return p;
}

struct Damage {
  std::string Name;
  Bytes Image;
};

Bytes WithInt32(Bytes image, size_t offset, int32_t value) {
  testing::PutInt32At(image, offset, value);
  return image;
}

// Every damage the tests apply to one valid image of n variables and m rows.
std::vector<Damage> DamagesOf(const Bytes& good, int32_t n, int32_t m) {
  std::vector<Damage> all;
  for (size_t length = 0; length <= good.size(); ++length) {
    all.push_back({"cut to " + std::to_string(length), Bytes(good.begin(), good.begin() + length)});
  }
  const int32_t counts[] = {-1,
                            0,
                            1,
                            n - 1,
                            n + 1,
                            999,
                            1000,
                            1001,
                            std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min(),
                            -1000};
  for (const int32_t count : counts) {
    all.push_back({"n = " + std::to_string(count), WithInt32(good, 0, count)});
    all.push_back({"m = " + std::to_string(count), WithInt32(good, 4, count)});
  }
  const int32_t codes[] = {0, 1, 2, 3, 7, 255, -1, 256 + 1, std::numeric_limits<int32_t>::min()};
  for (const int32_t code : codes) {
    for (int32_t j = 0; j < n; ++j) {
      all.push_back({"sign code " + std::to_string(j) + " = " + std::to_string(code),
                     WithInt32(good, 24 + 8 * n + 4 * j, code)});
    }
    for (int32_t i = 0; i < m; ++i) {
      all.push_back({"relation code " + std::to_string(i) + " = " + std::to_string(code),
                     WithInt32(good, 24 + 12 * n + 4 * i, code)});
    }
  }
  for (const size_t flag : {12, 21, 22, 23}) {
    for (const uint8_t value : {0, 1, 2, 3, 4, 7, 255}) {
      Bytes image = good;
      image[flag] = value;
      all.push_back({"byte " + std::to_string(flag) + " = " + std::to_string(value), image});
    }
  }
  for (const size_t extra : {1, 7, 4096}) {
    for (const uint8_t fill : {0x00, 0xFF}) {
      Bytes image = good;
      image.resize(good.size() + extra, fill);
      all.push_back({std::to_string(extra) + " bytes appended", image});
    }
  }
  for (size_t offset = 0; offset < good.size(); ++offset) {
    Bytes image = good;
    image[offset] ^= 0xFF;
    all.push_back({"byte " + std::to_string(offset) + " inverted", image});
  }
  return all;
}

// n = 2, m = 3 with distinct values everywhere, and the 68-byte image of the
// one-by-one model (Max 3x1, x1 <= 4), whose counts are easy to shift into a
// still-readable file.
struct Base {
  int32_t n;
  int32_t m;
  Bytes image;
};

std::vector<Base> Bases() {
  return {{2, 3, EncodeModel(testing::DistinctStore(2, 3), testing::DistinctOutcome())},
          {1, 1, testing::WorkedExampleBytes()}};
}

TEST(DamagedFileTest, DecodingReadsByTheRulesOrChangesNothing) {
  int reads = 0;
  int failures = 0;
  for (const Base& base : Bases()) {
    for (const Damage& damage : DamagesOf(base.image, base.n, base.m)) {
      const Loaded previous = PreviousModel();
      ModelStore store = previous.Store;
      SolveOutcome outcome = previous.Outcome;
      const bool read = DecodeModel(damage.Image, store, outcome);
      const std::optional<Loaded> expected = ReadByTheRules(damage.Image);
      ASSERT_EQ(read, expected.has_value()) << damage.Name;
      ExpectSameBits(store, outcome, expected ? *expected : previous, damage.Name);
      (read ? reads : failures)++;
    }
  }
  // Both kinds must be well represented, or the table has lost its point.
  EXPECT_GT(reads, 200);
  EXPECT_GT(failures, 200);
}

class DamagedFileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "tarnel-damaged-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Put(const Bytes& bytes) const {
    const fs::path path = dir_ / "damaged.lpd";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir_;
};

// The same table through real files, with the rest of the solver state
// watched too: a read may set the five outcome fields and nothing else.
TEST_F(DamagedFileIoTest, ReadingReadsByTheRulesOrChangesNothing) {
  for (const Base& base : Bases()) {
    for (const Damage& damage : DamagesOf(base.image, base.n, base.m)) {
      const fs::path path = Put(damage.Image);
      const Loaded previous = PreviousModel();
      ModelStore store = previous.Store;
      SolveOutcome outcome = previous.Outcome;

      const FileResult read = ReadModelFile(path.string(), store, outcome);
      const std::optional<Loaded> expected = ReadByTheRules(damage.Image);
      ASSERT_EQ(read.Ok(), expected.has_value()) << damage.Name << ": " << read.Reason();
      EXPECT_EQ(read.Reason().empty(), read.Ok()) << damage.Name;
      ExpectSameBits(store, outcome, expected ? *expected : previous, damage.Name);
    }
  }
}

// Names that are no model file at all: each fails without blocking and
// without touching the store.
TEST_F(DamagedFileIoTest, ThingsThatAreNotFilesFail) {
  fs::create_directory(dir_ / "folder.lpd");
  ASSERT_EQ(mkfifo((dir_ / "pipe.lpd").c_str(), 0600), 0);
  fs::create_symlink("nowhere.lpd", dir_ / "dangling.lpd");
  fs::create_symlink("folder.lpd", dir_ / "to-folder.lpd");
  const std::vector<std::string> paths = {(dir_ / "folder.lpd").string(),
                                          (dir_ / "pipe.lpd").string(),
                                          (dir_ / "dangling.lpd").string(),
                                          (dir_ / "to-folder.lpd").string(),
                                          (dir_ / "missing.lpd").string(),
                                          "",
                                          "/dev/null",
                                          "/proc/self/status"};
  for (const std::string& path : paths) {
    const Loaded previous = PreviousModel();
    ModelStore store = previous.Store;
    SolveOutcome outcome = previous.Outcome;
    EXPECT_FALSE(ReadModelFile(path, store, outcome)) << path;
    ExpectSameBits(store, outcome, previous, path);
  }
}

}  // namespace
}  // namespace tarnel
