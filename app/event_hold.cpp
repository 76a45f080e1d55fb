// SPDX-License-Identifier: MIT
#include "app/event_hold.h"

#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>

namespace quillmere::app {

EventHold::~EventHold() {
  if (holding_) QCoreApplication::instance()->removeEventFilter(this);
}

void EventHold::Begin() {
  if (holding_) return;
  holding_ = true;
  QCoreApplication::instance()->installEventFilter(this);
}

void EventHold::End() {
  if (!holding_) return;
  holding_ = false;
  QCoreApplication::instance()->removeEventFilter(this);
  // Queued, so they come after the handler that ran the run has returned.
  for (std::function<void()>& action : held_) QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
  held_.clear();
}

void EventHold::Serve() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

bool EventHold::eventFilter(QObject* watched, QEvent* event) {
  // Input from the window system stays in its queue while we serve; input
  // that reaches us anyway (posted or sent events) waits here.
  if (event->isInputEvent()) {
    std::shared_ptr<QEvent> copy(event->clone());
    Defer([receiver = QPointer<QObject>(watched), copy] {
      if (receiver != nullptr) QCoreApplication::sendEvent(receiver, copy.get());
    });
    return true;
  }
  if (event->type() == QEvent::Close && watched == &window_) {
    event->ignore();  // the window stays open for now
    Defer([window = QPointer<QWidget>(&window_)] {
      if (window != nullptr) window->close();
    });
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quillmere::app
