// The integer block after the main block: what an integer model's file holds,
// what a reader that knows only the main block sees, and the strict checks
// that refuse a damaged block rather than read the model as continuous.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FileTestHelpers.h"
#include "ModelFileTestData.h"
#include "core/files/IntegerBlock.h"
#include "core/files/ModelFile.h"

namespace tarnel {
namespace {

namespace fs = std::filesystem;
using testing::DistinctOutcome;
using testing::DistinctStore;
using testing::Int32At;
using testing::PutFile;
using testing::PutInt32At;
using testing::RealAt;

// n = 3, m = 2: X1 binary, X2 continuous, X3 integer, solved with many optima.
ModelStore IntegerStore() {
  ModelStore store = DistinctStore(3, 2);
  store.VarKinds = {VarKind::kBinary, VarKind::kContinuous, VarKind::kInteger};
  store.Solution = {1.0, 2.5, -4.0};
  store.Integer = {.Status = IntegerStatus::kManyOptima,
                   .Stop = StopReason::kNone,
                   .HasIncumbent = true,
                   .ObjValue = -11.5,
                   .Bound = -11.5,
                   .Relaxation = RelaxationState::kOptimum,
                   .RelaxValue = -10.25,
                   .Nodes = 17,
                   .SecondPoint = {0.0, 3.0, -4.0}};
  return store;
}

constexpr size_t kMainSize = 24 + 24 * 3 + 12 * 2 + 8 * 3 * 2;  // 168

// The block with one byte changed and the checksum made right again, so the
// check that must refuse it is the one named, not the checksum.
std::vector<uint8_t> WithByte(std::vector<uint8_t> image, size_t block_offset, uint8_t value) {
  image.at(kMainSize + block_offset) = value;
  const size_t end = image.size() - 4;
  const uint32_t crc = Crc32(std::span(image).subspan(kMainSize, end - kMainSize));
  for (int k = 0; k < 4; ++k) image[end + k] = static_cast<uint8_t>(crc >> (8 * k));
  return image;
}

TEST(IntegerBlockTest, IntegerModelWritesAnUnsolvedMainBlockAndTheBlockAfterIt) {
  const ModelStore store = IntegerStore();
  const std::vector<uint8_t> image = EncodeModel(store, DistinctOutcome());
  ASSERT_EQ(image.size(), kMainSize + 56 + 17 * 3);
  EXPECT_EQ(IntegerBlockSize(3), 56 + 17 * 3);

  // Main block: the model as always, the outcome "not solved" with no value.
  EXPECT_EQ(image[12], 1);            // IsMin kept
  EXPECT_EQ(RealAt(image, 13), 0.0);  // ObjValue
  EXPECT_EQ(image[21], 1);            // AnyNonNeg kept
  EXPECT_EQ(image[22], 1);            // AnyFree kept
  EXPECT_EQ(image[23], OutcomeByte(kNotSolved));
  for (size_t j = 0; j < 3; ++j) EXPECT_EQ(RealAt(image, 24 + 12 * 3 + 12 * 2 + 48 + 8 * j), 0.0);

  // The block, field by field at its documented offsets.
  const size_t b = kMainSize;
  EXPECT_EQ(std::string(image.begin() + b, image.begin() + b + 8), "TNLINTEG");
  EXPECT_EQ(Int32At(image, b + 8), 1);
  EXPECT_EQ(Int32At(image, b + 12), 56 + 17 * 3);
  EXPECT_EQ(image[b + 16], 2);  // binary
  EXPECT_EQ(image[b + 17], 0);  // continuous
  EXPECT_EQ(image[b + 18], 1);  // integer
  EXPECT_EQ(image[b + 19], 2);  // many optima
  EXPECT_EQ(image[b + 20], 0);  // no stop
  EXPECT_EQ(image[b + 21], 1);  // a point was found
  EXPECT_EQ(image[b + 22], 1);  // relaxation optimal
  EXPECT_EQ(RealAt(image, b + 23), -11.5);
  EXPECT_EQ(RealAt(image, b + 31), -11.5);
  EXPECT_EQ(RealAt(image, b + 39), -10.25);
  EXPECT_EQ(Int32At(image, b + 47), 17);  // node count, int64
  EXPECT_EQ(Int32At(image, b + 51), 0);
  EXPECT_EQ(RealAt(image, b + 55), 1.0);
  EXPECT_EQ(RealAt(image, b + 63), 2.5);
  EXPECT_EQ(RealAt(image, b + 71), -4.0);
  EXPECT_EQ(RealAt(image, b + 79), 0.0);
  EXPECT_EQ(RealAt(image, b + 87), 3.0);
  EXPECT_EQ(RealAt(image, b + 95), -4.0);
  const uint32_t crc = Crc32(std::span(image).subspan(b, 103));
  EXPECT_EQ(static_cast<uint32_t>(Int32At(image, b + 103)), crc);
  // The checksum is zlib's: "123456789" gives the standard check value.
  const std::string check = "123456789";
  EXPECT_EQ(Crc32(std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())),
            0xCBF43926u);
}

TEST(IntegerBlockTest, RoundTripRestoresKindsOutcomeAndPointBitForBit) {
  const ModelStore store = IntegerStore();
  const std::vector<uint8_t> image = EncodeModel(store, DistinctOutcome());
  ModelStore back;
  SolveOutcome outcome;
  ASSERT_TRUE(DecodeModel(image, back, outcome));
  EXPECT_EQ(back.VarKinds, store.VarKinds);
  EXPECT_EQ(back.Integer, store.Integer);
  EXPECT_EQ(back.Solution, store.Solution);
  EXPECT_EQ(outcome.SolveState, kNotSolved);
  EXPECT_EQ(outcome.IsMin, true);
  EXPECT_EQ(EncodeModel(back, outcome), image);
}

// A reader that knows only the main block (every earlier version of the
// program) reads the model with no result: nothing it shows can be wrong.
TEST(IntegerBlockTest, OldLayoutReaderSeesTheModelNotSolved) {
  const ModelStore store = IntegerStore();
  std::vector<uint8_t> image = EncodeModel(store, DistinctOutcome());
  image.resize(kMainSize);  // what a main-block reader looks at
  ModelStore old;
  SolveOutcome outcome;
  ASSERT_TRUE(DecodeModel(image, old, outcome));
  EXPECT_EQ(outcome.SolveState, kNotSolved);
  EXPECT_EQ(outcome.ObjValue, 0.0);
  EXPECT_EQ(old.Solution, (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(old.CostVec, store.CostVec);
  EXPECT_EQ(old.CoefMatrix, store.CoefMatrix);
}

TEST(IntegerBlockTest, ContinuousModelKeepsTodaysBytes) {
  ModelStore plain = DistinctStore(2, 3);
  const std::vector<uint8_t> before = EncodeModel(plain, DistinctOutcome());
  plain.VarKinds = {VarKind::kContinuous, VarKind::kContinuous};
  plain.Integer.Status = IntegerStatus::kStopped;  // stale: not written for an LP
  plain.Integer.Nodes = 99;
  EXPECT_EQ(EncodeModel(plain, DistinctOutcome()), before);
  EXPECT_EQ(before.size(), static_cast<size_t>(ModelFileSize(2, 3)));
}

// Bytes after the main block that do not start with the tag stay ignored;
// with the tag, every damage is refused and the store stays as it was.
TEST(IntegerBlockTest, DamagedBlocksAreRefusedAndChangeNothing) {
  const std::vector<uint8_t> good = EncodeModel(IntegerStore(), DistinctOutcome());
  struct Case {
    std::string Name;
    std::vector<uint8_t> Image;
  };
  std::vector<Case> cases;
  // Every byte after the tag, one bit flipped (the checksum catches it).
  for (size_t k = 8; k < good.size() - kMainSize; ++k) {
    std::vector<uint8_t> image = good;
    image[kMainSize + k] ^= 0x10;
    cases.push_back({"bit flipped at block byte " + std::to_string(k), image});
  }
  // Every truncation that keeps the tag, and one stray byte after the block.
  for (size_t length = kMainSize + 8; length < good.size(); ++length) {
    cases.push_back({"cut to " + std::to_string(length),
                     std::vector<uint8_t>(good.begin(), good.begin() + length)});
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  cases.push_back({"one byte after the block", longer});
  // Checks behind the checksum.
  cases.push_back({"version 2", WithByte(good, 8, 2)});
  cases.push_back({"unknown kind", WithByte(good, 16, 3)});
  cases.push_back({"unknown status", WithByte(good, 19, 7)});
  cases.push_back({"unknown stop reason", WithByte(good, 20, 4)});
  cases.push_back({"incumbent byte 2", WithByte(good, 21, 2)});
  cases.push_back({"unknown relaxation", WithByte(good, 22, 4)});
  cases.push_back({"stopped without reason", WithByte(good, 19, 6)});
  cases.push_back({"optimum without a point", WithByte(good, 21, 0)});
  cases.push_back({"second point without many optima", WithByte(good, 19, 1)});
  cases.push_back({"no integer variable", WithByte(WithByte(good, 16, 0), 18, 0)});
  std::vector<uint8_t> solved_main = good;
  solved_main[23] = OutcomeByte(kUniqueOptimum);
  cases.push_back({"main block claims a result", solved_main});
  std::vector<uint8_t> negative_nodes = good;
  negative_nodes = WithByte(negative_nodes, 54, 0x80);
  cases.push_back({"negative node count", negative_nodes});

  for (const Case& c : cases) {
    ModelStore store = DistinctStore(2, 3);
    SolveOutcome outcome = DistinctOutcome();
    EXPECT_FALSE(DecodeModel(c.Image, store, outcome)) << c.Name;
    EXPECT_EQ(store, DistinctStore(2, 3)) << c.Name;
    EXPECT_EQ(outcome, DistinctOutcome()) << c.Name;
  }

  // A damaged tag is no tag: the bytes are ignored and the model reads as
  // the main block says, with no result.
  std::vector<uint8_t> no_tag = good;
  no_tag[kMainSize] = 'X';
  ModelStore store;
  SolveOutcome outcome;
  ASSERT_TRUE(DecodeModel(no_tag, store, outcome));
  EXPECT_FALSE(HasIntegerVariables(store));
  EXPECT_EQ(outcome.SolveState, kNotSolved);
}

TEST(IntegerBlockTest, FilesWithADamagedBlockAreRefusedWithTheReason) {
  std::string pattern = (fs::temp_directory_path() / "tarnel-intblock-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  std::string path = (dir / "integer.lpd").string();
  ASSERT_TRUE(WriteModelFile(path, IntegerStore(), DistinctOutcome()));
  ModelStore store;
  SolveOutcome outcome;
  ASSERT_TRUE(ReadModelFile(path, store, outcome));
  EXPECT_EQ(store.VarKinds, IntegerStore().VarKinds);
  EXPECT_EQ(store.Integer, IntegerStore().Integer);

  std::vector<uint8_t> image = EncodeModel(IntegerStore(), DistinctOutcome());
  PutInt32At(image, kMainSize + 8, 2);
  testing::PutFile(path, image);
  ModelStore kept = DistinctStore(2, 3);
  const FileResult read = ReadModelFile(path, kept, outcome);
  EXPECT_FALSE(read);
  EXPECT_EQ(read.Reason(), "integer block: unknown version 2");
  EXPECT_EQ(kept, DistinctStore(2, 3));

  image = EncodeModel(IntegerStore(), DistinctOutcome());
  image.resize(image.size() + 5000, 0);  // the reader looks only one byte past the block
  testing::PutFile(path, image);
  EXPECT_FALSE(ReadModelFile(path, kept, outcome));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarnel
