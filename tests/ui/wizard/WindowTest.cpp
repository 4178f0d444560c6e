// The window itself: frame, size, font, controls with their names, captions
// and positions, the tab order, the hint lines and the Cancel picture.
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTextEdit>

#include "ObjectNames.h"
#include "WizardFixture.h"
#include "ui/wizard/CancelGlyph.h"

namespace tarnel::testing {
namespace {

// Opens the wizard and checks its look as exact values: sizes, places, captions, tab order and
// hint texts. Find looks a control up by its object name, and Placement pairs that name with a
// parent because a widget's geometry counts from its parent's corner. A closed wizard hands its
// size on to the next one, which the resizing test relies on. The CancelGlyph tests need no window
// and read pixels, and the last test runs the largest accepted model through to Compute.
struct Placement {
  const char* Name;
  const char* Parent;  // nullptr: the window
  QRect Rect;
};

TEST_F(WizardTest, WindowOpensAtTheOuterSizeAndGrowsOnly) {
  Open();
  EXPECT_EQ(Wizard().windowTitle(), QStringLiteral("编辑向导"));
  // frameGeometry includes the title bar and borders, while size and minimumSize leave them out.
  // That is why the outer size is compared with fixed numbers and the minimum with the window's
  // own size.
  EXPECT_EQ(Wizard().frameGeometry().size(), QSize(460, 430));
  EXPECT_EQ(Wizard().minimumSize(), Wizard().size());  // no smaller than designed
  const Qt::WindowFlags flags = Wizard().windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  // pixelSize returns -1 for a font set in points, so this also pins that the size is given in
  // pixels, the unit of the layout.
  EXPECT_EQ(Wizard().font().pixelSize(), 12);
}

TEST_F(WizardTest, WindowIsCentredOverTheMainWindow) {
  QWidget owner;
  owner.setGeometry(100, 80, 800, 600);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  // Built here and not through Open, because the owner has to be passed to the constructor.
  wizard_ = std::make_unique<TForm2>(app_, dialogs_, &owner);
  wizard_->show();
  // The frame's size is reliable only once the window is on screen, and the centres compared next
  // are those of the frames.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard_.get()));
  EXPECT_EQ(wizard_->frameGeometry().center(), owner.frameGeometry().center());
  wizard_.reset();  // before its owner, which would delete it too
}

// Enlarged by the user, the wizard gives the lists and the grid the room
// (page 2 shares the width between its two lists), keeps the buttons at the
// bottom right, and the next wizard opens at that size.
TEST_F(WizardTest, EnlargedWindowGrowsTheListsAndTheGridAndIsRemembered) {
  PutModel(app_, SmallModel());
  Open();
  const QSize least = Wizard().size();
  const QSize grown = least + QSize(300, 200);
  Wizard().resize(grown);
  EXPECT_EQ(Wizard().size(), grown);
  Press(kWizardNext);
  // The hint box takes the extra width, 439 + 300 = 739, but keeps its height of 85.
  EXPECT_EQ(Find<QWidget>(kWizardHints)->geometry(), QRect(8, 6, 739, 85));
  // Each list gets half of the extra width and all of the extra height: 171 + 150 = 321 and 223 +
  // 200 = 423. The sign box also moves right by the 150 the cost box gained, from 238 to 388.
  EXPECT_EQ(VL1()->size(), QSize(321, 423));
  EXPECT_EQ(VL2()->size(), QSize(321, 423));
  EXPECT_EQ(Find<QWidget>(kPageSigns)->geometry(), QRect(388, 100, 340, 451));
  EXPECT_GT(VL1()->horizontalHeader()->sectionSize(1), 94);  // the value column widens
  Press(kWizardNext);
  // The grid has its page to itself and takes the whole growth: 415 + 300 = 715 and 219 + 200 =
  // 419.
  EXPECT_EQ(SG()->geometry(), QRect(9, 16, 715, 419));
  // Compute follows the right edge, 357 + 300 = 657, while Cancel keeps its distance of 32 from
  // the left. Both move down by 200, from 368 to 568.
  EXPECT_EQ(Find<QWidget>(kWizardCompute)->geometry(), QRect(657, 568, 65, 23));
  EXPECT_EQ(Find<QWidget>(kWizardCancel)->geometry(), QRect(32, 568, 65, 23));
  // Two Backs lead to page 1, where the edit box moves by half of the 300, from 164 to 314,
  // without growing.
  Press(kWizardBack);
  Press(kWizardBack);
  // Page 1 keeps its design, in the middle of the wider box.
  EXPECT_EQ(Edit1()->geometry(), QRect(314, 52, 121, 20));
  // The size is taken over from the closed wizard, so the close has to come before the next Open.
  Wizard().close();

  Open();
  EXPECT_EQ(Wizard().size(), grown);
  Wizard().resize(least - QSize(50, 50));  // never smaller than designed
  EXPECT_EQ(Wizard().size(), least);
  Press(kWizardNext);
  // The list returns exactly to its designed place and size, so growing and shrinking leave no
  // remainder.
  EXPECT_EQ(VL1()->geometry(), QRect(10, 18, 171, 223));
  EXPECT_EQ(VL1()->horizontalHeader()->sectionSize(1), 94);
}

TEST_F(WizardTest, ControlsHaveTheirNamesCaptionsAndPlaces) {
  Open();
  // Rect is x, y, width and height within the named parent, so the grid's 9, 16 counts from its
  // group box. Only page 1 is showing, yet the controls of the hidden pages can be found and
  // measured too.
  const Placement placements[] = {
      {.Name = kWizardHints, .Parent = nullptr, .Rect = {8, 6, 439, 85}},
      {.Name = kVarCountEdit, .Parent = kPageSize, .Rect = {164, 52, 121, 20}},
      {.Name = kConsCountEdit, .Parent = kPageSize, .Rect = {164, 97, 121, 20}},
      {.Name = kOptTypeBox, .Parent = kPageSize, .Rect = {164, 143, 121, 20}},
      {.Name = kCostList, .Parent = kPageCosts, .Rect = {10, 18, 171, 223}},
      {.Name = kWizardCancel, .Parent = nullptr, .Rect = {32, 368, 65, 23}},
      {.Name = kWizardBack, .Parent = nullptr, .Rect = {190, 368, 65, 23}},
      {.Name = kWizardNext, .Parent = nullptr, .Rect = {270, 368, 65, 23}},
      {.Name = kWizardCompute, .Parent = nullptr, .Rect = {357, 368, 65, 23}},
      {.Name = kSignList, .Parent = kPageSigns, .Rect = {10, 18, 171, 223}},
      {.Name = kConstraintGrid, .Parent = kPageConstraints, .Rect = {9, 16, 415, 219}},
  };
  for (const Placement& p : placements) {
    QWidget* widget = Find<QWidget>(p.Name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), p.Rect) << p.Name;
    const QString parent = p.Parent ? QString::fromLatin1(p.Parent) : QString();
    // A control placed directly on the window gives an empty string on both sides, so the window's
    // own object name plays no part.
    EXPECT_EQ(
        widget->parentWidget() == &Wizard() ? QString() : widget->parentWidget()->objectName(),
        parent)
        << p.Name;
  }
  const std::pair<const char*, const char*> labels[] = {{kVarCountLabel, "决策变量个数:"},
                                                        {kConsCountLabel, "约束条件个数:"},
                                                        {kOptTypeLabel, "最优解类型:"}};
  for (const auto& [name, text] : labels) {
    EXPECT_EQ(Find<QLabel>(name)->text(), QString::fromUtf8(text));
  }
  // Labels are checked by position only, which leaves their width free to follow the text.
  EXPECT_EQ(Find<QLabel>(kVarCountLabel)->pos(), QPoint(72, 56));
  EXPECT_EQ(Find<QLabel>(kConsCountLabel)->pos(), QPoint(72, 102));
  EXPECT_EQ(Find<QLabel>(kOptTypeLabel)->pos(), QPoint(72, 148));
  const std::pair<const char*, const char*> groups[] = {{kPageSize, "优化规模及类型"},
                                                        {kPageCosts, "价值向量C"},
                                                        {kPageSigns, "决策变量约束"},
                                                        {kPageConstraints, "约束条件"}};
  for (const auto& [name, title] : groups) {
    EXPECT_EQ(Find<QGroupBox>(name)->title(), QString::fromUtf8(title));
  }
  // Sizes only: the boxes' positions are checked page by page in
  // EachPagePlacesItsGroupBoxesAndHints.
  EXPECT_EQ(Find<QGroupBox>(kPageSize)->size(), QSize(433, 251));
  EXPECT_EQ(Find<QGroupBox>(kPageCosts)->size(), QSize(190, 251));
  EXPECT_EQ(Find<QGroupBox>(kPageSigns)->size(), QSize(190, 251));
  EXPECT_EQ(Find<QGroupBox>(kPageConstraints)->size(), QSize(433, 251));
  const std::pair<const char*, const char*> buttons[] = {{kWizardCancel, "取消"},
                                                         {kWizardBack, "上一步"},
                                                         {kWizardNext, "下一步"},
                                                         {kWizardCompute, "计算"}};
  for (const auto& [name, caption] : buttons) {
    EXPECT_EQ(Find<QPushButton>(name)->text(), QString::fromUtf8(caption));
  }
  EXPECT_EQ(CB1()->count(), 2);
  EXPECT_EQ(CB1()->itemText(0), QStringLiteral("Max"));
  EXPECT_EQ(CB1()->itemText(1), QStringLiteral("Min"));
  EXPECT_FALSE(CB1()->isEditable());
  EXPECT_TRUE(Find<QTextEdit>(kWizardHints)->isReadOnly());
  // The lists split their width differently, but both pairs add up to 165: 71 + 94 and 69 + 96.
  EXPECT_EQ(VL1()->columnWidth(0), 71);
  EXPECT_EQ(VL1()->columnWidth(1), 94);
  EXPECT_EQ(VL2()->columnWidth(0), 69);
  EXPECT_EQ(VL2()->columnWidth(1), 96);
  // The default section size of the vertical header is the height of a grid row.
  EXPECT_EQ(SG()->verticalHeader()->defaultSectionSize(), 20);
}

TEST_F(WizardTest, EachPagePlacesItsGroupBoxesAndHints) {
  Open();
  // One text box serves all three pages, so the pointer stays valid and only its text is read
  // again after each Next.
  auto* memo = Find<QTextEdit>(kWizardHints);
  // isVisible is true only if the widget's parents are shown as well, so it has a meaning here
  // only after Open.
  auto visible = [this](const char* name) { return Find<QGroupBox>(name)->isVisible(); };
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("请在编辑框中输入相应的数值。\n"
                                                "\"最优解类型\"表示目标函数的优化方向。"));
  EXPECT_TRUE(visible(kPageSize));
  EXPECT_FALSE(visible(kPageCosts) || visible(kPageSigns) || visible(kPageConstraints));
  EXPECT_EQ(Find<QGroupBox>(kPageSize)->pos(), QPoint(10, 100));

  Press(kWizardNext);
  // The second line holds a single space and is not empty, hence "\n \n" in the expected text.
  EXPECT_EQ(memo->toPlainText(),
            QStringLiteral("请填写表格：\n \n\"价值向量\"表示目标函数中的系数向量。\n"
                           "决策向量中各分量的约束存在两种情况：\">=0\"和\"无约束\"。"));
  EXPECT_TRUE(visible(kPageCosts) && visible(kPageSigns));
  EXPECT_FALSE(visible(kPageSize) || visible(kPageConstraints));
  // The cost box is 190 wide and ends at 212, which leaves 26 pixels before the sign box at 238.
  EXPECT_EQ(Find<QGroupBox>(kPageCosts)->pos(), QPoint(22, 100));
  EXPECT_EQ(Find<QGroupBox>(kPageSigns)->pos(), QPoint(238, 100));

  Press(kWizardNext);
  EXPECT_EQ(
      memo->toPlainText(),
      QStringLiteral("请填写表格：\n \n每个决策变量所在列的数值表示：在约束条件中该变量的系数。\n"
                     "请在\"约束类型\"栏中填入以下三者之一：\"<=\"、\"=\"或\">=\"。\n"
                     "\"价值向量\"表示约束条件的右端项。"));
  EXPECT_TRUE(visible(kPageConstraints));
  EXPECT_FALSE(visible(kPageSize) || visible(kPageCosts) || visible(kPageSigns));
  EXPECT_EQ(Find<QGroupBox>(kPageConstraints)->pos(), QPoint(10, 100));
}

// The names of the controls the Tab key visits, from the focused one on.
QStringList TabWalk(QWidget* window, int steps) {
  QStringList names;
  for (int i = 0; i < steps; ++i) {
    // The key goes to whichever widget has the focus now, so each step starts where the last one
    // ended. Some widget must already have the focus on entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    // A cell editor or a combo box's edit line stands for its control.
    while (focus != nullptr && focus != window &&
           (focus->objectName().isEmpty() || focus->objectName().startsWith("qt_"))) {
      // Qt gives its inner widgets names such as "qt_scrollarea_viewport". An unnamed editor in
      // such a viewport climbs past both and is reported as its list or grid.
      focus = focus->parentWidget();
    }
    names << (focus ? focus->objectName() : QStringLiteral("?"));
  }
  return names;
}

TEST_F(WizardTest, TabVisitsTheControlsInTheirOrder) {
  Open();
  // Back and Compute are disabled on page 1 and Tab skips them. The walk starts in the variable
  // count box, and the sixth step comes back to it, which closes the circle.
  EXPECT_EQ(TabWalk(&Wizard(), 6), (QStringList{kConsCountEdit, kOptTypeBox, kWizardCancel,
                                                kWizardNext, kWizardHints, kVarCountEdit}));
  Press(kWizardNext);
  Press(kWizardNext);
  ASSERT_TRUE(HasFocusIn(SG()));
  // On page 3 Next is the disabled one and is skipped. The grid counts as one stop: Tab leaves it
  // at once and does not walk through its cells.
  EXPECT_EQ(TabWalk(&Wizard(), 5), (QStringList{kWizardHints, kWizardCancel, kWizardBack,
                                                kWizardCompute, kConstraintGrid}));
}

TEST(CancelGlyphTest, RedCrossAndGreyOutline) {
  const QImage enabled = CancelGlyph(true).toImage();
  const QImage disabled = CancelGlyph(false).toImage();
  ASSERT_EQ(enabled.size(), QSize(18, 18));
  ASSERT_EQ(disabled.size(), QSize(18, 18));
  const QColor centre = enabled.pixelColor(9, 9);
  // Bounds and not an exact colour, so the shade of red may change as long as it stays clearly
  // red.
  EXPECT_GT(centre.red(), 180);
  EXPECT_LT(centre.green(), 60);
  EXPECT_EQ(enabled.pixelColor(0, 9).alpha(), 0) << "transparent around the cross";
  EXPECT_EQ(disabled.pixelColor(9, 9).alpha(), 0) << "only the outline when disabled";
  int outline = 0;
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 18; ++x) {
      const QColor c = disabled.pixelColor(x, y);
      // A fully transparent pixel has no visible colour, so it is neither checked for grey nor
      // counted.
      if (c.alpha() == 0) continue;
      ++outline;
      EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "grey at " << x << "," << y;
    }
  }
  // Without this count an empty picture would pass, since the loop would find no pixel to check.
  EXPECT_GT(outline, 20);
}

// At 192 DPI the cross is drawn on 36 x 36 device pixels, not stretched from
// 18 x 18, and the button's icon hands out that drawing.
TEST(CancelGlyphTest, DrawnForTheScreensPixelRatio) {
  const QPixmap sharp = CancelGlyph(true, 2.0);
  // size counts device pixels, 18 x 2 = 36, while the ratio of 2 keeps the picture 18 wide in
  // layout units.
  EXPECT_EQ(sharp.size(), QSize(36, 36));
  EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
  const QImage image = sharp.toImage();
  // The sampled points double with the ratio: the centre moves from (9, 9) to (18, 18) and the
  // left edge's middle from (0, 9) to (0, 18).
  EXPECT_GT(image.pixelColor(18, 18).red(), 180);
  EXPECT_EQ(image.pixelColor(0, 18).alpha(), 0);
  const QIcon icon = CancelGlyphIcon();
  EXPECT_EQ(icon.pixmap(QSize(18, 18), 2.0).size(), QSize(36, 36));
  // Qt derives a greyed picture from the normal one when an icon has none for the disabled state.
  // Equality with CancelGlyph(false, 2.0) shows that the icon supplies its own outline.
  EXPECT_EQ(icon.pixmap(QSize(18, 18), 2.0, QIcon::Disabled).toImage(),
            CancelGlyph(false, 2.0).toImage());
}

// The wizard's limits: 1000 variables and 1000 constraints on the defaults.
TEST_F(WizardTest, ThousandByThousandModelOnTheDefaults) {
  Open();
  FillPage1(QStringLiteral("1000"), QStringLiteral("1000"));
  EXPECT_EQ(VL1()->RowCount(), 1000);
  Press(kWizardNext);
  // One label column, 1000 coefficients, relation and right-hand side make 1003 columns, and the
  // header makes 1001 rows. The cells read next are the last of each kind.
  ASSERT_EQ(SG()->ColCount(), 1003);
  ASSERT_EQ(SG()->RowCount(), 1001);
  EXPECT_EQ(SG()->Cell(1000, 1000), QStringLiteral("0"));
  EXPECT_EQ(SG()->Cell(1001, 1000), QStringLiteral("<="));
  EXPECT_EQ(SG()->Cell(1002, 1000), QStringLiteral("1"));
  EXPECT_EQ(SG()->Cell(1002, 0), QStringLiteral("价值向量"));
  EXPECT_EQ(SG()->Cell(0, 1000), QStringLiteral("约束1000"));
  Press(kWizardCompute);
  EXPECT_TRUE(Prompts().isEmpty());
  EXPECT_TRUE(app_.Flags.WizardAccepted);
  EXPECT_EQ(app_.Store.CoefMatrix.size(), 1000u);
  EXPECT_EQ(app_.Store.CoefMatrix[999].size(), 1000u);
  // By default each constraint reads 0 <= 1 and limits nothing, while the objective maximises a
  // sum of non-negative variables with cost 1. It can grow without end.
  EXPECT_EQ(app_.Solver.SolveState, kUnbounded);
}

}  // namespace
}  // namespace tarnel::testing
