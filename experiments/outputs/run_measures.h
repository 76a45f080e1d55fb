// SPDX-License-Identifier: MIT
#pragma once
// A run's measures of its population as long tables (`run --region-sizes`,
// `run --correlation`): the final population's, or with `everyRound` round
// 0's and every round's after it, each round's rows written as it ends (see
// StreamedTable), so they are never held until the run ends. An interrupted
// run keeps the rounds it finished when measuring every round, and nothing
// otherwise (it has no final population).

#include <memory>
#include <string>
#include <vector>

#include "experiments/outputs/run_assembly.h"
#include "experiments/outputs/streamed_table.h"
#include "stats/correlation.h"
#include "stats/region_sizes.h"

namespace quillmere::experiments {

enum class MeasureKind { kRegionSizes, kCorrelation };

class MeasureTableFile final : public RunOutput {
 public:
  // The correlation is measured to `maxDistance` (the run's radius). `path`
  // "-" writes to `out`.
  MeasureTableFile(MeasureKind kind, const Model& model, std::string path, CheckedStream& out, bool everyRound,
                   int maxDistance);
  // Creates the file under its working name and writes the header; a failure names the file.
  Status Open();

  void RunStarted(const RunStart& start) override;
  void RoundEnded(const RoundRecord& record) override;
  void Finish(const RunResult& result, std::vector<Failure>& failures) override;

 private:
  void Measure(std::int32_t round, const Model& model);

  MeasureKind kind_;
  const Model& model_;
  StreamedTable table_;
  bool everyRound_;
  int maxDistance_;
  std::int32_t lastRound_ = 0;
  std::string rows_;  // one round's, handed on at once
  RegionCounter regions_;
  CorrelationCounter correlation_;
};

}  // namespace quillmere::experiments
