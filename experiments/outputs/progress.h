// SPDX-License-Identifier: MIT
#pragma once
// Progress of a sweep on stderr: runs done of all, rounds done, the rate and
// the time left. On a terminal one line rewritten every second; elsewhere,
// when asked for, a plain line every 30 seconds (for cluster job logs).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace quillmere::experiments {

enum class ProgressMode { kOff, kTerminal, kLines };

// True when err is the process's standard error and that is a terminal.
bool IsTerminal(const std::ostream& err);

// "12/1728 runs (0.7%), 3456 rounds, 0.31 runs/s, elapsed 0:01:23, left ~1:32:10"
// `doneNow` counts the runs finished by this process, whose rate it is. With
// `agentRounds` (trials: agents times rounds) above the window's 2,500 a
// round, that work is shown too, so sweeps of large worlds show their pace.
std::string ProgressLine(std::uint64_t done, std::uint64_t total, std::uint64_t doneNow, std::uint64_t rounds,
                         double elapsedSeconds, std::uint64_t agentRounds = 0);

// A count as people read it: 950, 12.3k, 4.56M, 7.89G.
std::string ShortCount(std::uint64_t n);

// "1:02:03" (hours unbounded).
std::string Duration(double seconds);

class Progress {
 public:
  // `alreadyDone` of `total` runs were finished before (a resumed sweep).
  Progress(std::ostream& err, ProgressMode mode, std::uint64_t total, std::uint64_t alreadyDone);
  ~Progress();  // the final line
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void RunFinished() { doneNow_.fetch_add(1, std::memory_order_relaxed); }
  std::atomic<std::uint64_t>& RoundCounter() { return rounds_; }
  std::atomic<std::uint64_t>& AgentRoundCounter() { return agentRounds_; }

 private:
  void Show(bool last);

  std::ostream& err_;
  ProgressMode mode_;
  std::uint64_t total_;
  std::uint64_t alreadyDone_;
  std::atomic<std::uint64_t> doneNow_{0};
  std::atomic<std::uint64_t> rounds_{0};
  std::atomic<std::uint64_t> agentRounds_{0};
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread ticker_;
};

}  // namespace quillmere::experiments
