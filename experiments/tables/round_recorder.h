// SPDX-License-Identifier: MIT
#pragma once
// Turns a run's rounds into table rows as they end, round 0 (the starting
// population) first.

#include <functional>

#include "dynamics/run.h"
#include "experiments/settings/sweep_plan.h"
#include "experiments/tables/run_rows.h"

namespace quillmere::experiments {

class RoundRecorder final : public RunObserver {
 public:
  explicit RoundRecorder(std::function<void(const RoundRow&)> sink) : sink_(std::move(sink)) {}
  void RunStarted(const RunStart& start) override;
  void RoundEnded(const RoundRecord& record) override;

  // The runs table's row of a run that has ended.
  RunRow RowOf(const PlannedRun& run, const RunResult& result) const { return {run, result, latest_}; }

 private:
  void Record(const RoundRecord& record, std::optional<std::int32_t> improved);
  RoundRow RowOf(const RoundRecord& record, std::optional<std::int32_t> improved);

  std::function<void(const RoundRow&)> sink_;
  RegionCounter regions_;
  RoundRow latest_;
};

}  // namespace quillmere::experiments
