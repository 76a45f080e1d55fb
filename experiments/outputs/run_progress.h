// SPDX-License-Identifier: MIT
#pragma once
// Progress of one long run on stderr: the round reached, the world's agents
// and the trials done (agents times rounds), the rate and the time elapsed.
// A run of a million agents takes a second or more a round; on a terminal
// one line is rewritten as rounds end, elsewhere, when asked for, a plain
// line every 30 seconds.

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "dynamics/run_observer.h"
#include "experiments/outputs/progress.h"

namespace quillmere::experiments {

// Worlds from this many agents show progress on a terminal by themselves.
inline constexpr std::int64_t kLargeRunAgents = 100000;

// How `--progress auto|always|never` applies to a run of `agents` agents.
ProgressMode RunProgressMode(const std::string& when, std::int64_t agents, const std::ostream& err);

// "round 12 of 50, 1M agents, 12M agent-rounds, 0.85M trials/s, elapsed 0:00:14"
std::string RunProgressLine(std::int32_t round, std::int32_t maxRounds, std::int64_t agents, double elapsedSeconds);

class RunProgress final : public RunObserver {
 public:
  RunProgress(std::ostream& err, ProgressMode mode) : err_(err), mode_(mode) {}

  void RunStarted(const RunStart& start) override;
  void RoundEnded(const RoundRecord& record) override;
  void RunEnded(const RunResult& result) override;

 private:
  void Show(std::int32_t round, bool last);

  std::ostream& err_;
  ProgressMode mode_;
  std::int64_t agents_ = 0;
  std::int32_t maxRounds_ = 0;
  std::chrono::steady_clock::time_point start_{};
  std::chrono::steady_clock::time_point shown_{};
};

}  // namespace quillmere::experiments
