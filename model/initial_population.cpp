#include "model/initial_population.h"

namespace quillmere {
namespace {

void DrawIndependentTraits(TAgent& agent, Pcg32& random, double threshold) {
  for (int k = 1; k <= kTraitSlots; ++k) agent.Strategy[k] = random.Real() < threshold ? 1 : 0;
}

// Traits 1 and 2 in the proportions of the ratio items (captions list the
// shares of the pairs 11, 10, 01, 00); the other traits fair coins.
void DrawRatioTraits(TAgent& agent, Pcg32& random, InitialDistItem item) {
  agent.Strategy[1] = 1;
  agent.Strategy[2] = 1;
  for (int k = 3; k <= kTraitSlots; ++k) agent.Strategy[k] = random.Real() < 0.5 ? 1 : 0;
  const std::uint32_t j = random.Integer(8);
  const bool threeOne = item == InitialDistItem::ThreeOneOneThree;
  if (j >= 5) {
    agent.Strategy[1] = 0;
    agent.Strategy[2] = 0;
  } else if (threeOne) {
    if (j == 3) agent.Strategy[2] = 0;
    if (j == 4) agent.Strategy[1] = 0;
  } else {
    if (j == 1) agent.Strategy[2] = 0;
    if (j >= 2) agent.Strategy[1] = 0;
  }
}

}  // namespace

void DrawPopulation(Model& model, int initialDistItem) {
  const auto item = static_cast<InitialDistItem>(initialDistItem);
  const int side = model.World.Side();
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) {
      TAgent& agent = model.World(X, Y);
      switch (item) {
        case InitialDistItem::Half: DrawIndependentTraits(agent, model.Random, 0.5); break;
        case InitialDistItem::FourTenths: DrawIndependentTraits(agent, model.Random, 0.4); break;
        default: DrawRatioTraits(agent, model.Random, item); break;
      }
      agent.Score = 0.0;
    }
  }
}

void SetUpStrategySpace(Model& model, int dimSizeItem) {
  model.DimSize = static_cast<std::uint8_t>(kDimSizeValues[static_cast<std::size_t>(dimSizeItem)]);
  model.StrategyCount = 1;
  for (int i = 0; i < model.DimSize; ++i) model.StrategyCount = static_cast<std::uint8_t>(model.StrategyCount * 2);
  model.ImproveHistory.Fill(0);
}

void DefaultValues(Model& model, const SettingsSource& settings, SeedClock& clock) {
  model.Random.Seed(clock.Read());
  if (model.World.Side() != settings.Side()) model.World = TWorld(settings.Side());
  DrawPopulation(model, settings.InitialDistItem());
  SetUpStrategySpace(model, settings.DimSizeItem());
}

void SeedFromWorld(Model& model, const TWorld& start, const SettingsSource& settings, SeedClock& clock) {
  model.Random.Seed(clock.Read());
  model.World = start;
  const int side = model.World.Side();
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) model.World(X, Y).Score = 0.0;
  }
  SetUpStrategySpace(model, settings.DimSizeItem());
}

}  // namespace quillmere
