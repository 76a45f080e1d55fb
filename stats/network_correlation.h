// SPDX-License-Identifier: MIT
#pragma once
// Spatial correlation on a network, as on the torus (stats/correlation.h)
// with the hop distance: for each r, the share of ordered pairs of agents r
// edges apart holding the same strategy, C(r), and the mean share of traits
// they hold in common; C(inf) from the census; the correlation length. Pairs
// are found by a breadth-first search from every agent, so the work is the
// agents times the agents each meets within the largest distance.

#include "model/model_state.h"
#include "model/network.h"
#include "stats/correlation.h"

namespace quillmere {

// Distances 1..maxDistance (0: every distance at which agents meet), up to
// the largest at which any pair meets: the lists may be shorter than maxDistance.
SpatialCorrelation MeasureCorrelation(const Model& model, const Network& network, int maxDistance);

}  // namespace quillmere
