// The file image: layout, codes, bit-exact round trips and the checks that
// keep a damaged image from changing anything.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ModelFileTestData.h"
#include "core/files/ModelFile.h"

namespace tarnel {
namespace {

using testing::DistinctOutcome;
using testing::DistinctStore;
using testing::Int32At;
using testing::PutInt32At;
using testing::RealAt;
using testing::WorkedExampleBytes;
using testing::WorkedExampleOutcome;
using testing::WorkedExampleStore;

// Checks each direction against fixed bytes rather than against the other, because a mistake
// shared by encoder and decoder would cancel out in a round trip. With one variable and one
// constraint the size is 24 + 24 + 12 + 8 = 68 bytes.
TEST(ModelImageTest, WorkedExampleEncodesByteForByteAndDecodesBack) {
  EXPECT_EQ(EncodeModel(WorkedExampleStore(), WorkedExampleOutcome()), WorkedExampleBytes());

  ModelStore store;
  SolveOutcome outcome;
  // A failed decode ends the test here, since the comparisons below would then only look at
  // default values.
  ASSERT_TRUE(DecodeModel(WorkedExampleBytes(), store, outcome));
  EXPECT_EQ(store, WorkedExampleStore());
  EXPECT_EQ(outcome, WorkedExampleOutcome());
}

// The fixed header takes 24 bytes: three 4-byte integers, the IsMin byte, an 8-byte real and three
// more single bytes. The real therefore starts at 13, which is not a multiple of 8, so writing a
// padded struct as a block would not give this layout. With 2 variables and 3 constraints the
// total is 24 + 48 + 36 + 48 = 156.
TEST(ModelImageTest, FieldsLieAtTheirOffsetsWithNoPadding) {
  const ModelStore store = DistinctStore(2, 3);
  const std::vector<uint8_t> image = EncodeModel(store, DistinctOutcome());
  ASSERT_EQ(image.size(), 156u);
  EXPECT_EQ(ModelFileSize(2, 3), 156);

  EXPECT_EQ(Int32At(image, 0), 2);
  EXPECT_EQ(Int32At(image, 4), 3);
  // The direction is stored as its own code, 1 for kMin here, separately from the IsMin byte at
  // offset 12.
  EXPECT_EQ(Int32At(image, 8), 1);
  EXPECT_EQ(image[12], 1);             // IsMin
  EXPECT_EQ(RealAt(image, 13), -7.5);  // ObjValue right after the IsMin byte
  EXPECT_EQ(image[21], 1);             // AnyNonNeg
  EXPECT_EQ(image[22], 1);             // AnyFree
  EXPECT_EQ(image[23], 1);             // SolveState
  // The coefficient of x2 in constraint 1.
  EXPECT_EQ(RealAt(image, 108), store.CoefMatrix[1][0]);

  // The sections follow in the order costs (8n), sign codes (4n), relation codes (4m), right-hand
  // sides (8m), coefficients (8nm), solution (8n) and column widths (4n). Each offset below is 24
  // plus the sizes of the sections before it. They are size_t so that the offset arithmetic stays
  // unsigned.
  const size_t n = 2, m = 3;
  for (size_t j = 0; j < n; ++j) {
    EXPECT_EQ(RealAt(image, 24 + 8 * j), store.CostVec[j]);
    EXPECT_EQ(Int32At(image, 24 + 8 * n + 4 * j), j == 0 ? 1 : 2);
    EXPECT_EQ(RealAt(image, 24 + 12 * n + 12 * m + 8 * n * m + 8 * j), store.Solution[j]);
    EXPECT_EQ(Int32At(image, 24 + 20 * n + 12 * m + 8 * n * m + 4 * j), store.ColWidth[j]);
    for (size_t i = 0; i < m; ++i) {
      // Coefficients are stored variable by variable, with the m constraints running fastest. For
      // j = 1, i = 0 that gives 24 + 24 + 36 + 8 * 3 = 108, the offset checked above; storing by
      // constraint would put this value elsewhere.
      EXPECT_EQ(RealAt(image, 24 + 12 * n + 12 * m + 8 * (j * m + i)), store.CoefMatrix[j][i]);
    }
  }
  for (size_t i = 0; i < m; ++i) {
    // DistinctStore cycles through greater-equal, equal and less-equal, so three constraints show
    // each relation code once.
    EXPECT_EQ(Int32At(image, 24 + 12 * n + 4 * i), std::vector<int32_t>({1, 2, 3})[i]);
    EXPECT_EQ(RealAt(image, 24 + 12 * n + 4 * m + 8 * i), store.RhsVec[i]);
  }
}

// The size is 24 + 24n + 12m + 8nm; for 1000 by 1000 that is 24 + 24000 + 12000 + 8000000 =
// 8036024.
TEST(ModelImageTest, FileSizeFollowsTheCountsIn64Bits) {
  EXPECT_EQ(ModelFileSize(1, 1), 68);
  EXPECT_EQ(ModelFileSize(1000, 1000), 8036024);
  EXPECT_EQ(ModelFileSize(0, 0), 24);
  // A negative count adds nothing, just like zero, so only the three constraints contribute, at 12
  // bytes each.
  EXPECT_EQ(ModelFileSize(-5, 3), 24 + 36);
  // 24 + 24n + 12m + 8nm with n = m = 2^31 - 1 is beyond 64 bits.
  const int32_t max = std::numeric_limits<int32_t>::max();
  // The product 8nm would be close to 2^65 here, so the result stops at the largest int64_t
  // instead of wrapping to a small or negative size that an image could appear to satisfy.
  EXPECT_EQ(ModelFileSize(max, max), std::numeric_limits<int64_t>::max());
  // This total fits in 64 bits but not in 32, so it must come out exact and not capped.
  EXPECT_EQ(ModelFileSize(max, 1), 24 + 32 * int64_t{max} + 12);
}

TEST(ModelImageTest, SignsAndRelationsAreWrittenAsCodes) {
  struct Case {
    Sign sign;
    int32_t sign_code;
    Relation relation;
    int32_t relation_code;
  };
  const std::vector<Case> cases = {
      {Sign::kNonNeg, 1, Relation::kGreaterEqual, 1},
      {Sign::kFree, 2, Relation::kEqual, 2},
      {Sign::kFree, 2, Relation::kLessEqual, 3},
      // A value-initialised sign and relation (a new entry of AllocModel).
      {Sign{}, 2, Relation{}, 3},
  };
  for (const Case& c : cases) {
    ModelStore store = WorkedExampleStore();
    store.VarSign[0] = c.sign;
    store.ConsType[0] = c.relation;
    const std::vector<uint8_t> image = EncodeModel(store, WorkedExampleOutcome());
    // In a 1 by 1 model the sign code follows the single cost at 24 + 8 = 32, and the relation
    // code comes 4 bytes later.
    EXPECT_EQ(Int32At(image, 32), c.sign_code) << "sign " << c.sign;
    EXPECT_EQ(Int32At(image, 36), c.relation_code) << "relation " << c.relation;
  }
}

// Decoding maps unknown codes to a default instead of refusing the image: anything but 1 is a free
// variable, and anything but 1 or 2 is less-equal. Such a code is not kept, so a 7 in both places
// would be written back as 2 and 3.
TEST(ModelImageTest, CodesAreReadAsSignsAndRelations) {
  struct Case {
    int32_t code;
    Sign sign;
    Relation relation;
  };
  const std::vector<Case> cases = {
      {1, Sign::kNonNeg, Relation::kGreaterEqual},
      {2, Sign::kFree, Relation::kEqual},
      {3, Sign::kFree, Relation::kLessEqual},
      {0, Sign::kFree, Relation::kLessEqual},
      {7, Sign::kFree, Relation::kLessEqual},
      {9, Sign::kFree, Relation::kLessEqual},
      {-1, Sign::kFree, Relation::kLessEqual},
      {std::numeric_limits<int32_t>::min(), Sign::kFree, Relation::kLessEqual},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = WorkedExampleBytes();
    // The same number goes into both fields, which shows that 3 is a relation code but merely
    // falls back to free as a sign.
    PutInt32At(image, 32, c.code);
    PutInt32At(image, 36, c.code);
    ModelStore store;
    SolveOutcome outcome;
    ASSERT_TRUE(DecodeModel(image, store, outcome));
    EXPECT_EQ(store.VarSign[0], c.sign) << "code " << c.code;
    EXPECT_EQ(store.ConsType[0], c.relation) << "code " << c.code;
  }
}

// The values 0x80 and 0xff have the top bit set, so a flag test for exactly 1, or for a positive
// signed byte, would fail here. The state byte is different: it passes through unchanged even when
// it matches no named outcome.
TEST(ModelImageTest, FlagBytesReadTrueWhenNonZeroAndStateByteAsStored) {
  for (const uint8_t byte : {uint8_t{1}, uint8_t{2}, uint8_t{0x80}, uint8_t{0xff}}) {
    std::vector<uint8_t> image = WorkedExampleBytes();
    image[12] = byte;
    image[21] = byte;
    image[22] = byte;
    image[23] = byte;
    ModelStore store;
    SolveOutcome outcome;
    ASSERT_TRUE(DecodeModel(image, store, outcome));
    EXPECT_TRUE(outcome.IsMin);
    EXPECT_TRUE(outcome.AnyNonNeg);
    EXPECT_TRUE(outcome.AnyFree);
    EXPECT_EQ(OutcomeByte(outcome.SolveState), byte);
    // Written back, a true flag is the byte 1; the state byte is kept.
    const std::vector<uint8_t> again = EncodeModel(store, outcome);
    EXPECT_EQ(again[12], 1);
    EXPECT_EQ(again[21], 1);
    EXPECT_EQ(again[22], 1);
    EXPECT_EQ(again[23], byte);
  }
}

// Reals must travel as bit patterns. Comparing them as doubles would prove too little, because a
// NaN never equals itself and -0.0 equals 0.0, so the checks compare bits or whole images.
TEST(ModelImageTest, RoundTripKeepsEveryBit) {
  const std::vector<uint64_t> patterns = {
      0x8000000000000000,  // -0.0
      0x7ff0000000000000,  // +inf
      0xfff0000000000000,  // -inf
      0x7ff0000000000001,  // signalling NaN, lowest payload
      0x7ff8000000000123,  // quiet NaN with a payload
      0xfff4000000abcdef,  // negative signalling NaN
      0x0000000000000001,  // smallest subnormal
      0x7fefffffffffffff,  // largest finite
      0x3fb999999999999a,  // 0.1
  };
  const auto n = static_cast<int32_t>(patterns.size());
  ModelStore store = DistinctStore(n, 2);
  store.OptType = DirectionFromCode(-123456);  // stored as is, never checked against IsMin
  for (int32_t j = 0; j < n; ++j) {
    const double value = std::bit_cast<double>(patterns[j]);
    store.CostVec[j] = value;
    // The solution takes the patterns in reverse, so mixing up the cost and solution sections
    // would show: pattern 0 is in CostVec[0] but in Solution[8].
    store.Solution[n - 1 - j] = value;
    store.CoefMatrix[j][1] = value;
    store.ColWidth[j] =
        j % 2 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  }
  store.RhsVec[0] = std::bit_cast<double>(patterns[4]);
  SolveOutcome outcome = DistinctOutcome();
  // A signalling NaN can turn quiet when it passes through a floating-point conversion, which
  // would change its bits.
  outcome.ObjValue = std::bit_cast<double>(patterns[3]);
  outcome.SolveState = kNotSolved;

  const std::vector<uint8_t> image = EncodeModel(store, outcome);
  ModelStore read;
  SolveOutcome read_outcome;
  ASSERT_TRUE(DecodeModel(image, read, read_outcome));
  // Encoding again covers the fields that have no check of their own below, such as the right-hand
  // sides and the flags.
  EXPECT_EQ(EncodeModel(read, read_outcome), image);
  for (int32_t j = 0; j < n; ++j) {
    EXPECT_EQ(std::bit_cast<uint64_t>(read.CostVec[j]), patterns[j]);
    EXPECT_EQ(std::bit_cast<uint64_t>(read.Solution[n - 1 - j]), patterns[j]);
    EXPECT_EQ(std::bit_cast<uint64_t>(read.CoefMatrix[j][1]), patterns[j]);
  }
  EXPECT_EQ(std::bit_cast<uint64_t>(read_outcome.ObjValue), patterns[3]);
  EXPECT_EQ(read.ColWidth, store.ColWidth);
  EXPECT_EQ(DirectionCode(read.OptType), -123456);
  EXPECT_EQ(read_outcome.SolveState, kNotSolved);
}

// Both outputs start with known values that differ from those in the image, so a decoder that
// filled them before finding the data too short would be caught. The cuts run from the empty image
// to one byte short, and so fall inside the header, between sections and within single values.
TEST(ModelImageTest, EveryTruncationFailsAndChangesNothing) {
  for (const auto& [n, m] : {std::pair{1, 1}, std::pair{2, 3}}) {
    const std::vector<uint8_t> image = EncodeModel(DistinctStore(n, m), DistinctOutcome());
    for (size_t length = 0; length < image.size(); ++length) {
      ModelStore store = WorkedExampleStore();
      SolveOutcome outcome = WorkedExampleOutcome();
      const std::vector<uint8_t> cut(image.begin(), image.begin() + length);
      EXPECT_FALSE(DecodeModel(cut, store, outcome)) << n << "x" << m << " cut to " << length;
      EXPECT_EQ(store, WorkedExampleStore());
      EXPECT_EQ(outcome, WorkedExampleOutcome());
    }
  }
}

// Both counts must lie in 1 to 1000. The pairs break one limit at a time or both together, and a
// refusal must leave the caller's store and outcome as they were.
TEST(ModelImageTest, CountsOutsideOneToThousandAreRefused) {
  const int32_t max = std::numeric_limits<int32_t>::max();
  const int32_t min = std::numeric_limits<int32_t>::min();
  const std::vector<std::pair<int32_t, int32_t>> bad = {
      {0, 1},    {1, 0},   {0, 0},   {-1, 1},  {1, -1},  {1001, 1},
      {1, 1001}, {max, 1}, {1, max}, {min, 1}, {-1, -1},
  };
  // Long enough for any model up to 1001 x 1001, so only the counts can fail.
  std::vector<uint8_t> image(static_cast<size_t>(ModelFileSize(1001, 1001)), 0);
  for (const auto& [n, m] : bad) {
    PutInt32At(image, 0, n);
    PutInt32At(image, 4, m);
    ModelStore store = WorkedExampleStore();
    SolveOutcome outcome = WorkedExampleOutcome();
    EXPECT_FALSE(DecodeModel(image, store, outcome)) << n << " x " << m;
    EXPECT_EQ(store, WorkedExampleStore());
    EXPECT_EQ(outcome, WorkedExampleOutcome());
  }
  // The limits themselves are accepted. The buffer is still all zero behind the counts, which
  // decodes because code 0 falls back to free and less-equal, and it may be longer than the model
  // needs: 1000 by 1 uses only 32036 bytes of it.
  for (const auto& [n, m] : {std::pair{1000, 1}, std::pair{1, 1000}, std::pair{1000, 1000}}) {
    PutInt32At(image, 0, n);
    PutInt32At(image, 4, m);
    ModelStore store;
    SolveOutcome outcome;
    ASSERT_TRUE(DecodeModel(image, store, outcome)) << n << " x " << m;
    EXPECT_EQ(store.VarCount, n);
    EXPECT_EQ(store.ConsCount, m);
    // The outer vector runs over variables and the inner ones over constraints, so swapped
    // dimensions would show in the 1000 by 1 and 1 by 1000 cases.
    EXPECT_EQ(store.CoefMatrix.size(), static_cast<size_t>(n));
    EXPECT_EQ(store.CoefMatrix.back().size(), static_cast<size_t>(m));
    EXPECT_EQ(store.ColWidth.size(), static_cast<size_t>(n));
  }
}

// The computed size is a minimum, not an exact length: 73 bytes decode to the same model as the
// first 68.
TEST(ModelImageTest, ExtraBytesAreIgnored) {
  std::vector<uint8_t> image = WorkedExampleBytes();
  image.insert(image.end(), {0xde, 0xad, 0xbe, 0xef, 0x01});
  ModelStore store;
  SolveOutcome outcome;
  ASSERT_TRUE(DecodeModel(image, store, outcome));
  EXPECT_EQ(store, WorkedExampleStore());
  EXPECT_EQ(outcome, WorkedExampleOutcome());
}

// The vectors must shrink from 3 variables and 4 constraints to one of each; leftover entries
// would break the equality.
TEST(ModelImageTest, DecodingReplacesALargerModelWhole) {
  ModelStore store = DistinctStore(3, 4);
  SolveOutcome outcome = DistinctOutcome();
  ASSERT_TRUE(DecodeModel(WorkedExampleBytes(), store, outcome));
  EXPECT_EQ(store, WorkedExampleStore());
  EXPECT_EQ(outcome, WorkedExampleOutcome());
}

// Encoding accepts counts that decoding refuses, so these images are checked by offset and not by
// a round trip. Without variables only relation codes and right-hand sides follow the header;
// without constraints those two and the coefficients are absent, giving 24 + 48 = 72 bytes.
TEST(ModelImageTest, EmptyCountsWriteOnlyTheSectionsWithPositiveCounts) {
  ModelStore no_vars = DistinctStore(0, 2);
  std::vector<uint8_t> image = EncodeModel(no_vars, DistinctOutcome());
  ASSERT_EQ(image.size(), 24u + 12u * 2);
  EXPECT_EQ(Int32At(image, 24), 1);  // relation codes
  EXPECT_EQ(Int32At(image, 28), 2);
  EXPECT_EQ(RealAt(image, 32), 200.5);  // right-hand sides
  EXPECT_EQ(RealAt(image, 40), 201.5);

  ModelStore no_cons = DistinctStore(2, 0);
  image = EncodeModel(no_cons, DistinctOutcome());
  ASSERT_EQ(image.size(), 24u + 24u * 2);
  EXPECT_EQ(RealAt(image, 24), 100.25);  // costs
  EXPECT_EQ(Int32At(image, 40), 1);      // sign codes
  EXPECT_EQ(Int32At(image, 44), 2);
  EXPECT_EQ(RealAt(image, 48), 300.75);  // solution
  EXPECT_EQ(Int32At(image, 64), 40);     // column widths
  EXPECT_EQ(Int32At(image, 68), 41);

  // A default store has no variables or constraints, which leaves just the header.
  EXPECT_EQ(EncodeModel(ModelStore{}, SolveOutcome{}).size(), 24u);
}

// The comparison is case-sensitive and looks only at the end of the whole path, so a suffix on a
// directory does not count, while a bare ".lpd" does. Paths shorter than four characters,
// including the empty one, must give false without reading before their start.
TEST(ModelImageTest, SuffixRuleComparesTheLastFourCharactersExactly) {
  struct Case {
    std::string path;
    bool has_suffix;
  };
  const std::vector<Case> cases = {
      {"model.lpd", true},      {"/tmp/a/model.lpd", true},
      {".lpd", true},           {"模型.lpd", true},
      {"model", false},         {"MODEL.LPD", false},
      {"model.Lpd", false},     {"model.lpd ", false},
      {"model.lpdx", false},    {"lpd", false},
      {".lp", false},           {"", false},
      {"dir.lpd/model", false}, {"模型", false},
      {"model.lp", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasModelFileSuffix(c.path), c.has_suffix) << "'" << c.path << "'";
    // The suffix is added only when missing, so applying the function to its own result changes
    // nothing.
    EXPECT_EQ(WithModelFileSuffix(c.path), c.has_suffix ? c.path : c.path + ".lpd") << c.path;
  }
  // An upper-case suffix is kept as part of the name and the lower-case one is added after it.
  EXPECT_EQ(WithModelFileSuffix("MODEL.LPD"), "MODEL.LPD.lpd");
}

}  // namespace
}  // namespace tarnel
