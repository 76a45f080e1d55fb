// SPDX-License-Identifier: MIT
#include "experiments/tables/round_recorder.h"

#include <utility>

#include "stats/trait_shares.h"

namespace quillmere::experiments {

// Each recorded round becomes a row built from its model, kept as the latest one and passed to the
// sink. The starting round of a continued run is only kept, so that the runs table has a last row
// to show even if no further round ends.
RoundRow RoundRecorder::RowOf(const RoundRecord& record, std::optional<std::int32_t> improved) {
  Census census = CensusOf(record.model);
  // Taken before the row is built, because the census is moved into it.
  std::vector<double> traitShares = TraitSharesOfCensus(census, record.model.DimSize);
  return RoundRow{
      record.Round,           improved,       record.Entropy, std::move(census), regions_.Measure(record.model),
      std::move(traitShares), record.settings};
}

void RoundRecorder::RunStarted(const RunStart& start) {
  if (!start.continued) return Record(start.round0, std::nullopt);
  // Going on from a checkpoint: the run that wrote it has recorded its round.
  latest_ = RowOf(start.round0, start.round0.Improved);
}

void RoundRecorder::RoundEnded(const RoundRecord& record) { Record(record, record.Improved); }

void RoundRecorder::Record(const RoundRecord& record, std::optional<std::int32_t> improved) {
  latest_ = RowOf(record, improved);
  sink_(latest_);
}

}  // namespace quillmere::experiments
