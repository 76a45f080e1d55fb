// SPDX-License-Identifier: MIT
#include "app/run_pacer.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace quillmere::app {

// Turns the run's calls into pushes and waits. Begin must come first, as it sets the frame length
// and count the other calls use. In Classic, RoundStarting clears the frame counter that PaceTrial
// advances, and RoundEnded moves roundStart_, from which deadlines are reckoned. Pushes are
// followed by serve_, except in Finish.
PaceClock::Clock::time_point SteadyPaceClock::Now() const { return Clock::now(); }

void SteadyPaceClock::SleepUntil(Clock::time_point deadline) { std::this_thread::sleep_until(deadline); }

RunPacer::RunPacer(ScreenPusher& pusher, PaceClock& clock, std::function<void()> serve)
    : pusher_(pusher), clock_(clock), serve_(std::move(serve)) {}

void RunPacer::Begin(RunPace pace, Clock::duration frameInterval) {
  pace_ = pace;
  frame_ = frameInterval;
  started_ = false;
  const auto roundTime = std::chrono::duration_cast<Clock::duration>(kClassicRoundTime);
  // Rounds to the nearest whole frame, and to at least 1 because ClassicFrameTime divides by it.
  framesPerRound_ = static_cast<int>(std::max<Clock::rep>(1, (roundTime + frameInterval / 2) / frameInterval));
  pusher_.SetInterval(frameInterval);
  pusher_.StartFrames();
}

void RunPacer::RoundStarting() {
  shownFrame_ = 0;
  if (pace_ == RunPace::Instant) {
    if (pusher_.PushIfDue()) serve_();
    return;
  }
  if (started_) return;
  // The starting population and line 0 show before the first trial.
  started_ = true;
  PushAndServe();
  // Read after the push, so the first frame's cost is not taken from the round.
  roundStart_ = clock_.Now();
}

void RunPacer::PaceTrial(std::int32_t iteration) {
  if (pace_ != RunPace::Classic) {
    if (pusher_.Tick()) serve_();
    return;
  }
  // The frame in which this trial falls shows every trial before it.
  const auto frame = static_cast<int>(static_cast<std::int64_t>(iteration - 1) * framesPerRound_ / kAgentCount);
  // With 60 frames and 2,500 agents, trials 1 to 42 give frame 0 and trial 43 gives 42 * 60 / 2500
  // = 1.
  if (frame <= shownFrame_) return;
  // Set before showing, so the next trial does not retry a dropped frame.
  shownFrame_ = frame;
  ShowFrameAt(ClassicFrameTime(frame), false);
}

void RunPacer::RoundEnded(const RoundRecord& /*record*/) {
  switch (pace_) {
    case RunPace::Instant:
      if (pusher_.PushIfDue()) serve_();
      return;
    case RunPace::Quick: ShowFrameAt(pusher_.LastPush() + frame_, true); return;
    case RunPace::Classic: {
      const Clock::time_point end = roundStart_ + kClassicRoundTime;
      ShowFrameAt(end, true);
      // Behind by more than a frame (slow pushes): the next round starts
      // from now rather than rushing to catch up.
      roundStart_ = clock_.Now() - end > frame_ ? clock_.Now() : end;
      return;
    }
  }
}

void RunPacer::Finish() { pusher_.Push(); }

void RunPacer::ShowFrameAt(Clock::time_point deadline, bool mustShow) {
  const Clock::time_point now = clock_.Now();
  if (now < deadline) {
    clock_.SleepUntil(deadline);
  } else if (!mustShow && now - deadline > frame_) {
    // The drawing stays pending and goes up with a later push.
    return;
  }
  PushAndServe();
}

void RunPacer::PushAndServe() {
  pusher_.Push();
  serve_();
}

RunPacer::Clock::time_point RunPacer::ClassicFrameTime(int frame) const {
  // Reckoned from the round's start, so one late frame does not delay the rest.
  return roundStart_ + std::chrono::duration_cast<Clock::duration>(kClassicRoundTime) * frame / framesPerRound_;
}

}  // namespace quillmere::app
