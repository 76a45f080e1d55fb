// SPDX-License-Identifier: MIT
#pragma once
// A run's measures of its population as long tables (`run --region-sizes`,
// `run --correlation`): the final population's, or with `everyRound` round
// 0's and every round's after it. Each file is written whole once the run
// ends; an interrupted run writes the rounds it finished when measuring every
// round, and nothing otherwise (it has no final population).

#include <memory>
#include <string>
#include <vector>

#include "experiments/outputs/run_assembly.h"
#include "stats/correlation.h"
#include "stats/region_sizes.h"

namespace quillmere::experiments {

enum class MeasureKind { kRegionSizes, kCorrelation };

class MeasureTableFile final : public RunOutput {
 public:
  // The correlation is measured to `maxDistance` (the run's radius).
  MeasureTableFile(MeasureKind kind, const Model& model, std::string path, bool everyRound, int maxDistance);

  void RunStarted(const RunStart& start) override;
  void RoundEnded(const RoundRecord& record) override;
  void Finish(const RunResult& result, std::vector<Failure>& failures) override;

 private:
  void Measure(std::int32_t round, const Model& model);

  MeasureKind kind_;
  const Model& model_;
  std::string path_;
  bool everyRound_;
  int maxDistance_;
  std::int32_t lastRound_ = 0;
  std::string rows_;
  RegionCounter regions_;
  CorrelationCounter correlation_;
};

}  // namespace quillmere::experiments
