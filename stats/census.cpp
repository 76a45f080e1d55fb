// SPDX-License-Identifier: MIT
#include "stats/census.h"

namespace quillmere {

void CountStrategies(Model& model) {
  // The loop below only adds, so counts from an earlier census must go first.
  model.Freq.Fill(0);
  for (std::int32_t agent = 0; agent < model.World.AgentCount(); ++agent) ++model.Freq[model.StrategyOf(agent)];
}

}  // namespace quillmere
