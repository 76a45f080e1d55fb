// SPDX-License-Identifier: MIT
#pragma once
// The run log as the window keeps it: lines appended to the log memo with the
// next push of the run's drawing, which the pacer times.

#include <string_view>

#include <QLocale>

#include "app/screen_pusher.h"
#include "stats/run_log.h"

namespace quillmere::app {

class MemoLog final : public RunLog {
 public:
  explicit MemoLog(ScreenPusher& pusher) : pusher_(pusher) {}
  void Append(std::string_view line) override;

 private:
  ScreenPusher& pusher_;
};

// The locale's decimal separator where it is one ASCII character (the log
// lines are bytes), otherwise a point.
char DecimalSeparatorOf(const QLocale& locale);

}  // namespace quillmere::app
