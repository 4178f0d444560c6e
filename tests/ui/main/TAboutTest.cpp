// The About box: its content, closing on any click and on Enter or Space,
// not on Esc.
#include <QFrame>
#include <QLabel>

#include "MainWindowFixture.h"
#include "ModalWatch.h"
#include "ObjectNames.h"
#include "ui/main/TAbout.h"

namespace tarnel::testing {
namespace {

// Exercises the About box in two settings: standing alone, for its layout, clicks and keys, and
// opened from the main window's menu, where it is modal. In the modal tests Trigger returns after
// the box has closed, so a ModalWatch must exist beforehand to act on the box from inside. Child
// widgets are looked up by object name.
TEST(TAboutTest, Content) {
  TAbout about;
  about.show();
  EXPECT_EQ(about.windowTitle(), QStringLiteral("关于"));
  EXPECT_EQ(about.size(), QSize(174, 77));
  EXPECT_EQ(about.minimumSize(), about.maximumSize());  // fixed size
  const Qt::WindowFlags flags = about.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

  struct Text {
    const char* name;
    QString text;
    QPoint at;
  };
  for (const Text& t :
       {Text{.name = kAboutName, .text = QStringLiteral("Tarnel "), .at = {78, 12}},
        Text{.name = kAboutVersion, .text = QStringLiteral("Version 1.0"), .at = {80, 36}},
        Text{.name = kAboutCredits, .text = QString(), .at = {20, 58}}}) {
    SCOPED_TRACE(t.name);
    auto* label = about.findChild<QLabel*>(QString::fromLatin1(t.name));
    ASSERT_NE(label, nullptr);
    // A row without a text skips the exact comparison; the check after it still requires the label
    // to show something.
    if (!t.text.isEmpty()) {
      EXPECT_EQ(label->text(), t.text);
    }
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_EQ(label->pos(), t.at);
    EXPECT_LE(label->geometry().right(), about.width());  // fits the box
  }
  auto* panel = about.findChild<QFrame*>(QString::fromLatin1(kAboutPanel));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->geometry(), QRect(24, 8, 43, 41));
  EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::white));
  auto* image = panel->findChild<QLabel*>(QString::fromLatin1(kAboutImage));
  ASSERT_NE(image, nullptr);
  // Relative to the panel, not the box: 6 + 37 = 43 and 4 + 37 = 41, so the label reaches the
  // right and bottom edges of the 43 x 41 panel.
  EXPECT_EQ(image->geometry(), QRect(6, 4, 37, 37));
  EXPECT_EQ(image->pixmap().size(), QSize(32, 32));
}

TEST(TAboutTest, AnyClickClosesIt) {
  for (const char* target :
       {kAboutName, kAboutCredits, kAboutVersion, kAboutImage, kAboutPanel, ""}) {
    SCOPED_TRACE(target);
    // A new box for each target, since the click closes it.
    TAbout about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // Children are clicked at their centre. The point used for the box itself, (165, 4), lies
    // inside its 174 x 77 area and above the topmost label, which starts at y = 12.
    QWidget* widget = *target ? about.findChild<QWidget*>(QString::fromLatin1(target)) : &about;
    ASSERT_NE(widget, nullptr);
    // The free area: the top right corner, beside the labels.
    const QPoint where = *target ? widget->rect().center() : QPoint(165, 4);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, where);
    EXPECT_FALSE(about.isVisible());
  }
}

TEST(TAboutTest, EscDoesNotCloseItTheCloseBoxDoes) {
  TAbout about;
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  QTest::keyClick(&about, Qt::Key_Escape);
  EXPECT_TRUE(about.isVisible());
  QTest::keyClick(&about, Qt::Key_A);
  EXPECT_TRUE(about.isVisible());
  EXPECT_TRUE(about.close());
  EXPECT_FALSE(about.isVisible());
}

// From the keyboard the box closes as a click closes it: Enter or Space.
TEST_F(MainWindowTest, EnterOrSpaceClosesTheModalBox) {
  // Qt has separate codes for the main Return key and the keypad's Enter, so both are tried.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    ModalWatch watch([key](QWidget* modal) {
      // Keys go to the widget with the focus, as real typing would; the box itself is the fallback
      // when nothing has it.
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr ? focus : modal, key);
    });
    Trigger(kMenuAbout);
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST_F(MainWindowTest, AboutItemShowsTheBoxModallyOverTheWindow) {
  QString title;
  bool centred = false;
  ModalWatch watch([&](QWidget* modal) {
    // Title and position are recorded here and checked later, because the box is no longer open
    // once Trigger returns.
    title = modal->windowTitle();
    const QPoint offset = modal->geometry().center() - form_->geometry().center();
    // The sum of the horizontal and vertical offsets may be at most 4 pixels: (2, 2) passes, (3,
    // 2) does not.
    centred = offset.manhattanLength() <= 4;
    // This click closes the box and so lets Trigger return.
    QTest::mouseClick(modal->findChild<QWidget*>(QString::fromLatin1(kAboutCredits)),
                      Qt::LeftButton);
  });
  const WindowState before = State();
  Trigger(kMenuAbout);
  EXPECT_TRUE(watch.Acted());
  EXPECT_EQ(title, QStringLiteral("关于"));
  EXPECT_TRUE(centred);
  ExpectSameState(before, State());
}

}  // namespace
}  // namespace tarnel::testing
