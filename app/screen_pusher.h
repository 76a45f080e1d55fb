// SPDX-License-Identifier: MIT
#pragma once
// Brings a run's drawing to the screen at the pace a display can show it.
// A run changes the iteration box and a map cell 2,500 times a round, and a
// round may take less than a millisecond; pushing each change, or even each
// round, would cost far more than the simulation itself, and a display shows
// no more than its refresh rate anyway. So changes are collected (the boxes'
// dirty areas, the numbers due in the round and iteration boxes, the log)
// and pushed together with synchronous repaints once a frame interval has
// passed since the last push, and at once on Push. Where a push itself is
// slow (a remote or software-rendered display), the next one waits longer,
// so that pushing never takes more than a twentieth of a run's time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include "app/paint_box.h"

class QScreen;

namespace quillmere::app {

struct PushedWidgets {
  PaintBox& map;
  PaintBox& chart;
  QLineEdit& round;
  QLineEdit& iteration;
  QPlainTextEdit& log;
};

class ScreenPusher {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  explicit ScreenPusher(PushedWidgets widgets, Now now = &Clock::now);

  void SetInterval(Clock::duration interval) { interval_ = interval; }

  // Starts the frame clock afresh without pushing: a run's first push comes
  // a frame after its start, with whatever it has drawn by then.
  void StartFrames() { lastPush_ = now_(); }

  void SetRound(std::int32_t round) { round_ = round; }
  void SetIteration(std::int32_t iteration) { iteration_ = iteration; }
  // Lines wait too: appending them together is one edit of the log's text.
  void AddLogLine(QString line) { logLines_.append(std::move(line)); }

  bool PushIfDue();  // pushes if a frame interval has passed since the last push; true if it did
  void Push();       // pushes everything pending now

  // For calls as frequent as trials: like PushIfDue, but reads the clock
  // only every kTicksPerClockRead calls, which is still far within a frame.
  bool Tick() {
    if (++ticks_ < kTicksPerClockRead) return false;
    ticks_ = 0;
    return PushIfDue();
  }
  static constexpr int kTicksPerClockRead = 32;

  Clock::time_point LastPush() const { return lastPush_; }
  Clock::duration Interval() const { return interval_; }
  std::int64_t Pushes() const { return pushes_; }  // since construction, for measuring paces

 private:
  PushedWidgets widgets_;
  Now now_;
  static constexpr int kWaitPerPushTime = 19;  // pushing gets at most 1 part in 20

  Clock::duration interval_ = std::chrono::microseconds(16'667);
  Clock::duration wait_ = interval_;  // from the end of one push to the next
  Clock::time_point lastPush_{};
  std::optional<std::int32_t> round_;
  std::optional<std::int32_t> iteration_;
  QStringList logLines_;
  int ticks_ = 0;
  std::int64_t pushes_ = 0;
};

// One refresh period of the screen (60 Hz where it reports no usable rate).
ScreenPusher::Clock::duration FrameInterval(const QScreen* screen);

}  // namespace quillmere::app
