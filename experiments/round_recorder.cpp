#include "experiments/round_recorder.h"

namespace quillmere::experiments {

void RoundRecorder::RunStarted(const RunStart& start) {
  if (!start.continued) return Record(start.round0, std::nullopt);
  // Going on from a checkpoint: the run that wrote it has recorded its round.
  const RoundRecord& record = start.round0;
  latest_ = RoundRow{
      record.Round,        record.Improved, record.Entropy, CensusOf(record.model), regions_.Measure(record.model),
      record.model.DimSize};
}

void RoundRecorder::RoundEnded(const RoundRecord& record) { Record(record, record.Improved); }

void RoundRecorder::Record(const RoundRecord& record, std::optional<std::int32_t> improved) {
  latest_ =
      RoundRow{record.Round,        improved, record.Entropy, CensusOf(record.model), regions_.Measure(record.model),
               record.model.DimSize};
  sink_(latest_);
}

}  // namespace quillmere::experiments
