// SPDX-License-Identifier: MIT
#include "dynamics/score_kernel.h"

#include <bit>
#include <cstdlib>

#include "dynamics/ring_adder.h"
#include "numeric/extended_sum.h"

namespace quillmere {

// Decides whether flipping some traits of one agent raises its score, reading a grid of trait
// codes padded so that neighbours across the edges are reached by fixed offsets. Load copies the
// population into that grid and Use then builds what depends on the distance parameter, so both
// must run, in that order, before anything is scored. Gains estimates the outcome from per-trait
// fields and lets the bound call for the exact sums; without fields it goes straight to them. Both
// routes must see the same population, so Change updates grid and fields together.
void ScoreKernel::Load(const Model& model, int radius, Neighbourhood neighbourhood) {
  side_ = model.World.Side();
  // The ring table depends only on side, radius and shape, so loading another population of the
  // same geometry reuses it.
  if (!rings_ || rings_->Side() != side_ || rings_->Radius() != radius || rings_->Shape() != neighbourhood) {
    rings_ = std::make_unique<RingTable>(side_, radius, neighbourhood);
  }
  radius_ = radius;
  neighbourhood_ = neighbourhood;
  growth_ = RingGrowth(neighbourhood);
  offset_ = rings_->Offsets();
  padded_ = rings_->PaddedSize();
  dimSize_ = model.DimSize;
  codes_.resize(static_cast<std::size_t>(rings_->PaddedCellCount()));
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    // Strategies count from 1, codes from 0: strategy 1 is code 0, and each bit of a code is one
    // trait.
    codes_[i] = static_cast<std::uint16_t>(model.StrategyOf(rings_->AgentAt(static_cast<std::int64_t>(i))) - 1);
  }
  // Forgetting the distance forces the next Use to rebuild even for an unchanged parameter, since
  // the terms also depend on DimSize and the radius.
  distance_.reset();
  fields_.Clear();
  fieldBytes_ = TraitFields::BytesFor(side_, dimSize_);
  useFields_ = fieldBytes_ <= kFieldsBudget;
  decisions_ = {};
}

void ScoreKernel::Use(const DistancePar& distance) {
  if (distance_ == distance) return;
  distance_ = distance;
  terms_ = MakeScoreTerms(distance, dimSize_, radius_);
  binades_.Build(terms_);
  BuildFirstRing();
  bound_.reset();
  // Bound and fields hold the old distance's weights, so both go before the early return below:
  // under "nb" neither is rebuilt, and Gains then takes the exact path.
  fields_.Clear();
  if (terms_.nb) return;
  bound_.emplace(terms_, radius_, growth_);
  if (useFields_) BuildFields();
}

void ScoreKernel::BuildFields() {
  fields_.Build(side_, radius_, neighbourhood_, dimSize_, bound_->Weights(), codes_.data(), *stop_);
}

// Tabulates the self term plus the first four cells for every combination of match counts,
// (DimSize + 1)^5 entries: 243 for DimSize 2. Under "nb", or above the size limit, the table stays
// empty and AfterFirstRing adds the cells itself.
void ScoreKernel::BuildFirstRing() {
  afterFirstRing_.clear();
  if (terms_.nb || dimSize_ > kFirstRingTableDimSize) return;
  const auto base = static_cast<std::size_t>(dimSize_ + 1);
  afterFirstRing_.assign(base * base * base * base * base, 0.0);
  for (std::size_t index = 0; index < afterFirstRing_.size(); ++index) {
    // index = (((s * base + m1) * base + m2) * base + m3) * base + m4, cells in scoring order.
    std::size_t digits[kTabledCells + 1];
    std::size_t rest = index;
    // Peels the digits off from the last. In base 3, index 142 gives m4 = 1, m3 = 2, m2 = 0, m1 =
    // 2 and s = 1.
    for (int k = kTabledCells; k >= 0; --k, rest /= base) digits[k] = rest % base;
    double total = terms_.self[digits[0]];
    // Each addition rounds, so the cells must be added in scoring order for the table to give the
    // same bits as the walk.
    for (int k = 1; k <= kTabledCells; ++k) total = AddExtended(total, terms_.cell[1][digits[k]]);
    afterFirstRing_[index] = total;
  }
}

// With the table this covers only ring 1's first four cells, without it the whole ring;
// WalkedScore adds whatever is left.
double ScoreKernel::AfterFirstRing(const std::uint16_t* centre, const Candidate& candidate) const {
  if (afterFirstRing_.empty()) {
    double total = terms_.self[candidate.unchanged];
    for (int i = 0; i < growth_; ++i) {
      total = AddExtended(
          total, terms_.cell[1][static_cast<std::size_t>(dimSize_ - kBitCounts[candidate.code ^ centre[offset_[i]]])]);
    }
    return total;
  }
  const int base = dimSize_ + 1;
  std::size_t index = static_cast<std::size_t>(candidate.unchanged);
  const std::int32_t* offset = offset_;
  for (int i = 0; i < kTabledCells; ++i) {
    // Matching traits are those whose bits agree: with DimSize 4, codes 1011 and 0010 differ in
    // two bits, so m = 2.
    const int m = dimSize_ - kBitCounts[candidate.code ^ centre[offset[i]]];
    index = index * static_cast<std::size_t>(base) + static_cast<std::size_t>(m);
  }
  return afterFirstRing_[index];
}

// The estimate and threshold Gains would use, without counting a trial or running an exact sum;
// empty when there is no bound or no built fields.
std::optional<ScoreKernel::Certificate> ScoreKernel::Certify(const Site& site, unsigned before,
                                                             unsigned flipped) const {
  if (!bound_ || !fields_.Built()) return std::nullopt;
  return Certificate{bound_->Estimate(before, flipped, [&](int bit) { return fields_.At(bit, site.agent); }),
                     bound_->Threshold()};
}

bool ScoreKernel::Gains(const Site& site, unsigned before, unsigned flipped) {
  ++decisions_.trials;
  if (!bound_ || !fields_.Built()) {
    ++decisions_.exact;
    return ExactGain(site, before, flipped);
  }
  const double estimate = bound_->Estimate(before, flipped, [&](int bit) { return fields_.At(bit, site.agent); });
  // The exact comparison is passed as a callback, so its cost is paid only if Decide calls it.
  const bool gains = bound_->Decide(estimate, decisions_, [&] { return ExactGain(site, before, flipped); });
#ifdef QUILLMERE_CHECK_DECISIONS
  // The checking build decides every trial both ways.
  if (gains != ExactGain(site, before, flipped)) std::abort();
#endif
  return gains;
}

bool ScoreKernel::ExactGain(const Site& site, unsigned before, unsigned flipped) const {
  if (terms_.nb && std::has_single_bit(static_cast<unsigned>(dimSize_))) {
    return NeighbourGain(Centre(site), before, flipped);
  }
  double S0 = 0.0;
  double S1 = 0.0;
  // The present code matches itself in all traits, the mutated one only in those not flipped:
  // DimSize 4 with flipped 0101 leaves 2.
  ScoreBoth(site, before, before ^ flipped, dimSize_ - kBitCounts[flipped], S0, S1);
  // Strict, so a tie is no gain.
  return S1 > S0;
}

void ScoreKernel::Change(const Site& site, unsigned code) {
  // Read before the loop overwrites the grid; the difference between old and new code drives the
  // field updates.
  const unsigned from = Code(site);
  const int X = site.agent % side_ + 1;
  const int Y = site.agent / side_ + 1;
  // The agent and its repeats in the padding.
  for (int row = Y - 1 + radius_ - side_; row < padded_; row += side_) {
    for (int column = X - 1 + radius_ - side_; column < padded_; column += side_) {
      if (row >= 0 && column >= 0) {
        codes_[static_cast<std::size_t>(row) * static_cast<std::size_t>(padded_) + static_cast<std::size_t>(column)] =
            static_cast<std::uint16_t>(code);
      }
    }
  }
  if (!fields_.Built()) return;
  // Visits only the traits that changed, clearing the lowest set bit each time. From 0110 to 0011,
  // bit 0 is added as gained and bit 2 as lost.
  for (unsigned rest = from ^ code; rest != 0; rest &= rest - 1) {
    const int bit = __builtin_ctz(rest);
    fields_.Add(bit, site.agent, ((code >> bit) & 1u) != 0);
  }
}

std::size_t ScoreKernel::Bytes() const {
  // Counts capacities, not sizes, as that is the memory held; the ring table's own size is added
  // because it sits behind a pointer.
  return sizeof(*this) + fields_.Bytes() + afterFirstRing_.capacity() * sizeof(double) +
         codes_.capacity() * sizeof(std::uint16_t) + (rings_ ? sizeof(RingTable) + rings_->Bytes() : 0);
}

double ScoreKernel::Score(const Site& site, unsigned code, int unchanged) const {
  return ExactScore(Centre(site), {code, unchanged});
}

void ScoreKernel::ScoreBoth(const Site& site, unsigned before, unsigned after, int unchanged, double& S0,
                            double& S1) const {
  S0 = ExactScore(Centre(site), {before, dimSize_});
  S1 = ExactScore(Centre(site), {after, unchanged});
}

double ScoreKernel::ExactScore(const std::uint16_t* centre, const Candidate& candidate) const {
  const bool powerOfTwo = std::has_single_bit(static_cast<unsigned>(dimSize_));
  if (terms_.nb && !powerOfTwo) return NeighbourScore(centre, candidate);
  // The order of the tests matters: "nb" has no bound, so bound_ may be read only once terms_.nb
  // is known to be false.
  if (terms_.nb || bound_->Exact()) return IntegerScore(centre, candidate);
  // DimSize becomes a template argument, so each size gets its own walk; the default case serves
  // 10.
  switch (dimSize_) {
    case 1: return WalkedScore<1>(centre, candidate);
    case 2: return WalkedScore<2>(centre, candidate);
    case 3: return WalkedScore<3>(centre, candidate);
    case 4: return WalkedScore<4>(centre, candidate);
    case 5: return WalkedScore<5>(centre, candidate);
    case 6: return WalkedScore<6>(centre, candidate);
    case 7: return WalkedScore<7>(centre, candidate);
    case 8: return WalkedScore<8>(centre, candidate);
    case 9: return WalkedScore<9>(centre, candidate);
    default: return WalkedScore<10>(centre, candidate);
  }
}

// "nb" with a DimSize that is not a power of two: m / DimSize is rounded, so
// ring 1's cells are added as the score defines it, each sum rounded twice.
double ScoreKernel::NeighbourScore(const std::uint16_t* centre, const Candidate& candidate) const {
  double total = 0.0;
  for (int i = 0; i < growth_; ++i) {
    const int m = dimSize_ - kBitCounts[candidate.code ^ centre[offset_[i]]];
    total = AddExtended(total, terms_.cell[1][static_cast<std::size_t>(m)]);
  }
  return total;
}

// "nb" with DimSize a power of two: both scores are their match counts over
// DimSize, exactly, so S1 > S0 exactly when ring 1 matches `after` in more
// traits than `before`, that is, differs from it in fewer.
bool ScoreKernel::NeighbourGain(const std::uint16_t* centre, unsigned before, unsigned flipped) const {
  return DifferingFromNeighbours(centre, before ^ flipped) < DifferingFromNeighbours(centre, before);
}

// The traits in which ring 1 differs from `code`, summed over its cells, one
// step along a row or a column (or both, on the square) of the padded grid.
int ScoreKernel::DifferingFromNeighbours(const std::uint16_t* centre, unsigned code) const {
  const std::ptrdiff_t row = padded_;
  int differing = kBitCounts[code ^ centre[-row]] + kBitCounts[code ^ centre[-1]] + kBitCounts[code ^ centre[1]] +
                  kBitCounts[code ^ centre[row]];
  if (growth_ == RingGrowth(Neighbourhood::Square)) {
    differing += kBitCounts[code ^ centre[-row - 1]] + kBitCounts[code ^ centre[-row + 1]] +
                 kBitCounts[code ^ centre[row - 1]] + kBitCounts[code ^ centre[row + 1]];
  }
  return differing;
}

// "nb", and " 0", with DimSize a power of two add multiples of 1/DimSize far
// below 2^53: every sum is exact, in any order.
double ScoreKernel::IntegerScore(const std::uint16_t* centre, const Candidate& candidate) const {
  const unsigned code = candidate.code;
  std::int64_t matches = 0;
  if (terms_.nb) {
    // Counts matches from the differences: 4 cells with DimSize 4 and 5 differing traits give 16 -
    // 5 = 11, a score of 2.75.
    matches = growth_ * dimSize_ - DifferingFromNeighbours(centre, code);
    return static_cast<double>(matches) / dimSize_;
  }
  matches = candidate.unchanged;
  const std::int32_t* offset = offset_;
  // The offsets lie ring after ring, so the start of ring radius + 1 is the number of cells in all
  // the rings scored.
  for (int i = 0; i < RingStart(radius_ + 1, growth_); ++i) matches += dimSize_ - kBitCounts[code ^ centre[offset[i]]];
  return static_cast<double>(matches) / dimSize_;
}

// Every ring cell in scoring order, in integer steps within a binade.
template <int kDimSize>
double ScoreKernel::WalkedScore(const std::uint16_t* centre, const Candidate& candidate) const {
  // The running total carries across rings and each sum may round, so rings and cells must keep
  // this order; with radius 1 the loop below adds nothing.
  const RingAdder<kDimSize> adder(centre, binades_, terms_);
  RunningTotal total = RunningTotal::Of(AfterFirstRing(centre, candidate));
  // The square's ring 1 goes on past the table's four cells.
  adder.AddCells(1, offset_ + FirstRingCellsAdded(), offset_ + growth_, candidate.code, total);
  for (int d = 2; d <= radius_; ++d) {
    adder.AddCells(d, offset_ + RingStart(d, growth_), offset_ + RingStart(d + 1, growth_), candidate.code, total);
  }
  return total.Value();
}

}  // namespace quillmere
