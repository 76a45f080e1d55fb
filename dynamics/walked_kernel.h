// SPDX-License-Identifier: MIT
#pragma once
// The trial kernel of any space: each decision forms S0 and S1 by walking the
// space's rings (dynamics/walked_score.h). It holds the agents' strategy codes
// and works as the fast kernel does, site by site, so the run drives either.

#include <cstdint>
#include <vector>

#include "dynamics/score_terms.h"
#include "dynamics/trial_site.h"
#include "model/model_state.h"
#include "model/space.h"

namespace quillmere {

class WalkedKernel {
 public:
  // Takes the population's strategies and its space (which must outlive the run); after every seeding.
  void Load(const Model& model, const Space& space);
  // The distance parameter of the scores to come.
  void Use(const DistancePar& distance);

  Site Locate(std::int32_t agent) const { return {agent, agent}; }
  unsigned Code(const Site& site) const { return codes_[static_cast<std::size_t>(site.place)]; }
  double Score(const Site& site, unsigned code, int unchanged) const;
  bool Gains(const Site& site, unsigned before, unsigned flipped);
  void Change(const Site& site, unsigned code) {
    codes_[static_cast<std::size_t>(site.place)] = static_cast<std::uint16_t>(code);
  }
  void Prefetch(const Site& /*site*/) const {}

  const DecisionCounts& Decisions() const { return decisions_; }

 private:
  const Space* space_ = nullptr;
  int dimSize_ = 1;
  ScoreTerms terms_;
  std::vector<std::uint16_t> codes_;
  mutable std::vector<std::int32_t> ring_;
  DecisionCounts decisions_;
};

}  // namespace quillmere
