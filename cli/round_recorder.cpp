#include "cli/round_recorder.h"

#include "stats/entropy.h"

namespace quillmere::cli {

void RoundRecorder::RoundEnded(const RoundRecord& record) {
  const Model& model = record.model;
  if (record.Round == 1) {
    // Entries of PrevFreq above StrategyCount are stale; the census had zeros there.
    RoundRow start;
    for (int s = 1; s <= model.StrategyCount; ++s) start.freq[static_cast<std::size_t>(s - 1)] = model.PrevFreq[s];
    start.entropy = EntropyOfCounts(start.freq.data(), model.StrategyCount);
    sink_(start);
  }
  sink_(RoundRow{record.Round, record.Improved, record.Entropy, CensusOf(model)});
}

}  // namespace quillmere::cli
