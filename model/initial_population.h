// SPDX-License-Identifier: MIT
#pragma once
// Seeding: re-seeds the generator from the clock, draws all ten traits of every
// agent by the initial distribution, clears the scores, sets the strategy
// space from DimSize and clears the history of accepted changes.

#include "model/model_state.h"
#include "model/settings.h"

namespace quillmere {

void DefaultValues(Model& model, const Settings& settings, SeedClock& clock);

// Like DefaultValues, but the population is a given one instead of a random
// draw: the generator is still re-seeded from the clock, so the run's visiting
// orders and trials follow the seed; every Score is cleared.
void SeedFromWorld(Model& model, const TWorld& start, const Settings& settings, SeedClock& clock);

// The drawing alone, for a generator already seeded.
void DrawPopulation(Model& model, const InitialDist& dist);

// Sets DimSize (1..10), StrategyCount and clears ImproveHistory: the closing
// steps of every seeding, also used when a population comes from elsewhere.
void SetUpStrategySpaceOf(Model& model, int dimSize);

}  // namespace quillmere
