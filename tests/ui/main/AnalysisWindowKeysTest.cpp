// The analysis windows close as the desktop's dialogs do: by Esc, and by a
// "关闭" button of their own.
#include <QPointer>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "ObjectNames.h"

namespace tarnel::testing {
namespace {

// max x1 + x2;  x1 + x2 <= 2;  x1 + x2 >= 4: no feasible point.
SampleModel InfeasibleSample() {
  SampleModel m;
  ModelStore& s = m.Store;
  s.VarCount = 2;
  s.ConsCount = 2;
  AllocModel(s);
  s.CostVec = {1, 1};
  s.RhsVec = {2, 4};
  s.ConsType = {Relation::kLessEqual, Relation::kGreaterEqual};
  s.VarSign = {Sign::kNonNeg, Sign::kNonNeg};
  s.CoefMatrix = {{1, 1}, {1, 1}};
  m.Outcome = {kInfeasible, -2.0, false, true, false};
  return m;
}

struct WindowCase {
  const char* Item;    // the 分析 menu item that opens the window
  const char* Window;  // the window's object name
  bool Infeasible;     // opened on the infeasible model (else on the optimum)
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.Window; }

class AnalysisWindowKeysTest : public MainWindowTest,
                               public ::testing::WithParamInterface<WindowCase> {
 protected:
  // Opens the window through its menu item and waits until it has the focus.
  QPointer<QWidget> OpenWindow() {
    Trigger(GetParam().Item);
    auto* window = form_->findChild<QWidget*>(QString::fromLatin1(GetParam().Window));
    EXPECT_NE(window, nullptr);
    if (window == nullptr) return nullptr;
    EXPECT_TRUE(window->isVisible());
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return window;
  }
};

TEST_P(AnalysisWindowKeysTest, EscAndTheCloseButtonCloseIt) {
  OpenThroughMenu(GetParam().Infeasible
                      ? WriteSample(QStringLiteral("none.lpd"), InfeasibleSample())
                      : WriteSample(QStringLiteral("max.lpd"), MaxSample()));

  QPointer<QWidget> window = OpenWindow();
  ASSERT_NE(window, nullptr);
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr && window->isAncestorOf(focus) ? focus : window.data(),
                  Qt::Key_Escape);
  EXPECT_TRUE(window.isNull() || !window->isVisible()) << "Esc did not close the window";
  EXPECT_TRUE(form_->isVisible());

  window = OpenWindow();
  ASSERT_NE(window, nullptr);
  auto* close = window->findChild<QPushButton*>(QString::fromLatin1(kWindowClose));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), QStringLiteral("关闭"));
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(window.isNull() || !window->isVisible()) << "关闭 did not close the window";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, AnalysisWindowKeysTest,
    ::testing::Values(
        WindowCase{.Item = kMenuSensitivity, .Window = kSensitivityWindow, .Infeasible = false},
        WindowCase{.Item = kMenuExplain, .Window = kExplainWindow, .Infeasible = true},
        WindowCase{.Item = kMenuSteps, .Window = kStepsWindow, .Infeasible = false},
        WindowCase{.Item = kMenuGraph, .Window = kGraphWindow, .Infeasible = false},
        WindowCase{.Item = kMenuDual, .Window = kDualWindow, .Infeasible = false}),
    [](const ::testing::TestParamInfo<WindowCase>& info) {
      return std::string(info.param.Window);
    });

}  // namespace
}  // namespace tarnel::testing
