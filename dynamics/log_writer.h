// SPDX-License-Identifier: MIT
#pragma once
// The run log as an observer: line 0 when a run starts (not when it goes on
// from a checkpoint, whose round was logged by the run that wrote it), a line
// as each round ends, and the closing line when a stop rule ends the run (not
// when it is asked to stop).

#include "dynamics/run_observer.h"
#include "stats/run_log.h"

namespace quillmere {

class LogWriter final : public RunObserver {
 public:
  explicit LogWriter(RunLog& log, char decimalSeparator = '.') : log_(log), decimalSeparator_(decimalSeparator) {}

  void RunStarted(const RunStart& start) override {
    if (!start.continued) log_.Append(StartLine(start.round0.Round, start.round0.Entropy, decimalSeparator_));
  }
  void RoundEnded(const RoundRecord& record) override {
    log_.Append(RoundLine(record.Round, record.Improved, record.Entropy, decimalSeparator_));
  }
  void RunEnded(const RunResult& result) override {
    if (result.stopReasons != kStopInterrupted) log_.Append(kClosingLine);
  }

 private:
  RunLog& log_;
  char decimalSeparator_;
};

}  // namespace quillmere
