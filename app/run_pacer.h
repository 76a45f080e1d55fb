// SPDX-License-Identifier: MIT
#pragma once
// Decides when a run's drawing reaches the screen and how long the run waits
// for it, at the pace the user chose. The run calls in at the start of every
// round and every trial (through the window's display) and at the end of
// every round (as an observer); the pacer pushes the pending drawing at the
// moments its pace sets and, while it waits, lets the window serve what the
// window system asks of it.
//
// Classic: a round lasts kClassicRoundTime; its trials are spread evenly
// over the frames of that time, so each frame shows the next share of them
// in order, and the round's end (chart column, log line) is its last frame.
// Quick: each round's end gets a frame of its own. Instant: a frame whenever
// one is due, and the run never waits.

#include <chrono>
#include <cstdint>
#include <functional>

#include "app/run_pace.h"
#include "app/screen_pusher.h"
#include "dynamics/run.h"

namespace quillmere::app {

// The pacer's clock, so tests can pace in virtual time.
class PaceClock {
 public:
  using Clock = ScreenPusher::Clock;
  virtual ~PaceClock() = default;
  virtual Clock::time_point Now() const = 0;
  virtual void SleepUntil(Clock::time_point deadline) = 0;
};

class SteadyPaceClock final : public PaceClock {
 public:
  Clock::time_point Now() const override;
  void SleepUntil(Clock::time_point deadline) override;
};

class RunPacer final : public RunObserver {
 public:
  using Clock = ScreenPusher::Clock;

  // serve lets the window handle what it may while a run holds its thread.
  RunPacer(ScreenPusher& pusher, PaceClock& clock, std::function<void()> serve);

  void Begin(RunPace pace, Clock::duration frameInterval);
  void RoundStarting();
  void PaceTrial(std::int32_t iteration);  // the trial at `iteration` is about to be made
  void RoundEnded(const RoundRecord& record) override;
  void Finish();  // the run has ended: everything pending goes up now

 private:
  // Shows a frame at deadline, waiting for it; a frame already more than a
  // frame late is dropped unless it must be shown.
  void ShowFrameAt(Clock::time_point deadline, bool mustShow);
  void PushAndServe();
  Clock::time_point ClassicFrameTime(int frame) const;

  ScreenPusher& pusher_;
  PaceClock& clock_;
  std::function<void()> serve_;

  RunPace pace_ = kDefaultPace;
  Clock::duration frame_{};
  bool started_ = false;    // the starting population has had its frame
  int framesPerRound_ = 1;  // classic only
  int shownFrame_ = 0;      // of the round in progress
  Clock::time_point roundStart_{};
};

}  // namespace quillmere::app
