// SPDX-License-Identifier: MIT
#include "experiments/outputs/run_measures.h"

#include "experiments/files/file_output.h"
#include "experiments/tables/table_schema.h"

namespace quillmere::experiments {

MeasureTableFile::MeasureTableFile(MeasureKind kind, const Model& model, std::string path, bool everyRound,
                                   int maxDistance)
    : kind_(kind), model_(model), path_(std::move(path)), everyRound_(everyRound), maxDistance_(maxDistance) {}

void MeasureTableFile::RunStarted(const RunStart& start) {
  lastRound_ = start.round0.Round;
  // A run going on from a checkpoint: the run that wrote it measured its round.
  if (everyRound_ && !start.continued) Measure(start.round0.Round, start.round0.model);
}

void MeasureTableFile::RoundEnded(const RoundRecord& record) {
  lastRound_ = record.Round;
  if (everyRound_) Measure(record.Round, record.model);
}

void MeasureTableFile::Measure(std::int32_t round, const Model& model) {
  if (kind_ == MeasureKind::kRegionSizes) {
    for (const RegionSizeCount& entry : MeasureRegionSizes(regions_, model).byStrategy) {
      AppendRow(rows_, RoundRegionSizesTable(), Keyed<std::int32_t, RegionSizeCount>{round, entry});
    }
  } else {
    for (const CorrelationPoint& point : CorrelationPoints(correlation_.Measure(model, maxDistance_))) {
      AppendRow(rows_, RoundCorrelationTable(), Keyed<std::int32_t, CorrelationPoint>{round, point});
    }
  }
}

void MeasureTableFile::Finish(const RunResult& result, std::vector<Failure>& failures) {
  const bool interrupted = (result.stopReasons & kStopInterrupted) != 0;
  if (interrupted && !everyRound_) return;
  if (!everyRound_) Measure(lastRound_, model_);
  const std::string header =
      kind_ == MeasureKind::kRegionSizes ? HeaderLine(RoundRegionSizesTable()) : HeaderLine(RoundCorrelationTable());
  if (std::string failure; !WriteWholeFile(path_, header + rows_, false, failure)) {
    failures.push_back(OutputFailure(failure));
  }
}

}  // namespace quillmere::experiments
