// SPDX-License-Identifier: MIT
#include "experiments/outputs/run_measures.h"

#include "experiments/tables/table_schema.h"

namespace quillmere::experiments {

// Turns a population's region sizes or correlation into table rows, the kind chosen at
// construction. Open writes the header first; then the run's events either measure each round at
// once or only note its number. In the second case Finish measures the model as it stands after
// the run, so the model must outlive this object's use.
MeasureTableFile::MeasureTableFile(MeasureKind kind, const Model& model, std::string path, CheckedStream& out,
                                   bool everyRound, int maxDistance)
    : kind_(kind),
      model_(model),
      table_(std::move(path), out, kind == MeasureKind::kRegionSizes ? "the region sizes" : "the correlation"),
      everyRound_(everyRound),
      maxDistance_(maxDistance) {}

Status MeasureTableFile::Open() {
  return table_.Open(kind_ == MeasureKind::kRegionSizes ? HeaderLine(RoundRegionSizesTable())
                                                        : HeaderLine(RoundCorrelationTable()));
}

void MeasureTableFile::RunStarted(const RunStart& start) {
  // Noted even when nothing is measured, so a run that ends without another round still labels its
  // final rows correctly.
  lastRound_ = start.round0.Round;
  // A run going on from a checkpoint: the run that wrote it measured its round.
  if (everyRound_ && !start.continued) Measure(start.round0.Round, start.round0.model);
}

void MeasureTableFile::RoundEnded(const RoundRecord& record) {
  lastRound_ = record.Round;
  if (everyRound_) Measure(record.Round, record.model);
}

void MeasureTableFile::Measure(std::int32_t round, const Model& model) {
  // The buffer holds one round's rows only; without clearing, earlier rounds would be written
  // again.
  rows_.clear();
  if (kind_ == MeasureKind::kRegionSizes) {
    for (const RegionSizeCount& entry : MeasureRegionSizes(regions_, model).byStrategy) {
      AppendRow(rows_, RoundRegionSizesTable(), Keyed<std::int32_t, RegionSizeCount>{round, entry});
    }
  } else {
    for (const CorrelationPoint& point : CorrelationPoints(correlation_.Measure(model, maxDistance_))) {
      AppendRow(rows_, RoundCorrelationTable(), Keyed<std::int32_t, CorrelationPoint>{round, point});
    }
  }
  table_.Write(rows_);
}

void MeasureTableFile::Finish(const RunResult& result, std::vector<Failure>& failures) {
  const bool interrupted = (result.stopReasons & kStopInterrupted) != 0;
  // The model now holds the final population, labelled with the last round heard.
  if (!everyRound_ && !interrupted) Measure(lastRound_, model_);
  // The flag is false only for an interrupted run that was to measure just its end, as it has no
  // rows to keep.
  table_.Finish(everyRound_ || !interrupted, failures);
}

}  // namespace quillmere::experiments
