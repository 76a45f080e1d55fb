// SPDX-License-Identifier: MIT
#include "dynamics/walked_kernel.h"

#include <bit>

#include "dynamics/walked_score.h"

namespace quillmere {

void WalkedKernel::Load(const Model& model, const Space& space) {
  // Only the pointer is kept, so the space must outlive its use here.
  space_ = &space;
  dimSize_ = model.DimSize;
  codes_.resize(static_cast<std::size_t>(model.World.AgentCount()));
  for (std::int32_t agent = 0; agent < model.World.AgentCount(); ++agent) {
    codes_[static_cast<std::size_t>(agent)] = static_cast<std::uint16_t>(model.StrategyOf(agent) - 1);
  }
  decisions_ = {};
}

// Needs Load first, for dimSize_ and space_; a later Load with another DimSize or radius leaves
// these terms stale until the next Use.
void WalkedKernel::Use(const DistancePar& distance) { terms_ = MakeScoreTerms(distance, dimSize_, space_->Radius()); }

double WalkedKernel::Score(const Site& site, unsigned code, int unchanged) const {
  return WalkedScore(
      *space_, site.agent, code, unchanged, terms_,
      [this](std::int32_t other) { return codes_[static_cast<std::size_t>(other)]; }, ring_);
}

bool WalkedKernel::Gains(const Site& site, unsigned before, unsigned flipped) {
  ++decisions_.trials;
  // No estimate is tried here, so each trial counts as exact.
  ++decisions_.exact;
  const double S0 = Score(site, before, dimSize_);
  // With DimSize 4, before 0110 and flipped 0011 give code 0101 with 4 - 2 = 2 traits unchanged.
  const double S1 = Score(site, before ^ flipped, dimSize_ - std::popcount(flipped));
  // A tie is no gain.
  return S1 > S0;
}

}  // namespace quillmere
