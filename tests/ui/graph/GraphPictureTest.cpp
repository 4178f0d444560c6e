// The texts of the picture: its caption for each outcome, and what stands in
// place of a picture that cannot be drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <string>
#include <vector>

#include "../../core/solver/LpFixture.h"
#include "ui/graph/GraphExport.h"
#include "ui/graph/GraphPainter.h"

namespace tarnel {
namespace {

using testing::Lp;
using testing::MakeStore;

// A row of the caption tables. Model gives, in order, the goal (0 for MaxZ, 1 for MinZ), the
// costs, a member these tables leave empty, the coefficient rows, their relations and their right
// sides. Caption is the whole expected text, so a change in punctuation or digits fails too.
struct CaptionCase {
  const char* Name;
  Lp Model;
  const char* Caption;
};

// Min x1 + 2x2 with x1 + x2 >= 2 has its optimum 2 at (2, 0), since (0, 2) costs 4; the region has
// no end, which the caption adds in brackets. The "thirds" case pins the rounding of 1/3 and 2/3
// to 15 digits.
TEST(GraphPictureTest, CaptionSaysTheOutcome) {
  const std::vector<CaptionCase> cases = {
      {"unique",
       {0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}},
       "唯一最优解 X=(2, 6)，MaxZ=36"},
      {"many",
       {0, {1, 1}, {}, {{1, 1}, {1, -1}}, {"<=", "<="}, {4, 2}},
       "无穷多最优解（红色粗线上各点），如 X=(3, 1)，MaxZ=4"},
      {"unbounded",
       {0, {1, 1}, {}, {{1, -1}, {1, -2}}, {"<=", "<="}, {1, 2}},
       "目标函数无界：沿箭头方向可无限改进"},
      {"infeasible",
       {0, {1, 1}, {}, {{1, 1}, {1, 1}}, {"<=", ">="}, {2, 4}},
       "可行域为空，无可行解"},
      {"unbounded region",
       {1, {1, 2}, {}, {{1, 1}}, {">="}, {2}},
       "唯一最优解 X=(2, 0)，MinZ=2（可行域无界）"},
      {"thirds",
       {1, {1, 1}, {}, {{3, 0}, {0, 3}}, {">=", ">="}, {1, 2}},
       "唯一最优解 X=(0.333333333333333, 0.666666666666667)，MinZ=1（可行域无界）"},
  };
  for (const CaptionCase& c : cases) {
    const GraphPicture picture = MakeGraphPicture(MakeStore(c.Model), {});
    // An empty text means the picture can be drawn; even the infeasible and unbounded models have
    // one.
    EXPECT_TRUE(GraphUnavailableText(picture).isEmpty()) << c.Name;
    EXPECT_EQ(GraphCaption(picture).toStdString(), c.Caption) << c.Name;
  }
}

// The integer part follows the caption of the relaxation. With x1 + x2 <= 2.5 the points (0, 2),
// (1, 1) and (2, 0) all reach 2, so one is named and the count given. An empty region gets no
// integer part at all.
TEST(GraphPictureTest, LatticeCaptionSaysTheIntegerOptimum) {
  const std::vector<CaptionCase> cases = {
      // Relaxation 41.25 at (9/4, 15/4); the integer optimum 40 at (0, 5).
      {"textbook integer program",
       {0, {5, 8}, {}, {{1, 1}, {5, 9}}, {"<=", "<="}, {6, 45}},
       "唯一最优解 X=(2.25, 3.75)，MaxZ=41.25；整数最优解 X=(0, 5)，MaxZ=40"},
      {"no integer point",
       {0, {1, 1}, {}, {{4, 0}, {4, 0}, {0, 4}, {0, 4}}, {">=", "<=", ">=", "<="}, {1, 3, 1, 3}},
       "唯一最优解 X=(0.75, 0.75)，MaxZ=1.5；可行域内没有整数点"},
      {"three integer optima",
       {0, {1, 1}, {}, {{1, 1}}, {"<="}, {2.5}},
       "无穷多最优解（红色粗线上各点），如 X=(2.5, 0)，MaxZ=2.5；整数最优解 X=(0, 2)，MaxZ=2"
       "（共3个整数最优解）"},
      {"unbounded region",
       {1, {1, 2}, {}, {{1, 1}}, {">="}, {2}},
       "唯一最优解 X=(2, 0)，MinZ=2（可行域无界）；图中只画出视野内的整数点"},
      {"empty region",
       {0, {1, 1}, {}, {{1, 1}, {1, 1}}, {"<=", ">="}, {2, 4}},
       "可行域为空，无可行解"},
  };
  for (const CaptionCase& c : cases) {
    GraphPicture picture = MakeGraphPicture(MakeStore(c.Model), {});
    ShowIntegerPoints(picture, true);
    EXPECT_EQ(GraphCaption(picture).toStdString(), c.Caption) << c.Name;
    // Switching the points off must leave no trace: the caption has to equal that of a picture
    // that never had them.
    ShowIntegerPoints(picture, false);
    EXPECT_EQ(GraphCaption(picture), GraphCaption(MakeGraphPicture(MakeStore(c.Model), {})))
        << c.Name;
  }
}

// The integer optimum's orange square is drawn only with the lattice on.
TEST(GraphPictureTest, LatticeDrawsDotsAndTheIntegerOptimum) {
  const auto marker_pixels = [](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Only the exact opaque colour counts, so pixels blended at the square's edges are left
        // out.
        if (image.pixelColor(x, y) == QColor(230, 110, 0)) ++count;
      }
    }
    return count;
  };
  GraphPicture picture =
      MakeGraphPicture(MakeStore({0, {5, 8}, {}, {{1, 1}, {5, 9}}, {"<=", "<="}, {6, 45}}), {});
  // Drawn before the switch, because ShowIntegerPoints changes the picture in place.
  const QImage without = RenderGraphImage(picture, QSize(640, 480));
  ShowIntegerPoints(picture, true);
  // For x2 = 0 to 5 the two rows leave 7, 6, 5, 4, 2 and 1 values of x1, 25 points in all.
  ASSERT_EQ(picture.Lattice.Points.size(), 25u);
  const QImage with = RenderGraphImage(picture, QSize(640, 480));
  EXPECT_EQ(marker_pixels(without), 0);
  EXPECT_GT(marker_pixels(with), 100);
  // An unset variable reads as an empty string, so an ordinary run writes no file.
  if (const QString dir = qEnvironmentVariable("TARNEL_GRAPH_SHOTS"); !dir.isEmpty()) {
    with.save(dir + QStringLiteral("/lattice.png"));
  }
}

TEST(GraphPictureTest, LatticeFollowsTheVariablesKinds) {
  // max x1 + x2 with x1 + 2x2 <= 3.5: the integer optimum (3, 0); with x1
  // binary, (1, 1); with x2 continuous the lattice has no optimum to mark.
  ModelStore store = MakeStore({0, {1, 1}, {}, {{1, 2}}, {"<="}, {3.5}});
  GraphPicture plain = MakeGraphPicture(store, {});
  ShowIntegerPoints(plain, true);
  ASSERT_TRUE(plain.Lattice.HaveOptimum);
  EXPECT_EQ(plain.Lattice.Optimum, (ExactPoint{3, 0}));

  store.VarKinds = {VarKind::kBinary, VarKind::kInteger};
  // The kinds are read from the store, so each change of them needs a new picture.
  GraphPicture binary = MakeGraphPicture(store, {});
  ShowIntegerPoints(binary, true);
  ASSERT_TRUE(binary.Lattice.HaveOptimum);
  EXPECT_EQ(binary.Lattice.Optimum, (ExactPoint{1, 1}));
  EXPECT_EQ(binary.Lattice.Points.size(), 4u);  // (0, 0), (0, 1), (1, 0), (1, 1)

  store.VarKinds = {VarKind::kInteger, VarKind::kContinuous};
  GraphPicture mixed = MakeGraphPicture(store, {});
  ShowIntegerPoints(mixed, true);
  // The best dot need not be the best mixed solution: (3, 0.25) is feasible with value 3.25, above
  // the 3 of (3, 0).
  EXPECT_FALSE(mixed.Lattice.HaveOptimum);
  EXPECT_TRUE(GraphCaption(mixed).endsWith(
      QStringLiteral("；图中是两个变量都取整数的点（另一变量连续，未标整数最优解）")));
}

TEST(GraphPictureTest, CommaDecimalSymbolKeepsCoordinatesApart) {
  NumberFormat comma;
  comma.DecimalSeparator = ",";
  const GraphPicture picture =
      MakeGraphPicture(MakeStore({0, {1, 1}, {}, {{2, 0}, {0, 4}}, {"<=", "<="}, {1, 1}}), comma);
  // With a decimal comma the coordinates are parted by a semicolon, as "0,5, 0,25" would be hard
  // to read.
  EXPECT_EQ(GraphCaption(picture).toStdString(), "唯一最优解 X=(0,5; 0,25)，MaxZ=0,75");
}

TEST(GraphPictureTest, ModelsWithoutAPictureSayWhy) {
  const GraphPicture three =
      MakeGraphPicture(MakeStore({0, {1, 1, 1}, {}, {{1, 1, 1}}, {"<="}, {1}}), {});
  EXPECT_EQ(GraphUnavailableText(three), QStringLiteral("图解法只适用于恰有两个变量的模型"));
  const GraphPicture nan =
      MakeGraphPicture(MakeStore({0, {1, 1}, {}, {{std::nan(""), 1}}, {"<="}, {1}}), {});
  EXPECT_EQ(GraphUnavailableText(nan), QStringLiteral("模型中有非有限的数值，无法作图"));
  // Each number is finite, but the row meets the x1 axis at 1e300 / 1e-300 = 1e600, beyond the
  // range of a double.
  const GraphPicture huge =
      MakeGraphPicture(MakeStore({0, {1, 1}, {}, {{1e-300, 1}}, {"<="}, {1e300}}), {});
  EXPECT_EQ(GraphUnavailableText(huge), QStringLiteral("数值过大，无法作图"));
  // The text is what the image shows: nothing else is drawn.
  const QImage image = RenderGraphImage(three, QSize(300, 200));
  EXPECT_EQ(image.size(), QSize(300, 200));
}

TEST(GraphPictureTest, PictureScalesWithItsSize) {
  const GraphPicture picture = MakeGraphPicture(
      MakeStore({0, {3, 5}, {}, {{1, 0}, {0, 2}, {3, 2}}, {"<=", "<=", "<="}, {4, 12, 18}}), {});
  for (const QSize size : {QSize(360, 280), QSize(1600, 1200)}) {
    const QImage image = RenderGraphImage(picture, size);
    ASSERT_EQ(image.size(), size);
    // The optimum's red mark is there at every size.
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Loose bounds, unlike the exact match for the orange square, let slightly blended reds
        // count.
        if (c.red() > 200 && c.green() < 70 && c.blue() < 70) ++red;
      }
    }
    // The bar grows with the area: more than 50 red pixels at 360 x 280, more than 960 at 1600 x
    // 1200.
    EXPECT_GT(red, size.width() * size.height() / 2000) << size.width();
  }
}

}  // namespace
}  // namespace tarnel
