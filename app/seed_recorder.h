// SPDX-License-Identifier: MIT
#pragma once
// The window seeds every population from the clock. This passes the clock's
// readings on and keeps the latest, so the window can tell which seed a run
// drew from and offer the command that repeats it.

#include <cstdint>
#include <memory>
#include <utility>

#include "model/settings.h"

namespace quillmere::app {

class SeedRecorder final : public SeedClock {
 public:
  explicit SeedRecorder(std::unique_ptr<SeedClock> clock) : clock_(std::move(clock)) {}

  std::uint64_t Read() override {
    last_ = clock_->Read();
    return last_;
  }
  std::uint64_t Last() const { return last_; }

 private:
  std::unique_ptr<SeedClock> clock_;
  std::uint64_t last_ = 0;
};

}  // namespace quillmere::app
