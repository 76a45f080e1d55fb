// SPDX-License-Identifier: MIT
#pragma once
// What the window does with events while a run holds its thread. A watched
// run lasts seconds or minutes, and a desktop marks a window that stops
// answering its liveness checks as not responding; so while waiting between
// frames the run lets the window serve the window system's non-input traffic
// (pings, exposures of what the boxes keep pictures of, posted events). What
// a run must not see until it has returned is held back instead, in the
// order it came: mouse and keyboard input, the window's close requests and
// anything the window defers (the map's paint requests). Once the run has
// returned, the event loop gets them all.

#include <functional>
#include <vector>

#include <QObject>
#include <QWidget>

namespace quillmere::app {

class EventHold final : public QObject {
 public:
  explicit EventHold(QWidget& window) : window_(window) {}
  ~EventHold() override;
  EventHold(const EventHold&) = delete;
  EventHold& operator=(const EventHold&) = delete;

  void Begin();  // from here on, hold
  void End();    // hand what was held to the event loop, in order
  bool Holding() const { return holding_; }

  // Serves what may be served now; input stays queued.
  void Serve();

  // Runs action once the event loop runs again after End.
  void Defer(std::function<void()> action) { held_.push_back(std::move(action)); }

  // Holds from construction to the end of the scope.
  class Scope {
   public:
    explicit Scope(EventHold& hold) : hold_(hold) { hold_.Begin(); }
    ~Scope() { hold_.End(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    EventHold& hold_;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  bool holding_ = false;
  std::vector<std::function<void()>> held_;
};

}  // namespace quillmere::app
