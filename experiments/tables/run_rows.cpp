// SPDX-License-Identifier: MIT
#include "experiments/tables/run_rows.h"

#include <algorithm>
#include <charconv>

namespace quillmere::experiments {

// Turns a model, a set of stop flags and a spatial correlation into the values and texts that
// table rows hold. The functions share no state and can be called in any order; StopReasonText
// builds on StopReasonNames.
Census CensusOf(const Model& model) {
  const int count = std::max<int>(kMaxStrategies, model.StrategyCount);
  Census census(static_cast<std::size_t>(count));
  // Freq counts strategies from 1 and the census from 0. Freq is read up to `count` even when the
  // model has fewer strategies, so it must reach at least to kMaxStrategies.
  for (int s = 1; s <= count; ++s) census[static_cast<std::size_t>(s - 1)] = model.Freq[s];
  return census;
}

std::vector<std::string_view> StopReasonNames(unsigned stopReasons) {
  std::vector<std::string_view> names;
  if (stopReasons & kStopRoundLimit) names.emplace_back("round-limit");
  if (stopReasons & kStopNoChange) names.emplace_back("no-change");
  if (stopReasons & kStopUniform) names.emplace_back("uniform");
  if (stopReasons & kStopInterrupted) names.emplace_back("interrupted");
  return names;
}

std::string StopReasonText(unsigned stopReasons) {
  std::string text;
  // With the round limit and no change both set, this gives "round-limit+no-change"; with no flag
  // set, an empty text.
  for (const std::string_view name : StopReasonNames(stopReasons)) {
    if (!text.empty()) text += '+';
    text += name;
  }
  return text;
}

std::string ShortestText(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, ec == std::errc() ? end : text);
}

std::vector<CorrelationPoint> CorrelationPoints(const SpatialCorrelation& correlation) {
  std::vector<CorrelationPoint> points;
  // traitOverlap is read at the same places, so it must be at least as long as sameStrategy.
  for (std::size_t r = 0; r < correlation.sameStrategy.size(); ++r) {
    points.push_back({static_cast<std::int32_t>(r + 1), correlation.sameStrategy[r], correlation.traitOverlap[r],
                      correlation.censusShare, correlation.length});
  }
  return points;
}

}  // namespace quillmere::experiments
