// SPDX-License-Identifier: MIT
// The pusher holds a run's changes until a frame interval has passed, then
// shows them all with one repaint per box.

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "app/memo_log.h"
#include "app/screen_pusher.h"
#include "form_fixture.h"

namespace quillmere::app::test {
namespace {

// Checks when a pusher lets pending changes reach the screen, on a clock that stands still unless
// a test or a slow paint moves it. The fixture draws on a real map box, hands numbers and log
// lines to the pusher, and compares the screen with the box's image to tell held changes from
// shown ones. Event filters on the map count its paints or make each one cost time, and they pass
// the event on so that the painting still happens.
class PaintCounter final : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

class Pusher : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(300, 300);
    map->move(0, 0);
    chart->move(50, 0);
    round->setGeometry(0, 50, 40, 21);
    iteration->setGeometry(50, 50, 40, 21);
    memo->setGeometry(0, 100, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    pusher.SetInterval(std::chrono::milliseconds(16));
    // Flushes the starting state, so the tests begin with nothing pending and the 16 ms count from
    // this push. The paint counter goes in afterwards and therefore misses this repaint.
    pusher.Push();
    map->installEventFilter(&mapPaints);
  }

  // A cell drawn on the map, in a colour the map does not show yet.
  void DrawCell(int x, int y) {
    map->Surface().SetPenColor(clBlack);
    map->Surface().SetBrushColor(clYellow);
    map->Surface().Rectangle(x, y, x + 8, y + 8);
  }

  bool MapOnScreen() { return SamePixels(OnScreen(*map), map->Image()); }

  QWidget window;
  // The window owns the boxes and edits as their parent. It is declared first, so it is built
  // before them and destroyed after the pusher that refers to them.
  PaintBox* map = new PaintBox(40, 40, clBlack, &window);
  PaintBox* chart = new PaintBox(40, 40, clWhite, &window);
  QLineEdit* round = new QLineEdit(&window);
  QLineEdit* iteration = new QLineEdit(&window);
  QPlainTextEdit* memo = new QPlainTextEdit(&window);
  ScreenPusher::Clock::time_point now{};
  // The clock is read through a reference to the fixture's own time, so a test advances the pusher
  // just by adding to it.
  ScreenPusher pusher{PushedWidgets{*map, *chart, *round, *iteration, *memo}, [this] { return now; }};
  PaintCounter mapPaints;
};

TEST_F(Pusher, HoldsChangesUntilAFrameIntervalHasPassed) {
  DrawCell(8, 8);
  pusher.SetRound(3);
  pusher.SetIteration(7);
  // One millisecond short of the 16 ms interval; the single millisecond added below reaches it
  // exactly.
  now += std::chrono::milliseconds(15);
  pusher.PushIfDue();
  EXPECT_FALSE(MapOnScreen());
  EXPECT_EQ(round->text(), "");
  EXPECT_EQ(iteration->text(), "");

  now += std::chrono::milliseconds(1);
  pusher.PushIfDue();
  EXPECT_TRUE(MapOnScreen());
  EXPECT_EQ(round->text(), "3");
  EXPECT_EQ(iteration->text(), "7");
}

TEST_F(Pusher, ShowsManyChangesWithOneRepaint) {
  for (int i = 0; i < 4; ++i) {
    DrawCell(8 * i, 8 * i);
    pusher.SetIteration(i);
    // The clock does not move in this loop, so no tick finds a frame due and the four cells wait
    // for the explicit push.
    pusher.Tick();
  }
  EXPECT_EQ(mapPaints.paints, 0);
  pusher.Push();
  EXPECT_EQ(mapPaints.paints, 1);
  EXPECT_TRUE(MapOnScreen());
  pusher.Push();  // nothing new: no repaint
  EXPECT_EQ(mapPaints.paints, 1);
}

TEST_F(Pusher, TrialTicksPushWithinAFewTrialsOfTheFrame) {
  DrawCell(0, 8);
  now += std::chrono::milliseconds(16);
  // A tick does not read the clock each time, so a due frame may go unnoticed for a few trials;
  // this many ticks must include one reading.
  for (int trial = 0; trial < ScreenPusher::kTicksPerClockRead; ++trial) pusher.Tick();
  EXPECT_TRUE(MapOnScreen());
}

TEST_F(Pusher, LogLinesShowWithTheNextFrame) {
  MemoLog log(pusher);
  DrawCell(16, 0);
  pusher.SetIteration(2500);
  // The log hands its lines to the pusher, so they wait for the same frame as the map and the
  // iteration number.
  log.Append("0 : 1.3453");
  log.Append("1 : 320  1.2960");
  pusher.PushIfDue();
  EXPECT_EQ(memo->toPlainText(), "");
  EXPECT_FALSE(MapOnScreen());

  now += std::chrono::milliseconds(16);
  pusher.PushIfDue();
  EXPECT_EQ(memo->toPlainText(), "0 : 1.3453\n1 : 320  1.2960");
  EXPECT_TRUE(MapOnScreen());
  EXPECT_EQ(iteration->text(), "2500");
}

// Paints of the map that take this long on the test's clock.
class SlowPaints final : public QObject {
 public:
  SlowPaints(ScreenPusher::Clock::time_point& now, ScreenPusher::Clock::duration each) : now_(now), each_(each) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Moving the clock during the paint makes the push around it seem to take that long.
    if (event->type() == QEvent::Paint) now_ += each_;
    return QObject::eventFilter(watched, event);
  }

 private:
  ScreenPusher::Clock::time_point& now_;
  ScreenPusher::Clock::duration each_;
};

TEST_F(Pusher, ASlowPushSpacesOutTheNextOne) {
  using std::chrono::milliseconds;
  SlowPaints slow(now, milliseconds(2));
  map->installEventFilter(&slow);
  DrawCell(0, 0);
  pusher.Push();  // took 2 ms: the next push waits 19 times as long
  DrawCell(8, 0);
  // The wait is 19 × 2 ms = 38 ms from the end of the slow push, longer than the 16 ms interval.
  // At 37 ms the cell is still held, and one more millisecond releases it.
  now += milliseconds(37);
  pusher.PushIfDue();
  EXPECT_FALSE(MapOnScreen());
  now += milliseconds(1);
  pusher.PushIfDue();
  EXPECT_TRUE(MapOnScreen());
}

TEST_F(Pusher, ARunsFirstPushComesAFrameAfterItsStart) {
  now += std::chrono::seconds(5);  // long after the last push
  // Restarts the interval from the present moment. Without it the five idle seconds would make the
  // first change due at once.
  pusher.StartFrames();
  DrawCell(0, 0);
  pusher.PushIfDue();
  EXPECT_FALSE(MapOnScreen());
  now += std::chrono::milliseconds(16);
  pusher.PushIfDue();
  EXPECT_TRUE(MapOnScreen());
}

TEST(FrameInterval, IsOneRefreshPeriod) {
  using std::chrono::microseconds;
  // Without a screen the period is that of 60 Hz: 1/60 s is 16,666.67 microseconds, which the cast
  // cuts to 16,666.
  EXPECT_EQ(std::chrono::duration_cast<microseconds>(FrameInterval(nullptr)), microseconds(16'666));
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const double seconds = std::chrono::duration<double>(FrameInterval(screen)).count();
  EXPECT_NEAR(seconds, 1.0 / screen->refreshRate(), 1e-6);
}

}  // namespace
}  // namespace quillmere::app::test
