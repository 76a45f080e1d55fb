#pragma once
// Turns a run's rounds into table rows as they end, round 0 (the starting
// population) first.

#include <functional>

#include "cli/csv_writer.h"
#include "dynamics/run.h"

namespace quillmere::cli {

class RoundRecorder final : public RunObserver {
 public:
  explicit RoundRecorder(std::function<void(const RoundRow&)> sink) : sink_(std::move(sink)) {}
  void RunStarted(const RunStart& start) override;
  void RoundEnded(const RoundRecord& record) override;

 private:
  std::function<void(const RoundRow&)> sink_;
};

}  // namespace quillmere::cli
