// SPDX-License-Identifier: MIT
#include "stats/network_correlation.h"

#include <bit>
#include <vector>

namespace quillmere {

// Turns strategies into zero-based codes and a census, then searches outward from each agent,
// adding exact integer totals per hop distance. Only after the last search are the totals divided
// into shares, from which CorrelationLength takes the length.
SpatialCorrelation MeasureCorrelation(const Model& model, const Network& network, int maxDistance) {
  const std::int32_t agents = network.AgentCount();
  const int dimSize = model.DimSize;
  std::vector<unsigned> codes(static_cast<std::size_t>(agents));
  std::vector<std::int64_t> census(std::size_t{1} << dimSize, 0);
  for (std::int32_t agent = 0; agent < agents; ++agent) {
    codes[static_cast<std::size_t>(agent)] = static_cast<unsigned>(model.StrategyOf(agent) - 1);
    ++census[codes[static_cast<std::size_t>(agent)]];
  }
  SpatialCorrelation result;
  std::int64_t squares = 0;
  for (const std::int64_t n : census) squares += n * n;
  const double all = static_cast<double>(agents);
  // Four agents split 3 and 1 give (9 + 1) / 16 = 0.625; no agents give 0 instead of a division by
  // zero.
  result.censusShare = agents == 0 ? 0.0 : static_cast<double>(squares) / (all * all);

  // By distance: ordered pairs, those of one strategy, and the traits they share.
  std::vector<std::int64_t> pairs(1, 0);
  std::vector<std::int64_t> same(1, 0);
  std::vector<std::int64_t> shared(1, 0);
  // No agent is numbered -1, and each search passes its own source number with this array, so it
  // is not refilled between sources.
  std::vector<std::int32_t> seen(static_cast<std::size_t>(agents), -1);
  for (std::int32_t source = 0; source < agents; ++source) {
    const unsigned code = codes[static_cast<std::size_t>(source)];
    ForEachLevel(network, source, maxDistance, seen, source, [&](int d, std::vector<std::int32_t>& level) {
      // Slot 0 is a placeholder that keeps index equal to distance. One slot is added at a time,
      // so levels must arrive in increasing d without gaps.
      if (static_cast<int>(pairs.size()) <= d) {
        pairs.push_back(0);
        same.push_back(0);
        shared.push_back(0);
      }
      for (const std::int32_t other : level) {
        const unsigned differ = code ^ codes[static_cast<std::size_t>(other)];
        same[static_cast<std::size_t>(d)] += differ == 0 ? 1 : 0;
        // Set bits of the XOR are differing traits: with dimSize 4, codes 0110 and 0011 differ in
        // two, so two are shared.
        shared[static_cast<std::size_t>(d)] += dimSize - std::popcount(differ);
      }
      pairs[static_cast<std::size_t>(d)] += static_cast<std::int64_t>(level.size());
      return true;
    });
  }
  for (std::size_t r = 1; r < pairs.size(); ++r) {
    // Shares are one division of exact counts, as on the torus.
    const auto n = static_cast<double>(pairs[r]);
    result.sameStrategy.push_back(static_cast<double>(same[r]) / n);
    result.traitOverlap.push_back(static_cast<double>(shared[r]) / (n * dimSize));
  }
  result.length = CorrelationLength(result.sameStrategy, result.censusShare);
  return result;
}

}  // namespace quillmere
