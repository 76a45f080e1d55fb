/*
 * Hands the sink a row per round; round 0 has no improvement count, so it passes nullopt there.
 */
#include "cli/round_recorder.h"

namespace quillmere::cli {

void RoundRecorder::RunStarted(const RunStart& start) {
  sink_(RoundRow{0, std::nullopt, start.round0.Entropy, CensusOf(start.round0.model)});
}

void RoundRecorder::RoundEnded(const RoundRecord& record) {
  sink_(RoundRow{record.Round, record.Improved, record.Entropy, CensusOf(record.model)});
}

}  // namespace quillmere::cli
