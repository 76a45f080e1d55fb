// SPDX-License-Identifier: MIT
#pragma once
// Tells when the window system asks for part of a window to be painted: on
// its first showing, on restoring from minimised and on uncovering. Qt then
// refreshes the window from its own backing store without painting the
// widgets again, so this is the one reliable sign; the program's own
// repaints never produce it.

#include <functional>

#include <QObject>
#include <QRegion>
#include <QWindow>

namespace quillmere::app {

class ExposeWatch final : public QObject {
 public:
  // exposed gets the area to be painted, in the window's coordinates.
  ExposeWatch(QWindow& window, std::function<void(const QRegion&)> exposed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWindow& window_;
  std::function<void(const QRegion&)> exposed_;
};

}  // namespace quillmere::app
