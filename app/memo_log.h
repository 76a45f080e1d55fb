#pragma once
// The run log as the window keeps it: lines appended to the log memo, each
// brought to the screen at once together with whatever else the run has
// drawn, since a log line marks the start, the end of a round or the end.

#include <string_view>

#include <QLocale>
#include <QPlainTextEdit>

#include "app/screen_pusher.h"
#include "stats/run_log.h"

namespace quillmere::app {

class MemoLog final : public RunLog {
 public:
  MemoLog(QPlainTextEdit& memo, ScreenPusher& pusher) : memo_(memo), pusher_(pusher) {}
  void Append(std::string_view line) override;

 private:
  QPlainTextEdit& memo_;
  ScreenPusher& pusher_;
};

// The locale's decimal separator where it is one ASCII character (the log
// lines are bytes), otherwise a point.
char DecimalSeparatorOf(const QLocale& locale);

}  // namespace quillmere::app
