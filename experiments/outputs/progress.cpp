// SPDX-License-Identifier: MIT
#include "experiments/outputs/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace quillmere::experiments {

// Formats a sweep's progress as one line and prints it from a background thread. Worker code
// raises the atomic counters; the ticker wakes at each interval, reads them in Show and hands them
// to ProgressLine, which leaves times and large counts to Duration and ShortCount. The destructor
// stops and joins the ticker before printing the last line, so two threads do not print at once.
// With the mode kOff no thread starts and nothing is printed.
bool IsTerminal(const std::ostream& err) { return &err == &std::cerr && ::isatty(STDERR_FILENO) == 1; }

std::string Duration(double seconds) {
  // Negative times count as zero and the rest round to the nearest second: 3725.4 becomes 3725,
  // shown as 1:02:05.
  const auto whole = static_cast<unsigned long long>(std::llround(std::max(seconds, 0.0)));
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

std::string ShortCount(std::uint64_t n) {
  char text[32];
  const auto value = static_cast<double>(n);
  if (n < 1000) {
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n));
  } else if (n < 1000000) {
    std::snprintf(text, sizeof text, "%.3gk", value / 1e3);
  } else if (n < 1000000000) {
    std::snprintf(text, sizeof text, "%.3gM", value / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.3gG", value / 1e9);
  }
  return text;
}

std::string ProgressLine(std::uint64_t done, std::uint64_t total, std::uint64_t doneNow, std::uint64_t rounds,
                         double elapsedSeconds, std::uint64_t agentRounds) {
  // An empty sweep counts as complete, which also avoids dividing by zero.
  const double percent = total == 0 ? 100.0 : 100.0 * static_cast<double>(done) / static_cast<double>(total);
  const double rate = elapsedSeconds > 0.0 ? static_cast<double>(doneNow) / elapsedSeconds : 0.0;
  char head[160];
  std::snprintf(head, sizeof head, "%llu/%llu runs (%.1f%%), %llu rounds", static_cast<unsigned long long>(done),
                static_cast<unsigned long long>(total), percent, static_cast<unsigned long long>(rounds));
  std::string line = head;
  if (agentRounds > std::uint64_t{2500} * rounds) line += " (" + ShortCount(agentRounds) + " agent-rounds)";
  std::snprintf(head, sizeof head, ", %.3g runs/s, elapsed ", rate);
  line += head + Duration(elapsedSeconds) + ", left ";
  if (done >= total) return line + "0:00:00";
  // Without a run finished by this process the rate is 0, so this must come before the division
  // below. With 100 of 400 runs done, 50 of them here in 100 seconds, the rate is 0.5 and 300 /
  // 0.5 gives ~0:10:00.
  if (doneNow == 0) return line + "unknown";
  return line + "~" + Duration(static_cast<double>(total - done) / rate);
}

Progress::Progress(std::ostream& err, ProgressMode mode, std::uint64_t total, std::uint64_t alreadyDone)
    : err_(err), mode_(mode), total_(total), alreadyDone_(alreadyDone) {
  if (mode_ == ProgressMode::kOff) return;
  const auto interval = mode_ == ProgressMode::kTerminal ? std::chrono::seconds(1) : std::chrono::seconds(30);
  ticker_ = std::thread([this, interval] {
    std::unique_lock lock(mutex_);
    while (!stop_.wait_for(lock, interval, [this] { return stopping_; })) Show(false);
  });
}

Progress::~Progress() {
  if (mode_ == ProgressMode::kOff) return;
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the ticker cannot miss the notification between testing the flag and
    // going to sleep.
    stopping_ = true;
  }
  stop_.notify_all();
  ticker_.join();
  Show(true);
}

void Progress::Show(bool last) {
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const std::uint64_t doneNow = doneNow_.load(std::memory_order_relaxed);
  const std::string line =
      "sweep: " + ProgressLine(alreadyDone_ + doneNow, total_, doneNow, rounds_.load(std::memory_order_relaxed),
                               elapsed, agentRounds_.load(std::memory_order_relaxed));
  if (mode_ == ProgressMode::kTerminal) {
    // The escape sequence erases what remains of a longer earlier line.
    err_ << '\r' << line << "\033[K" << (last ? "\n" : "") << std::flush;
  } else {
    err_ << line << '\n' << std::flush;
  }
}

}  // namespace quillmere::experiments
