// SPDX-License-Identifier: MIT
#include "app/own_window_cover.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace quillmere::app {

// Watches the events of the whole application to track where its other top-level windows lie, and
// subtracts those areas from a region to be painted. A visible window's area sits in shown_; when
// it hides, moves, resizes or is destroyed, Release passes the old area to left_, where a timer
// drops it after the grace time. The filter lets every event through.
OwnWindowCover::OwnWindowCover(QWidget& main, std::chrono::milliseconds grace)
    : QObject(&main), main_(main), grace_(grace) {
  QCoreApplication::instance()->installEventFilter(this);
}

OwnWindowCover::~OwnWindowCover() { QCoreApplication::instance()->removeEventFilter(this); }

QRegion OwnWindowCover::Uncovered(const QRegion& region) const {
  QRegion covered;
  for (const auto& [window, area] : shown_) covered += area;
  for (const auto& [id, area] : left_) covered += area;
  // The areas are in screen coordinates: with main's origin at (100, 50), one at (120, 80) is
  // subtracted at (20, 30).
  return region - covered.translated(-main_.mapToGlobal(QPoint(0, 0)));
}

bool OwnWindowCover::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize) {
    return false;
  }
  if (!watched->isWidgetType()) return false;
  const auto* widget = static_cast<const QWidget*>(watched);
  if (!widget->isWindow() || widget == &main_) return false;
  if (type == QEvent::Hide) {
    // The window manager's frame is known only once it has been put on, so
    // the area held since the showing may be short of it.
    if (const auto shown = shown_.find(widget); shown != shown_.end()) {
      shown->second = shown->second.united(widget->frameGeometry());
    }
    Release(widget);
  } else if (widget->isVisible()) {
    Hold(*widget);
  }
  return false;
}

void OwnWindowCover::Hold(const QWidget& window) {
  const auto [place, added] = shown_.try_emplace(&window, window.frameGeometry());
  if (added) {
    // A window shown again after hiding is added afresh while its first connection still stands,
    // so the connection must be unique.
    connect(&window, &QObject::destroyed, this, &OwnWindowCover::Release, Qt::UniqueConnection);
    return;
  }
  if (place->second == window.frameGeometry()) return;
  Release(&window);  // the area it moved off
  shown_.emplace(&window, window.frameGeometry());
}

void OwnWindowCover::Release(const QObject* window) {
  const auto place = shown_.find(window);
  if (place == shown_.end()) return;
  // One window can leave several areas within the grace time, so each gets its own number and
  // timer.
  const std::uint64_t id = nextLeft_++;
  left_.emplace(id, place->second);
  shown_.erase(place);
  QTimer::singleShot(grace_, this, [this, id] { left_.erase(id); });
}

}  // namespace quillmere::app
