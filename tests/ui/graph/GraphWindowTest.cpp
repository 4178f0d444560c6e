// The item "图解法" and the graph window: enabled only for two variables,
// following the model the report shows, exporting and copying the picture.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>

#include "ObjectNames.h"
#include "main/MainWindowFixture.h"
#include "ui/graph/GraphWindow.h"

namespace tarnel::testing {
namespace {

// Max x1 + x2; x1 + x2 <= 4, x1 - x2 <= 2: the optimal edge from (3, 1) to (0, 4).
SampleModel ManyOptimaSample() {
  SampleModel m;
  ModelStore& s = m.Store;
  s.VarCount = 2;
  s.ConsCount = 2;
  AllocModel(s);
  s.CostVec = {1, 1};
  s.RhsVec = {4, 2};
  s.ConsType = {"<=", "<="};
  s.VarSign = {">=0", ">=0"};
  s.CoefMatrix = {{1, 1}, {1, -1}};
  s.Solution = {3, 1};
  m.Outcome = {kManyOptima, 4.0, false, true, false};
  return m;
}

class GraphWindowTest : public MainWindowTest {
 protected:
  QAction* Item() const { return Find<QAction>(kMenuGraph); }

  GraphWindow* Window() const {
    return form_->findChild<GraphWindow*>(QString::fromLatin1(kGraphWindow));
  }

  void Compute(const SampleModel& model) {
    wizard_model_ = model;
    wizard_computes_ = true;
    Trigger(kMenuWizard);
  }

  GraphWindow* OpenGraph() {
    Item()->trigger();
    GraphWindow* window = Window();
    EXPECT_NE(window, nullptr);
    if (window != nullptr) {
      EXPECT_TRUE(window->isVisible());
    }
    return window;
  }

  static void ClickButton(GraphWindow* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Saves the window's picture for a look at it when TARNEL_GRAPH_SHOTS names a directory.
  static void Keep(GraphWindow* window, const char* name) {
    const QString dir = qEnvironmentVariable("TARNEL_GRAPH_SHOTS");
    if (!dir.isEmpty()) window->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
  }
};

TEST_F(GraphWindowTest, ItemIsInTheAnalysisMenuAndWaitsForATwoVariableModel) {
  auto* menu = Find<QMenu>(kMenuAnalysis);
  ASSERT_TRUE(menu->actions().contains(Item()));
  EXPECT_EQ(Item()->text(), QStringLiteral("图解法"));
  EXPECT_FALSE(Item()->isEnabled());
  EXPECT_EQ(Item()->toolTip(), QStringLiteral("图解法只适用于恰有两个变量的模型"));

  Compute(MaxSample());
  EXPECT_TRUE(Item()->isEnabled());
  Compute(MinSample());  // three variables
  EXPECT_FALSE(Item()->isEnabled());
  EXPECT_EQ(Item()->toolTip(), QStringLiteral("图解法只适用于恰有两个变量的模型"));
  Item()->trigger();  // a disabled action does nothing
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(GraphWindowTest, WindowDrawsTheCurrentModelAndFollowsIt) {
  Compute(MaxSample());
  GraphWindow* window = OpenGraph();
  ASSERT_NE(window, nullptr);
  const TwoVariableGraph* graph = &window->Picture().Graph;
  EXPECT_EQ(graph->Outcome, GraphOutcome::kUniqueOptimum);
  EXPECT_EQ(graph->OptimalVertex, (ExactPoint{2, 6}));
  Keep(window, "window-unique.png");

  // Another two-variable model after Compute: the same window draws it.
  Compute(ManyOptimaSample());
  EXPECT_EQ(Window(), window);
  EXPECT_TRUE(window->isVisible());
  graph = &window->Picture().Graph;
  EXPECT_EQ(graph->Outcome, GraphOutcome::kManyOptima);
  EXPECT_EQ(graph->Rows.size(), 2u);
  Keep(window, "window-many.png");

  // Opening a file shows its model.
  const QString path = WriteSample(QStringLiteral("max.lpd"), MaxSample());
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kNo);  // drop the computed model
  OpenThroughMenu(path);
  EXPECT_EQ(window->Picture().Graph.Rows.size(), 3u);

  // A model with three variables has no picture: the window closes rather
  // than keep showing the old one, and does not come back by itself.
  Compute(MinSample());
  EXPECT_FALSE(window->isVisible());
  Compute(MaxSample());
  EXPECT_FALSE(window->isVisible());
  OpenGraph();
  EXPECT_EQ(window->Picture().Graph.Rows.size(), 3u);
}

TEST_F(GraphWindowTest, ExportsPngAndSvgThroughTheSaveDialog) {
  Compute(MaxSample());
  GraphWindow* window = OpenGraph();
  ASSERT_NE(window, nullptr);

  // A name typed without its ending gets it.
  dialogs_.ExportAnswers.push_back(PathIn(QStringLiteral("graph")));
  ClickButton(window, kGraphExportPng);
  const QByteArray png = ReadBytes(PathIn(QStringLiteral("graph.png")));
  ASSERT_FALSE(png.isEmpty());
  EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
  const QImage image = QImage::fromData(png, "PNG");
  EXPECT_EQ(image.size(), window->findChild<QWidget*>(QString::fromLatin1(kGraphCanvas))->size());

  dialogs_.ExportAnswers.push_back(PathIn(QStringLiteral("graph.svg")));
  ClickButton(window, kGraphExportSvg);
  const QByteArray svg = ReadBytes(PathIn(QStringLiteral("graph.svg")));
  EXPECT_TRUE(svg.contains("<svg"));
  EXPECT_TRUE(svg.contains("</svg>"));

  const std::vector<DialogCall> asked = dialogs_.CallsOf(DialogKind::kExport);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].Filter, QStringLiteral("PNG 图像 (*.png)"));
  EXPECT_EQ(asked[1].Filter, QStringLiteral("SVG 图像 (*.svg)"));
  EXPECT_TRUE(dialogs_.CallsOf(DialogKind::kPrompt).empty());

  // Cancelled: nothing written, nothing said.
  dialogs_.ExportAnswers.push_back(std::nullopt);
  ClickButton(window, kGraphExportPng);
  EXPECT_TRUE(dialogs_.CallsOf(DialogKind::kPrompt).empty());

  // A directory that does not exist: the failure is reported.
  dialogs_.ExportAnswers.push_back(PathIn(QStringLiteral("missing/graph.png")));
  ClickButton(window, kGraphExportPng);
  const std::vector<DialogCall> prompts = dialogs_.CallsOf(DialogKind::kPrompt);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].Text, QStringLiteral("文件保存失败"));
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(GraphWindowTest, CopyPutsThePictureOnTheClipboard) {
  Compute(MaxSample());
  GraphWindow* window = OpenGraph();
  ASSERT_NE(window, nullptr);
  QGuiApplication::clipboard()->clear();
  ClickButton(window, kCopyButton);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), window->findChild<QWidget*>(QString::fromLatin1(kGraphCanvas))->size());
}

// The switch "整数点": off at first, the integer points and the integer
// optimum on request, kept when the window follows another model.
TEST_F(GraphWindowTest, LatticeSwitchShowsTheIntegerPoints) {
  Compute(MaxSample());
  GraphWindow* window = OpenGraph();
  ASSERT_NE(window, nullptr);
  auto* lattice = window->findChild<QCheckBox*>(QString::fromLatin1(kGraphLatticeSwitch));
  ASSERT_NE(lattice, nullptr);
  EXPECT_EQ(lattice->text(), QStringLiteral("整数点"));
  EXPECT_FALSE(lattice->isChecked());
  EXPECT_FALSE(window->Picture().ShowLattice);

  QTest::mouseClick(lattice, Qt::LeftButton);
  ASSERT_TRUE(window->Picture().ShowLattice);
  // x1 <= 4, 2x2 <= 12, 3x1 + 2x2 <= 18: the best integer point is the LP optimum (2, 6).
  ASSERT_TRUE(window->Picture().Lattice.HaveOptimum);
  EXPECT_EQ(window->Picture().Lattice.Optimum, (ExactPoint{2, 6}));
  Keep(window, "window-lattice.png");

  Compute(ManyOptimaSample());
  ASSERT_TRUE(window->Picture().ShowLattice);
  EXPECT_EQ(window->Picture().Lattice.OptimalValue, 4);
  EXPECT_EQ(window->Picture().Lattice.OptimumCount, 4);  // (0, 4), (1, 3), (2, 2), (3, 1)

  QTest::mouseClick(lattice, Qt::LeftButton);
  EXPECT_FALSE(window->Picture().ShowLattice);
  EXPECT_TRUE(window->Picture().Lattice.Points.empty());
}

}  // namespace
}  // namespace tarnel::testing
