// SPDX-License-Identifier: MIT
#include "app/screen_pusher.h"

#include <algorithm>
#include <utility>

#include <QScreen>
#include <QString>

namespace quillmere::app {
namespace {

// Holds changes back until Push shows them together. Numbers and log lines are emptied as they are
// shown, so a push with nothing new leaves those boxes alone. Push also times itself, and
// PushIfDue waits for the longer of the frame interval and the wait that time earns.
void ShowNumber(QLineEdit& box, std::optional<std::int32_t>& pending) {
  if (!pending) return;
  box.setText(QString::number(*std::exchange(pending, std::nullopt)));
  box.repaint();
}

}  // namespace

ScreenPusher::ScreenPusher(PushedWidgets widgets, Now now) : widgets_(widgets), now_(std::move(now)) {}

bool ScreenPusher::PushIfDue() {
  if (now_() - lastPush_ < std::max(interval_, wait_)) return false;
  Push();
  return true;
}

void ScreenPusher::Push() {
  const Clock::time_point start = now_();
  widgets_.map.Push();
  widgets_.chart.Push();
  if (!logLines_.isEmpty()) {
    widgets_.log.appendPlainText(std::exchange(logLines_, {}).join(QLatin1Char('\n')));
    widgets_.log.repaint();
  }
  ShowNumber(widgets_.round, round_);
  ShowNumber(widgets_.iteration, iteration_);
  ++pushes_;
  lastPush_ = now_();
  // A 2 ms push earns a 38 ms wait, so pushing takes 2 ms of every 40.
  wait_ = kWaitPerPushTime * (lastPush_ - start);
}

ScreenPusher::Clock::duration FrameInterval(const QScreen* screen) {
  const double hertz = screen != nullptr ? screen->refreshRate() : 0.0;
  // A missing screen gives 0 and so also falls back to 60.
  const double usable = hertz >= 10.0 && hertz <= 1000.0 ? hertz : 60.0;
  return std::chrono::duration_cast<ScreenPusher::Clock::duration>(std::chrono::duration<double>(1.0 / usable));
}

}  // namespace quillmere::app
