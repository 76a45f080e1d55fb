// SPDX-License-Identifier: MIT
#pragma once
// Where the program's own other windows (menus, tooltips, dialogs, the
// legend) lie over the screen, or lay a moment ago. When one of them closes
// or moves off the main window, the window system asks for the area beneath
// to be painted again. The boxes keep their pictures, so such a request is
// no reason to seed a new population; a request for any other area still is.
//
// An area stays counted for a grace time after its window has left it, so
// the request that its leaving causes, which comes through the window
// system's queue, still finds it. The grace time runs only while the event
// loop does: a handler that holds the thread after a menu has closed cannot
// let it lapse before that request has been read.

#include <chrono>
#include <cstdint>
#include <map>

#include <QObject>
#include <QRect>
#include <QRegion>
#include <QWidget>

namespace quillmere::app {

inline constexpr std::chrono::milliseconds kOwnWindowGrace{500};

class OwnWindowCover final : public QObject {
 public:
  // main: the window whose paint requests are judged; it never covers itself.
  explicit OwnWindowCover(QWidget& main, std::chrono::milliseconds grace = kOwnWindowGrace);
  ~OwnWindowCover() override;
  OwnWindowCover(const OwnWindowCover&) = delete;
  OwnWindowCover& operator=(const OwnWindowCover&) = delete;

  // The part of `region` (in main's coordinates) that none of the program's
  // other windows covers or has just left.
  QRegion Uncovered(const QRegion& region) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Hold(const QWidget& window);
  void Release(const QObject* window);  // also when it is destroyed while shown

  QWidget& main_;
  std::chrono::milliseconds grace_;
  std::map<const QObject*, QRect> shown_;  // each visible own window's area, on the screen
  std::map<std::uint64_t, QRect> left_;    // areas left within the grace time
  std::uint64_t nextLeft_ = 0;
};

}  // namespace quillmere::app
