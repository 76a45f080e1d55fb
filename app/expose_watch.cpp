// SPDX-License-Identifier: MIT
#include "app/expose_watch.h"

#include <utility>

#include <QExposeEvent>

namespace quillmere::app {

ExposeWatch::ExposeWatch(QWindow& window, std::function<void(const QRegion&)> exposed)
    : QObject(&window), window_(window), exposed_(std::move(exposed)) {
  window_.installEventFilter(this);
}

bool ExposeWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Expose && window_.isExposed()) {
    // Qt marks the region as deprecated because some platforms report the
    // whole window; that only makes the answer broader, never wrong.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QRegion region = static_cast<QExposeEvent*>(event)->region();
    QT_WARNING_POP
    if (region.isEmpty()) region = QRect(QPoint(0, 0), window_.size());
    exposed_(region);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quillmere::app
