// SPDX-License-Identifier: MIT
#include "dynamics/network_kernel.h"

#include <bit>
#include <cstdlib>

#include "dynamics/ring_adder.h"
#include "numeric/extended_sum.h"

namespace quillmere {
namespace {

// How often forming the sums looks whether it is asked to stop.
constexpr std::int32_t kAgentsBetweenLooks = 1024;

}  // namespace

// Copies each agent's strategy number, counted from 1, into a code counted from 0, whose bits
// stand for the traits. Use must follow before any trial, because the terms, the bound and the
// sums all depend on the space and DimSize set here.
void NetworkKernel::Load(const Model& model, const NetworkSpace& space) {
  space_ = &space;
  dimSize_ = model.DimSize;
  cells_ = static_cast<std::size_t>(model.World.AgentCount());
  codes_.resize(cells_);
  for (std::int32_t agent = 0; agent < model.World.AgentCount(); ++agent) {
    codes_[static_cast<std::size_t>(agent)] = static_cast<std::uint16_t>(model.StrategyOf(agent) - 1);
  }
  // Use returns early on an unchanged parameter, so forgetting it here makes the next Use form
  // everything anew for the new population.
  distance_.reset();
  planes_.clear();
  decisions_ = {};
}

void NetworkKernel::Use(const DistancePar& distance) {
  if (distance_ == distance) return;
  distance_ = distance;
  terms_ = MakeScoreTerms(distance, dimSize_, space_->Radius());
  binades_.Build(terms_);
  bound_.reset();
  planes_.clear();
  // With "nb" the bound stays empty, which sends every trial in Gains to ExactGain.
  if (terms_.nb) return;
  bound_.emplace(terms_, space_->Radius(), [this](int d) { return space_->LargestRing(d); });
  // Eight bytes per agent and trait: with DimSize 4 an agent takes 32 bytes, so up to 67,108,864
  // agents fit the budget of 2^31 bytes.
  const std::uint64_t bytes = static_cast<std::uint64_t>(cells_) * static_cast<std::uint64_t>(dimSize_) * 8;
  if (bytes <= kFieldsBudget) BuildFields();
}

// Forms each agent's sums from nothing by visiting every entry of its rings; later changes only
// adjust them through Spread.
void NetworkKernel::BuildFields() {
  const auto agents = static_cast<std::int32_t>(cells_);
  planes_.assign(cells_ * static_cast<std::size_t>(dimSize_), 0);
  full_.assign(cells_, 0);
  const std::vector<std::int64_t>& q = bound_->Weights();
  for (std::int32_t agent = 0; agent < agents; ++agent) {
    if (agent % kAgentsBetweenLooks == 0 && stop_->load(std::memory_order_relaxed)) {
      // Half-formed sums would give wrong estimates, so they are dropped whole; empty planes are
      // the sign by which the other methods know to do without them.
      planes_.clear();
      return;
    }
    const int rings = space_->RingCount(agent);
    // FullSum asks for every ring up to the radius, but an agent may have fewer, so the rings it
    // lacks count as 0 cells.
    full_[static_cast<std::size_t>(agent)] = bound_->FullSum(
        [&](int d) { return d <= rings ? static_cast<std::int64_t>(space_->Ring(agent, d).size()) : 0; });
    for (int d = 1; d <= rings; ++d) {
      for (const std::int32_t other : space_->Ring(agent, d)) {
        const unsigned code = codes_[static_cast<std::size_t>(other)];
        for (int bit = 0; bit < dimSize_; ++bit) {
          // A neighbour in ring 2 with code 5 (binary 101) adds q[2] to the agent's sums for bits
          // 0 and 2.
          if (((code >> bit) & 1u) != 0) At(bit, agent) += q[static_cast<std::size_t>(d)];
        }
      }
    }
  }
}

void NetworkKernel::Spread(std::int32_t agent, int bit, bool add) {
  const std::vector<std::int64_t>& q = bound_->Weights();
  for (int d = 1; d <= space_->RingCount(agent); ++d) {
    const std::int64_t weight = add ? q[static_cast<std::size_t>(d)] : -q[static_cast<std::size_t>(d)];
    for (const std::int32_t other : space_->Ring(agent, d)) At(bit, other) += weight;
  }
}

// The old code is read before it is overwritten, since the flipped bits come from comparing the
// two. The full sums need no update: they depend on ring sizes, not on codes.
void NetworkKernel::Change(const Site& site, unsigned code) {
  const unsigned from = Code(site);
  codes_[static_cast<std::size_t>(site.place)] = static_cast<std::uint16_t>(code);
  if (planes_.empty()) return;
  // Each pass clears the lowest set bit. From code 6 (110) to 3 (011) the difference is 101: bit 0
  // is added to the neighbours' sums and bit 2 is taken away.
  for (unsigned rest = from ^ code; rest != 0; rest &= rest - 1) {
    const int bit = std::countr_zero(rest);
    Spread(site.agent, bit, ((code >> bit) & 1u) != 0);
  }
}

// Forms the same estimate as Gains, but decides nothing and leaves the decision counts alone.
std::optional<NetworkKernel::Certificate> NetworkKernel::Certify(const Site& site, unsigned before,
                                                                 unsigned flipped) const {
  if (!bound_ || planes_.empty()) return std::nullopt;
  const auto fieldOf = [&](int bit) { return At(bit, site.agent); };
  return Certificate{bound_->Estimate(before, flipped, fieldOf, full_[static_cast<std::size_t>(site.agent)]),
                     bound_->Threshold()};
}

bool NetworkKernel::Gains(const Site& site, unsigned before, unsigned flipped) {
  ++decisions_.trials;
  if (!bound_ || planes_.empty()) {
    ++decisions_.exact;
    return ExactGain(site, before, flipped);
  }
  const auto fieldOf = [&](int bit) { return At(bit, site.agent); };
  const double estimate = bound_->Estimate(before, flipped, fieldOf, full_[static_cast<std::size_t>(site.agent)]);
  // The exact walk runs only if the estimate lies within the threshold and is not itself exact;
  // Decide then counts it, so a trial is never counted as exact twice.
  const bool gains = bound_->Decide(estimate, decisions_, [&] { return ExactGain(site, before, flipped); });
#ifdef QUILLMERE_CHECK_DECISIONS
  if (gains != ExactGain(site, before, flipped)) std::abort();
#endif
  return gains;
}

// Here every term is a whole number of matches over DimSize, and a power of two divides without
// rounding: 3 of 4 matches is 0.75, while thirds have no finite binary form.
bool NetworkKernel::CountsAreExact() const {
  return std::has_single_bit(static_cast<unsigned>(dimSize_)) && (terms_.nb || terms_.exponent == 0);
}

bool NetworkKernel::ExactGain(const Site& site, unsigned before, unsigned flipped) const {
  const unsigned after = before ^ flipped;
  const int unchanged = dimSize_ - std::popcount(flipped);
  if (CountsAreExact()) {
    // DimSize times S1 - S0, in one pass: the traits kept, and the agents
    // met that `before` differs from in more traits than `after`.
    std::int64_t gain = terms_.nb ? 0 : unchanged - dimSize_;
    for (const std::int32_t other : Met(site.agent)) {
      const unsigned code = codes_[static_cast<std::size_t>(other)];
      // With DimSize 4 and one trait flipped, the gain starts at -1 and each agent met that holds
      // the new value adds 1. Two such agents and no others give 1, a gain; one gives 0, a tie,
      // which is rejected.
      gain += kBitCounts[before ^ code] - kBitCounts[after ^ code];
    }
    return gain > 0;
  }
  return Score(site, after, unchanged) > Score(site, before, dimSize_);
}

// Whom the score meets: ring 1 with "nb" (the network's neighbours, in
// ascending order), else every ring.
std::span<const std::int32_t> NetworkKernel::Met(std::int32_t agent) const {
  if (terms_.nb) return space_->Graph().Neighbours(agent);
  const int rings = space_->RingCount(agent);
  // An agent without rings meets nobody, so its score is its own term alone.
  return rings == 0 ? std::span<const std::int32_t>{} : space_->Within(agent, rings);
}

// The matches of `code` with every agent it meets, and with the traits it
// kept unless "nb": DimSize times the score where every sum is exact.
std::int64_t NetworkKernel::MatchCount(std::int32_t agent, unsigned code, int unchanged) const {
  std::int64_t matches = terms_.nb ? 0 : unchanged;
  for (const std::int32_t other : Met(agent)) {
    matches += dimSize_ - kBitCounts[code ^ codes_[static_cast<std::size_t>(other)]];
  }
  return matches;
}

double NetworkKernel::Score(const Site& site, unsigned code, int unchanged) const {
  // With DimSize 4, 3 traits unchanged and two agents matching in 4 and 2 traits, the count is 9
  // and the score 2.25.
  if (CountsAreExact()) return static_cast<double>(MatchCount(site.agent, code, unchanged)) / dimSize_;
  if (terms_.nb) return NeighbourScore(site.agent, code);
  // Turns the run-time DimSize into a template argument, so that RingAdder's mask and match count
  // are fixed at compile time. The default serves 10, the widest code kBitCounts covers.
  switch (dimSize_) {
    case 1: return WalkedScore<1>(site.agent, code, unchanged);
    case 2: return WalkedScore<2>(site.agent, code, unchanged);
    case 3: return WalkedScore<3>(site.agent, code, unchanged);
    case 4: return WalkedScore<4>(site.agent, code, unchanged);
    case 5: return WalkedScore<5>(site.agent, code, unchanged);
    case 6: return WalkedScore<6>(site.agent, code, unchanged);
    case 7: return WalkedScore<7>(site.agent, code, unchanged);
    case 8: return WalkedScore<8>(site.agent, code, unchanged);
    case 9: return WalkedScore<9>(site.agent, code, unchanged);
    default: return WalkedScore<10>(site.agent, code, unchanged);
  }
}

// "nb" with a DimSize that is not a power of two: ring 1's terms one by one.
double NetworkKernel::NeighbourScore(std::int32_t agent, unsigned code) const {
  // The total starts at 0 because "nb" gives no term for the agent's own kept traits.
  double total = 0.0;
  for (const std::int32_t other : Met(agent)) {
    const int m = dimSize_ - kBitCounts[code ^ codes_[static_cast<std::size_t>(other)]];
    total = AddExtended(total, terms_.cell[1][static_cast<std::size_t>(m)]);
  }
  return total;
}

// Starts from the agent's own term and adds the rings from the nearest outwards. One running total
// passes through all of them, as rounding makes the result depend on the order of the additions.
template <int kDimSize>
double NetworkKernel::WalkedScore(std::int32_t agent, unsigned code, int unchanged) const {
  const RingAdder<kDimSize> adder(codes_.data(), binades_, terms_);
  RunningTotal total = RunningTotal::Of(terms_.self[unchanged]);
  for (int d = 1; d <= space_->RingCount(agent); ++d) {
    const auto ring = space_->Ring(agent, d);
    // Ring entries are agent indices, so they serve as offsets from the first code, which the
    // adder was given as its centre.
    adder.AddCells(d, ring.data(), ring.data() + ring.size(), code, total);
  }
  return total.Value();
}

}  // namespace quillmere
