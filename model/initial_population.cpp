// SPDX-License-Identifier: MIT
#include "model/initial_population.h"

#include <array>

namespace quillmere {
namespace {

void DrawIndependentTraits(TAgent& agent, Pcg32& random, double threshold) {
  for (int k = 1; k <= kTraitSlots; ++k) agent.Strategy[k] = random.Real() < threshold ? 1 : 0;
}

// Traits 1 and 2 by pair shares in eighths (11, 10, 01, 00), the other traits
// fair coins: one integer draw j in 0..7 falls in the first share's eighths,
// the second's, and so on.
void DrawPairShareTraits(TAgent& agent, Pcg32& random, const std::array<int, 4>& shares) {
  // These traits are drawn before the pair, one output each, and the pair takes one more. Swapping
  // the two steps would give a different population for the same seed.
  for (int k = 3; k <= kTraitSlots; ++k) agent.Strategy[k] = random.Real() < 0.5 ? 1 : 0;
  const auto j = static_cast<int>(random.Integer(8));
  static constexpr std::uint8_t kPairs[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  int pair = 0;
  // With shares 3, 1, 1, 3 the bounds grow 3, 4, 5, so j = 4 passes the first two and stops at
  // pair 2, which is 01; j from 5 to 7 gives 00.
  int below = shares[0];  // the shares sum to 8, so the last pair takes what is left
  while (j >= below && pair < 3) below += shares[static_cast<std::size_t>(++pair)];
  agent.Strategy[1] = kPairs[pair][0];
  agent.Strategy[2] = kPairs[pair][1];
}

}  // namespace

// Agents are drawn column by column from the left, each column from the top:
// the draws' order is part of the model.
void DrawPopulation(Model& model, const InitialDist& dist) {
  const bool threshold = dist.kind == InitialDist::Kind::Threshold;
  const int side = model.World.Side();
  // X is the outer loop here, while checkpoints list agents with Y outermost; exchanging the loops
  // would hand the same draws to other agents.
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) {
      TAgent& agent = model.World(X, Y);
      if (threshold) {
        DrawIndependentTraits(agent, model.Random, dist.threshold);
      } else {
        DrawPairShareTraits(agent, model.Random, dist.shares);
      }
      agent.Score = 0.0;
    }
  }
}

void SetUpStrategySpaceOf(Model& model, int dimSize) {
  model.DimSize = static_cast<std::uint8_t>(dimSize);
  model.StrategyCount = 1;
  // Doubling once per trait gives 2^DimSize, so 4 traits make 16 strategies and 10 make 1024.
  for (int i = 0; i < model.DimSize; ++i) model.StrategyCount = static_cast<std::uint16_t>(model.StrategyCount * 2);
  model.ImproveHistory.Fill(0);
}

void DefaultValues(Model& model, const Settings& settings, SeedClock& clock) {
  model.Random.Seed(clock.Read());
  if (model.World.Side() != settings.side) model.World = TWorld(settings.side);
  DrawPopulation(model, InitialDistOf(settings));
  SetUpStrategySpaceOf(model, DimSizeOf(settings));
}

void SeedFromWorld(Model& model, const TWorld& start, const Settings& settings, SeedClock& clock) {
  model.Random.Seed(clock.Read());
  model.World = start;
  for (std::int32_t agent = 0; agent < model.World.AgentCount(); ++agent) model.World[agent].Score = 0.0;
  SetUpStrategySpaceOf(model, DimSizeOf(settings));
}

}  // namespace quillmere
