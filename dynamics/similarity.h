// SPDX-License-Identifier: MIT
#pragma once
// The similarity score that every trial tries to raise: a self term for the
// traits the trial left unchanged, plus every agent within the radius (24 on
// the window's 50 x 50 torus; only ring 1 with "nb"), each weighted by 1 / d^e.
//
// Every term is formed in extended precision and added to a double running
// total in a fixed ring order; near-ties between scores are decided by exactly
// that rounding, so neither the order nor the arithmetic may change.

#include <cstdint>

#include "dynamics/score_terms.h"
#include "model/model_state.h"
#include "model/settings.h"
#include "model/space.h"

namespace quillmere {

// Score of `agent` against the trial's reference traits, cell by cell over
// its space's rings (dynamics/walked_score.h). The run scores with its
// kernels, which give the same doubles.
double Similarity(const Model& model, const Space& space, std::int32_t agent, const TStrategy& reference,
                  const ScoreTerms& terms);
// The same with the terms of `distance` for the model's DimSize and the space's radius.
double Similarity(const Model& model, const Space& space, std::int32_t agent, const TStrategy& reference,
                  const DistancePar& distance);

}  // namespace quillmere
