// SPDX-License-Identifier: MIT
#include "stats/trait_shares.h"

#include <algorithm>
#include <cstdint>

namespace quillmere {

// Both functions turn a population into one share per trait, in the order of the trait numbers.
// Each first counts the holders of every trait in 64-bit integers, then divides those counts by
// the number of agents. One reads the traits from the agents themselves, the other recovers them
// from the bits of each census index.
std::vector<double> TraitShares(const Model& model) {
  std::vector<std::int64_t> holders(model.DimSize, 0);
  for (std::int32_t agent = 0; agent < model.World.AgentCount(); ++agent) {
    const TStrategy& traits = model.World[agent].Strategy;
    for (int k = 1; k <= model.DimSize; ++k) holders[static_cast<std::size_t>(k - 1)] += traits[k] != 0 ? 1 : 0;
  }
  std::vector<double> shares;
  shares.reserve(holders.size());
  for (const std::int64_t n : holders) {
    shares.push_back(static_cast<double>(n) / static_cast<double>(model.World.AgentCount()));
  }
  return shares;
}

std::vector<double> TraitSharesOfCensus(const std::vector<std::int32_t>& freq, int dimSize) {
  const std::size_t strategies = std::min(freq.size(), std::size_t{1} << dimSize);
  std::vector<std::int64_t> holders(static_cast<std::size_t>(dimSize), 0);
  std::int64_t agents = 0;
  for (std::size_t code = 0; code < strategies; ++code) {
    agents += freq[code];
    for (int k = 1; k <= dimSize; ++k) {
      // With dimSize 2, code 2 is binary 10, so its agents count for trait 1 and not for trait 2.
      if ((code >> (dimSize - k)) & 1u) holders[static_cast<std::size_t>(k - 1)] += freq[code];
    }
  }
  std::vector<double> shares;
  shares.reserve(holders.size());
  for (const std::int64_t n : holders) {
    // A census without agents gives a share of 0 for each trait instead of dividing by zero.
    shares.push_back(agents == 0 ? 0.0 : static_cast<double>(n) / static_cast<double>(agents));
  }
  return shares;
}

}  // namespace quillmere
