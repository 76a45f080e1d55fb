// SPDX-License-Identifier: MIT
#include "app/memo_log.h"

#include <QString>

namespace quillmere::app {

// Hands log lines, decoded from UTF-8, to the screen pusher and chooses the decimal separator for
// them.
void MemoLog::Append(std::string_view line) {
  pusher_.AddLogLine(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

char DecimalSeparatorOf(const QLocale& locale) {
  const QString point = locale.decimalPoint();
  // Admits printable ASCII except the space: a comma (0x2C) passes, the Arabic separator U+066B
  // gives a point.
  if (point.size() == 1 && point.front().unicode() > 0x20 && point.front().unicode() < 0x7F) {
    return static_cast<char>(point.front().unicode());
  }
  return '.';
}

}  // namespace quillmere::app
