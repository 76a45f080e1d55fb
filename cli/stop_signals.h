// SPDX-License-Identifier: MIT
#pragma once
// SIGINT and SIGTERM as a request to stop the run under way: while a
// StopSignals lives, the first of them sets its flag instead of ending the
// process, so the run ends after its last whole round with its outputs
// finished; a second one ends the process as usual.

#include <atomic>

namespace quillmere::cli {

class StopSignals {
 public:
  StopSignals();   // catches both signals
  ~StopSignals();  // and lets them go as before
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  const std::atomic<bool>& Flag() const;
  // The signal caught, or 0.
  int Caught() const;
};

}  // namespace quillmere::cli
