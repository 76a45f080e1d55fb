#include "dynamics/score_kernel.h"

#include "dynamics/ring_adder.h"
#include "numeric/extended_sum.h"

namespace quillmere {

void ScoreKernel::Load(const Model& model, int radius) {
  const int side = model.World.Side();
  if (!rings_ || rings_->Side() != side || rings_->Radius() != radius) {
    rings_ = std::make_unique<RingTable>(side, radius);
  }
  radius_ = radius;
  offset_ = rings_->Offsets();
  padded_ = rings_->PaddedSize();
  dimSize_ = model.DimSize;
  codes_.resize(static_cast<std::size_t>(rings_->PaddedCellCount()));
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    const int position = rings_->PositionAt(static_cast<std::int64_t>(i));
    const TAgent& agent = model.World(position % side + 1, position / side + 1);
    codes_[i] = static_cast<std::uint8_t>(StrategyNumberOf(agent.Strategy, dimSize_) - 1);
  }
  item_ = -1;
  counts_.Clear();
  countRings_ = radius <= NeighbourCounts::kLargestRadius &&
                NeighbourCounts::BytesFor(side, radius, 1 << dimSize_) <= kCountsBudget;
}

void ScoreKernel::UseItem(int distanceParItem) {
  if (distanceParItem == item_) return;
  item_ = distanceParItem;
  terms_ = MakeScoreTerms(distanceParItem, dimSize_, radius_);
  binades_.Build(terms_);
  BuildFirstRing();
  if (!terms_.nb && countRings_ && !counts_.Built()) counts_.Build(*rings_, codes_.data(), 1 << dimSize_);
}

void ScoreKernel::BuildFirstRing() {
  const auto base = static_cast<std::size_t>(dimSize_ + 1);
  afterFirstRing_.assign(base * base * base * base * base, 0.0);
  for (std::size_t index = 0; index < afterFirstRing_.size(); ++index) {
    // index = (((s * base + m1) * base + m2) * base + m3) * base + m4, cells in scoring order.
    std::size_t digits[5];
    std::size_t rest = index;
    for (int k = 4; k >= 0; --k, rest /= base) digits[k] = rest % base;
    double total = terms_.self[digits[0]];
    for (int k = 1; k <= 4; ++k) total = AddExtended(total, terms_.cell[1][digits[k]]);
    afterFirstRing_[index] = total;
  }
}

double ScoreKernel::AfterFirstRing(const std::uint8_t* centre, const Candidate& candidate) const {
  const int base = dimSize_ + 1;
  std::size_t index = static_cast<std::size_t>(candidate.unchanged);
  const std::int32_t* offset = offset_;
  for (int i = RingStart(1); i < RingStart(2); ++i) {
    const int m = dimSize_ - kBitCount[(candidate.code ^ centre[offset[i]]) & 15u];
    index = index * static_cast<std::size_t>(base) + static_cast<std::size_t>(m);
  }
  return afterFirstRing_[index];
}

void ScoreKernel::Change(int X, int Y, unsigned code) {
  const unsigned from = Code(X, Y);
  // The agent and its repeats in the padding.
  const int side = rings_->Side();
  const int padded = rings_->PaddedSize();
  for (int row = Y - 1 + radius_ - side; row < padded; row += side) {
    for (int column = X - 1 + radius_ - side; column < padded; column += side) {
      if (row >= 0 && column >= 0) {
        codes_[static_cast<std::size_t>(row) * static_cast<std::size_t>(padded) + static_cast<std::size_t>(column)] =
            static_cast<std::uint8_t>(code);
      }
    }
  }
  if (counts_.Built()) counts_.Move(rings_->PositionOf(X, Y), from, code);
}

std::size_t ScoreKernel::Bytes() const {
  return sizeof(*this) + counts_.Bytes() + afterFirstRing_.capacity() * sizeof(double) + codes_.capacity() +
         (rings_ ? sizeof(RingTable) + rings_->Bytes() : 0);
}

double ScoreKernel::Score(int X, int Y, unsigned code, int unchanged) const {
  double scores[1];
  Scores<1>(X, Y, {{code, unchanged}}, scores);
  return scores[0];
}

void ScoreKernel::ScoreBoth(int X, int Y, unsigned before, unsigned after, int unchanged, double& S0,
                            double& S1) const {
  double scores[2];
  Scores<2>(X, Y, {{before, dimSize_}, {after, unchanged}}, scores);
  S0 = scores[0];
  S1 = scores[1];
}

template <int kCount>
void ScoreKernel::Scores(int X, int Y, const Candidate (&candidates)[kCount], double (&scores)[kCount]) const {
  if (terms_.nb || terms_.exponent == 0) {
    for (int n = 0; n < kCount; ++n) scores[n] = ExactScore(X, Y, candidates[n]);
    return;
  }
  if (!countRings_) {
    for (int n = 0; n < kCount; ++n) {
      switch (dimSize_) {
        case 1: scores[n] = WalkedScore<1>(X, Y, candidates[n]); break;
        case 2: scores[n] = WalkedScore<2>(X, Y, candidates[n]); break;
        default: scores[n] = WalkedScore<4>(X, Y, candidates[n]); break;
      }
    }
    return;
  }
  switch (dimSize_) {
    case 1: return WeightedScores<1>(X, Y, candidates, scores);
    case 2: return WeightedScores<2>(X, Y, candidates, scores);
    default: return WeightedScores<4>(X, Y, candidates, scores);
  }
}

// "nb" and " 0" add multiples of 1/DimSize far below 2^53: every sum is exact.
double ScoreKernel::ExactScore(int X, int Y, const Candidate& candidate) const {
  const std::uint8_t* centre = Centre(X, Y);
  const std::int32_t* offset = offset_;
  std::int64_t matches = 0;
  if (terms_.nb) {
    // Ring 1 is the four adjacent cells, one step along a row or a column of
    // the padded grid; integer sums need no order.
    const unsigned code = candidate.code;
    const std::ptrdiff_t row = padded_;
    matches = 4 * dimSize_ - kBitCount[(code ^ centre[-row]) & 15u] - kBitCount[(code ^ centre[-1]) & 15u] -
              kBitCount[(code ^ centre[1]) & 15u] - kBitCount[(code ^ centre[row]) & 15u];
    return static_cast<double>(matches) / dimSize_;
  }
  matches = candidate.unchanged;
  if (!counts_.Built()) {
    for (int i = 0; i < RingStart(radius_ + 1); ++i)
      matches += dimSize_ - kBitCount[candidate.code ^ centre[offset[i]]];
    return static_cast<double>(matches) / dimSize_;
  }
  const int position = rings_->PositionOf(X, Y);
  const unsigned strategyCount = 1u << dimSize_;
  for (int d = 1; d <= radius_; ++d) {
    const std::uint8_t* ring = counts_.Ring(position, d);
    for (unsigned v = 0; v < strategyCount; ++v) matches += ring[v] * (dimSize_ - kBitCount[candidate.code ^ v]);
  }
  return static_cast<double>(matches) / dimSize_;
}

// The candidates' totals advance ring by ring side by side, sharing the counts.
// Most rings are one sum of block increments; RingAdder takes the others.
template <int kDimSize, int kCount>
void ScoreKernel::WeightedScores(int X, int Y, const Candidate (&candidates)[kCount], double (&scores)[kCount]) const {
  const std::uint8_t* centre = Centre(X, Y);
  const RingAdder<kDimSize> adder(centre, offset_, binades_, terms_);
  RunningTotal totals[kCount];
  std::uint64_t units[kCount];  // totals[n].units, kept apart so the sums stay in registers
  const std::uint64_t* blocks[kCount];
  for (int n = 0; n < kCount; ++n) {
    totals[n] = RunningTotal::Of(AfterFirstRing(centre, candidates[n]));
    units[n] = totals[n].units;
    blocks[n] = binades_.Blocks(totals[n]);
  }
  const int position = rings_->PositionOf(X, Y);
  for (int d = 2; d <= radius_; ++d) {
    const std::uint8_t* ring = counts_.Ring(position, d);
    for (int n = 0; n < kCount; ++n) {
      MatchCounts<kDimSize> byMatches;
      CountMatches<kDimSize>(ring, candidates[n].code, byMatches);
      const std::uint64_t block = WeightedSum<kDimSize>(byMatches, blocks[n] + d * BinadeTable::kRow);
      if (units[n] + block < kUnitLimit) {
        units[n] += block;
        continue;
      }
      totals[n].units = units[n];
      adder.Add(d, candidates[n].code, byMatches, totals[n]);
      units[n] = totals[n].units;
      blocks[n] = binades_.Blocks(totals[n]);
    }
  }
  for (int n = 0; n < kCount; ++n) {
    totals[n].units = units[n];
    scores[n] = totals[n].Value();
  }
}

// Without ring counts: every ring cell in scoring order, with the same steps.
template <int kDimSize>
double ScoreKernel::WalkedScore(int X, int Y, const Candidate& candidate) const {
  const std::uint8_t* centre = Centre(X, Y);
  const RingAdder<kDimSize> adder(centre, offset_, binades_, terms_);
  RunningTotal total = RunningTotal::Of(AfterFirstRing(centre, candidate));
  for (int d = 2; d <= radius_; ++d) adder.AddRing(d, candidate.code, total);
  return total.Value();
}

}  // namespace quillmere
