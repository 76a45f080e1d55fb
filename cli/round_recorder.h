#pragma once
// Turns a run's rounds into table rows as they end. The first row is round 0,
// the starting population: its census is the one the run took before round 1,
// which PrevFreq still holds when round 1 ends.

#include <functional>

#include "cli/csv_writer.h"
#include "dynamics/run.h"

namespace quillmere::cli {

class RoundRecorder final : public RunObserver {
 public:
  explicit RoundRecorder(std::function<void(const RoundRow&)> sink) : sink_(std::move(sink)) {}
  void RoundEnded(const RoundRecord& record) override;

 private:
  std::function<void(const RoundRow&)> sink_;
};

}  // namespace quillmere::cli
