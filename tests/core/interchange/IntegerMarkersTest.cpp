// Integer and binary markers in CPLEX LP and free MPS files: read through
// GLPK onto the variables' kinds, written back so that a round trip gives
// the same store bit for bit; a linear program's texts stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "core/interchange/InterchangeFiles.h"
#include "core/interchange/ModelExport.h"
#include "core/interchange/ModelImport.h"
#include "core/solver/LpFixture.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;
using testing::ScratchDir;

constexpr VarKind C = VarKind::kContinuous;
constexpr VarKind I = VarKind::kInteger;
constexpr VarKind B = VarKind::kBinary;

// The kinds replace whatever MakeStore set, one per variable in column order, so {C, I, B, I}
// makes X2 and X4 integer and X3 binary.
ModelStore WithKinds(const Lp& lp, std::vector<VarKind> kinds) {
  ModelStore store = MakeStore(lp);
  store.VarKinds = std::move(kinds);
  return store;
}

// The objective fixes the columns as x, y, z, w. "general" then marks y and w, "binary" marks z,
// and x, named in neither, stays continuous. w is both integer and free, which changes its sign
// but adds no row.
TEST(IntegerMarkersTest, LpGeneralAndBinarySectionsSetTheKinds) {
  const ScratchDir dir;
  const std::string path = dir.Write(
      "in.lp",
      "max\n obj: x + 2 y + 3 z + w\nst\n c1: x + y + z + w <= 7.5\nbounds\n y <= 4\n w free\n"
      "general\n y w\nbinary\n z\nend\n");
  const ImportResult result = ImportModel(path, ModelFileKind::kCplexLp);
  ASSERT_TRUE(result.Ok) << result.Reason;
  // The integer's upper bound becomes a row, as any bound does; the binary's 0..1 does not.
  EXPECT_EQ(result.Store, WithKinds(Lp{.Cost = {1, 2, 3, 1},
                                       .Signs = {">=0", ">=0", ">=0", "无约束"},
                                       .A = {{1, 1, 1, 1}, {0, 1, 0, 0}},
                                       .Rel = {"<=", "<="},
                                       .Rhs = {7.5, 4}},
                                    {C, I, B, I}));
  // One note in all: neither the free integer nor the binary's range is reported.
  EXPECT_EQ(result.Notes, (std::vector<std::string>{"变量“y”（X2）有上界 4，另加约束2：X2 <= 4"}));
}

// Markers and bounds set the kinds together. The INTORG and INTEND lines enclose y and z, and the
// BV bound then makes z binary, not just integer. v lies outside the markers and becomes integer
// through its UI bound alone. The limits 5 on y and 3 on v turn into rows 2 and 3, while the range
// of z adds none.
TEST(IntegerMarkersTest, MpsMarkersAndBvAndUiBounds) {
  const ScratchDir dir;
  const std::string path = dir.Write(
      "in.mps",
      "NAME ip\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\n"
      " m1 'MARKER' 'INTORG'\n y obj 2 c1 1\n z obj 3 c1 1\n m2 'MARKER' 'INTEND'\n"
      " v obj 1 c1 1\nRHS\n rhs c1 9\nBOUNDS\n UP bnd y 5\n BV bnd z\n UI bnd v 3\nENDATA\n");
  const ImportResult result = ImportModel(path, ModelFileKind::kFreeMps);
  ASSERT_TRUE(result.Ok) << result.Reason;
  EXPECT_EQ(result.Store, WithKinds(Lp{.OptType = 1,
                                       .Cost = {1, 2, 3, 1},
                                       .A = {{1, 1, 1, 1}, {0, 1, 0, 0}, {0, 0, 0, 1}},
                                       .Rel = {"<=", "<=", "<="},
                                       .Rhs = {9, 5, 3}},
                                    {C, I, B, I}));
}

class IntegerRoundTrip : public ::testing::TestWithParam<ModelFileKind> {};

TEST_P(IntegerRoundTrip, GivesTheSameStoreAndKindsBitForBit) {
  const ScratchDir dir;
  const std::string path = dir.File(GetParam() == ModelFileKind::kCplexLp ? "m.lp" : "m.mps");
  // Integer variables appear both with a lower bound of 0 and free, beside a binary and continuous
  // ones of either sign. 0.1 and 1.0 / 3.0 come back equal only if enough digits are written.
  const ModelStore model = WithKinds(Lp{.OptType = 1,
                                        .Cost = {0.1, -2, 3, 1.0 / 3.0, 5},
                                        .Signs = {">=0", "无约束", ">=0", ">=0", "无约束"},
                                        .A = {{1, 1, 1, 1, 1}, {0.5, -1, 0, 2, 0}},
                                        .Rel = {"<=", ">="},
                                        .Rhs = {10.25, -3}},
                                     {I, I, B, C, C});
  ASSERT_TRUE(ExportModel(path, GetParam(), model).Ok);
  const ImportResult back = ImportModel(path, GetParam());
  ASSERT_TRUE(back.Ok) << back.Reason << "\n" << testing::ReadAll(path);
  // A note would mean that a bound came back as an extra row. The file's text goes into the
  // message because the folder is gone once the test ends.
  EXPECT_TRUE(back.Notes.empty()) << testing::ReadAll(path);
  EXPECT_EQ(back.Store, model) << testing::ReadAll(path);
}

INSTANTIATE_TEST_SUITE_P(Formats, IntegerRoundTrip,
                         ::testing::Values(ModelFileKind::kCplexLp, ModelFileKind::kFreeMps),
                         [](const auto& info) {
                           return info.param == ModelFileKind::kCplexLp ? "Lp" : "Mps";
                         });

TEST(IntegerMarkersTest, ContinuousKindsWriteTodaysTexts) {
  const Lp lp{.Cost = {1, 2}, .Signs = {">=0", "无约束"}, .A = {{1, 1}}, .Rel = {"<="}, .Rhs = {4}};
  const ModelStore plain = MakeStore(lp);
  const ModelStore kinds = WithKinds(lp, {C, C});
  // A list holding only kContinuous must write what the plain store writes. As the texts are
  // equal, searching the plain ones for the marker words covers both.
  EXPECT_EQ(CplexLpText(kinds), CplexLpText(plain));
  EXPECT_EQ(FreeMpsText(kinds), FreeMpsText(plain));
  EXPECT_EQ(CplexLpText(plain).find("General"), std::string::npos);
  EXPECT_EQ(FreeMpsText(plain).find("MARKER"), std::string::npos);
}

}  // namespace
}  // namespace tarnel
