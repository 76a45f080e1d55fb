// SPDX-License-Identifier: MIT
#include "stats/entropy.h"

#include <array>
#include <cassert>

#include "numeric/extended_log.h"
#include "numeric/extended_sum.h"
#include "stats/entropy_terms.h"

namespace quillmere {

Extended PortableEntropyTerm(std::int32_t count, std::int32_t agents) {
  // Successive censuses of a run share most of their counts: the last terms
  // formed are kept, one per slot, per thread.
  struct Slot {
    std::int32_t count = 0;
    std::int32_t agents = 0;
    Extended term;
  };
  thread_local std::array<Slot, 1024> recent{};
  Slot& slot = recent[static_cast<std::size_t>(count) % recent.size()];
  if (slot.count != count || slot.agents != agents) {
    const double p = static_cast<double>(count) / agents;
    slot = {count, agents, ExtendedProduct(ToExtended(p), NegatedLogarithm(p))};
  }
  return slot.term;
}

double EntropyOfCounts(const std::int32_t* counts, int countLength, std::int32_t agents) {
  double H = 0.0;
  for (int b = 0; b < countLength; ++b) {
    if (counts[b] <= 0) continue;
    assert(counts[b] <= agents);
    // H - p ln p: the term is not negative, so this is an addition.
    const Extended term = agents == kAgentCount ? EntropyTerm(counts[b]) : PortableEntropyTerm(counts[b], agents);
    H = AddExtended(H, term);
  }
  return H;
}

void ComputeEntropy(const Model& model, double& Entropy) {
  // One counter for every value ten trait bytes can encode.
  std::array<std::int32_t, 1024> histogram{};
  for (std::int32_t agent = 0; agent < model.World.AgentCount(); ++agent) {
    ++histogram[static_cast<std::size_t>(model.StrategyOf(agent) - 1)];
  }
  Entropy = EntropyOfCounts(histogram.data(), static_cast<int>(histogram.size()), model.World.AgentCount());
}

}  // namespace quillmere
