// SPDX-License-Identifier: MIT
#include "experiments/outputs/run_progress.h"

#include <cstdio>

namespace quillmere::experiments {

ProgressMode RunProgressMode(const std::string& when, std::int64_t agents, const std::ostream& err) {
  // With "auto", 100000 agents on a terminal give kTerminal and 99999 give kOff; off a terminal,
  // "auto" is kOff at any size. "always" gives kTerminal on a terminal and kLines elsewhere.
  if (when == "never") return ProgressMode::kOff;
  if (IsTerminal(err) && (when == "always" || agents >= kLargeRunAgents)) return ProgressMode::kTerminal;
  return when == "always" ? ProgressMode::kLines : ProgressMode::kOff;
}

std::string RunProgressLine(std::int32_t round, std::int32_t maxRounds, std::int64_t agents, double elapsedSeconds) {
  // Both factors are widened to 64 bits before multiplying: 1000000 agents at round 5000 make
  // 5000000000 trials, past 32 bits.
  const auto trials = static_cast<std::uint64_t>(agents) * static_cast<std::uint64_t>(round);
  // With no time elapsed the rate is given as 0, which avoids a division by zero.
  const double rate = elapsedSeconds > 0.0 ? static_cast<double>(trials) / elapsedSeconds : 0.0;
  return "round " + std::to_string(round) + " of " + std::to_string(maxRounds) + ", " +
         ShortCount(static_cast<std::uint64_t>(agents)) + " agents, " + ShortCount(trials) + " agent-rounds, " +
         ShortCount(static_cast<std::uint64_t>(rate)) + " trials/s, elapsed " + Duration(elapsedSeconds);
}

void RunProgress::RunStarted(const RunStart& start) {
  agents_ = start.round0.model.World.AgentCount();
  maxRounds_ = start.settings.maxRounds;
  // Setting shown_ too makes the first line wait a full interval from the start.
  start_ = shown_ = std::chrono::steady_clock::now();
}

void RunProgress::RoundEnded(const RoundRecord& record) {
  const auto every = mode_ == ProgressMode::kTerminal ? std::chrono::seconds(1) : std::chrono::seconds(30);
  if (mode_ == ProgressMode::kOff || std::chrono::steady_clock::now() - shown_ < every) return;
  Show(record.Round, false);
}

void RunProgress::RunEnded(const RunResult& result) {
  // The last line ignores the interval, so even a run too short for any other line shows its
  // total.
  if (mode_ != ProgressMode::kOff) Show(result.rounds, true);
}

void RunProgress::Show(std::int32_t round, bool last) {
  shown_ = std::chrono::steady_clock::now();
  const std::string line =
      "run: " + RunProgressLine(round, maxRounds_, agents_, std::chrono::duration<double>(shown_ - start_).count());
  if (mode_ == ProgressMode::kTerminal) {
    // The carriage return goes back to the line's start and the escape clears what a longer
    // earlier line left behind; only the last line ends in a newline.
    err_ << '\r' << line << "\033[K" << (last ? "\n" : "") << std::flush;
  } else {
    err_ << line << '\n' << std::flush;
  }
}

}  // namespace quillmere::experiments
