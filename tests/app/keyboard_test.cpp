// SPDX-License-Identifier: MIT
// Enter, Escape and "End": Enter presses the default button "End" except on
// "Start" (which it presses) and in the log (a line break); Escape does not
// close the window; closing the window ends the program.

#include <gtest/gtest.h>

#include <functional>

#include <QTimer>

#include "form_fixture.h"

namespace quillmere::app::test {
namespace {

// These tests send key presses to single controls of a shown window and check the outcome: whether
// the window is still visible, what the log holds and which button is the default. The fixture
// shows a new window for every test, and its helper moves the focus before pressing, since the
// effect of a key depends on where the focus is. Cases that close their window make one of their
// own, and the last test runs a real event loop.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { ShowAndWait(*form); }

  void PressWithFocusOn(QWidget* control, Qt::Key key) {
    control->setFocus();
    // A control that did not get the focus would make the key press prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), control);
    QTest::keyClick(control, key);
  }

  std::unique_ptr<TForm1> form = MakeForm();
};

TEST_F(Keyboard, EnterPressesEndFromAnyControlButStartAndTheLog) {
  using Pick = std::function<QWidget*(TForm1&)>;
  // Takes a member pointer, not a group, because each case picks the selected item from a window
  // that does not exist yet.
  const auto selectedOf = [](RadioGroup* TForm1::*group) {
    return Pick([group](TForm1& f) { return &(f.*group)->Item((f.*group)->ItemIndex()); });
  };
  const struct {
    const char* focus;
    Pick control;
    Qt::Key key;
  } cases[] = {
      {"Edit1", [](TForm1& f) { return f.Edit1; }, Qt::Key_Return},
      {"Edit2", [](TForm1& f) { return f.Edit2; }, Qt::Key_Enter},
      {"End", [](TForm1& f) { return f.BitBtn2; }, Qt::Key_Return},
      {"Rounds", selectedOf(&TForm1::RadioGroup1), Qt::Key_Return},
      {"Pmutation", selectedOf(&TForm1::RadioGroup2), Qt::Key_Return},
      {"DimSize", selectedOf(&TForm1::RadioGroup3), Qt::Key_Enter},
      {"Initial Dist", selectedOf(&TForm1::RadioGroup4), Qt::Key_Return},
      {"Distance Par", selectedOf(&TForm1::RadioGroup5), Qt::Key_Return},
  };
  for (const auto& c : cases) {
    // Enter closes the window, so every case needs its own.
    auto window = MakeForm();
    ShowAndWait(*window);
    QWidget* control = c.control(*window);
    control->setFocus();
    QTest::keyClick(control, c.key);
    EXPECT_FALSE(window->isVisible()) << c.focus;
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty()) << c.focus;  // no run
  }
}

TEST_F(Keyboard, EnterOnStartStartsARun) {
  Choose(*form, QuickSettings());
  PressWithFocusOn(form->BitBtn1, Qt::Key_Return);
  EXPECT_TRUE(form->isVisible());
  // Both runs draw from kSeed with the same settings, so their logs must match line for line.
  EXPECT_EQ(MemoLines(*form->Memo1), RunHeadless(QuickSettings(), kSeed).log);
}

TEST_F(Keyboard, TheDefaultFrameGoesWithWhatEnterPresses) {
  // A newly shown window has its focus on "Start", which is therefore the default at first.
  EXPECT_TRUE(form->BitBtn1->hasFocus());
  EXPECT_TRUE(form->BitBtn1->isDefault());
  EXPECT_FALSE(form->BitBtn2->isDefault());
  form->Edit1->setFocus();
  EXPECT_FALSE(form->BitBtn1->isDefault());
  EXPECT_TRUE(form->BitBtn2->isDefault());
  form->BitBtn2->setFocus();
  EXPECT_TRUE(form->BitBtn2->isDefault());
}

TEST_F(Keyboard, EnterInTheLogBreaksTheLine) {
  form->Memo1->setFocus();
  QTest::keyClicks(form->Memo1, "ab");
  QTest::keyClick(form->Memo1, Qt::Key_Return);
  QTest::keyClicks(form->Memo1, "c");
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Memo1->toPlainText(), "ab\nc");
}

TEST_F(Keyboard, EscapeLeavesTheWindowOpen) {
  for (QWidget* control : std::initializer_list<QWidget*>{form->BitBtn1, form->Edit1, form->Memo1}) {
    PressWithFocusOn(control, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << control->objectName().toStdString();
  }
}

TEST_F(Keyboard, TheEditBoxesTakeTyping) {
  PressWithFocusOn(form->Edit1, Qt::Key_7);
  EXPECT_EQ(form->Edit1->text(), "7");
}

// The program's event loop ends with the window, as it does in the program.
TEST_F(Keyboard, EndClosesTheWindowAndEndsTheEventLoop) {
  // The test main turns this off, and with it off closing the window would not end exec().
  QApplication::setQuitOnLastWindowClosed(true);
  // A zero timer fires only once the loop below is running.
  QTimer::singleShot(0, form.get(), [this] { QTest::mouseClick(form->BitBtn2, Qt::LeftButton); });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  // If the click fails to end the loop, this ends it after ten seconds with code 1, so the test
  // fails instead of hanging.
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  watchdog.start(10'000);
  const int exitCode = QApplication::exec();
  // Put back before the checks, so that later tests can close windows without asking the
  // application to quit.
  QApplication::setQuitOnLastWindowClosed(false);
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace quillmere::app::test
