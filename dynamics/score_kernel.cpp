#include "dynamics/score_kernel.h"

#include "dynamics/ring_adder.h"
#include "numeric/extended_sum.h"

namespace quillmere {

void ScoreKernel::Load(const Model& model) {
  dimSize_ = model.DimSize;
  for (int i = 0; i < kPaddedCellCount; ++i) {
    const int position = rings_.positionAt[i];
    const TAgent& agent = model.World(position % kGridSize + 1, position / kGridSize + 1);
    codes_[i] = static_cast<std::uint8_t>(StrategyNumberOf(agent.Strategy, dimSize_) - 1);
  }
  item_ = -1;
  counts_ = NeighbourCounts{};
}

void ScoreKernel::UseItem(int distanceParItem) {
  if (distanceParItem == item_) return;
  item_ = distanceParItem;
  terms_ = MakeScoreTerms(distanceParItem, dimSize_);
  binades_.Build(terms_);
  BuildFirstRing();
  if (!terms_.nb && !counts_.Built()) counts_.Build(codes_, 1 << dimSize_);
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
  for (int i = RingStart(1); i < RingStart(2); ++i) {
    const int m = dimSize_ - kBitCount[(candidate.code ^ centre[rings_.offset[i]]) & 15u];
    index = index * static_cast<std::size_t>(base) + static_cast<std::size_t>(m);
  }
  return afterFirstRing_[index];
}

void ScoreKernel::Change(int X, int Y, unsigned code) {
  const unsigned from = Code(X, Y);
  // The agent and its repeats in the padding.
  for (int row = Y - 1 + kRingPad - kGridSize; row < kPaddedSize; row += kGridSize) {
    for (int column = X - 1 + kRingPad - kGridSize; column < kPaddedSize; column += kGridSize) {
      if (row >= 0 && column >= 0) codes_[row * kPaddedSize + column] = static_cast<std::uint8_t>(code);
    }
  }
  if (counts_.Built()) counts_.Move(PositionOf(X, Y), from, code);
}

std::size_t ScoreKernel::Bytes() const {
  return sizeof(*this) + counts_.Bytes() + afterFirstRing_.capacity() * sizeof(double) + sizeof(RingTable);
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
  switch (dimSize_) {
    case 1: return WeightedScores<1>(X, Y, candidates, scores);
    case 2: return WeightedScores<2>(X, Y, candidates, scores);
    default: return WeightedScores<4>(X, Y, candidates, scores);
  }
}

// "nb" and " 0" add multiples of 1/DimSize far below 2^53: every sum is exact.
double ScoreKernel::ExactScore(int X, int Y, const Candidate& candidate) const {
  int matches = 0;
  if (terms_.nb) {
    const std::uint8_t* centre = codes_ + PaddedIndexOf(X, Y);
    for (int i = RingStart(1); i < RingStart(2); ++i) {
      matches += dimSize_ - kBitCount[(candidate.code ^ centre[rings_.offset[i]]) & 15u];
    }
    return static_cast<double>(matches) / dimSize_;
  }
  matches = candidate.unchanged;
  const int position = PositionOf(X, Y);
  const unsigned strategyCount = 1u << dimSize_;
  for (int d = 1; d <= kMaxRingDistance; ++d) {
    const std::uint8_t* ring = counts_.Ring(position, d);
    for (unsigned v = 0; v < strategyCount; ++v) matches += ring[v] * (dimSize_ - kBitCount[candidate.code ^ v]);
  }
  return static_cast<double>(matches) / dimSize_;
}

// The candidates' totals advance ring by ring side by side, sharing the counts.
// Most rings are one sum of block increments; RingAdder takes the others.
template <int kDimSize, int kCount>
void ScoreKernel::WeightedScores(int X, int Y, const Candidate (&candidates)[kCount], double (&scores)[kCount]) const {
  const std::uint8_t* centre = codes_ + PaddedIndexOf(X, Y);
  const RingAdder<kDimSize> adder(centre, rings_.offset, binades_, terms_);
  RunningTotal totals[kCount];
  std::uint64_t units[kCount];  // totals[n].units, kept apart so the sums stay in registers
  const BinadeTable::BlockRows* blocks[kCount];
  for (int n = 0; n < kCount; ++n) {
    totals[n] = RunningTotal::Of(AfterFirstRing(centre, candidates[n]));
    units[n] = totals[n].units;
    blocks[n] = &binades_.Blocks(totals[n]);
  }
  const int position = PositionOf(X, Y);
  for (int d = 2; d <= kMaxRingDistance; ++d) {
    const std::uint8_t* ring = counts_.Ring(position, d);
    for (int n = 0; n < kCount; ++n) {
      MatchCounts<kDimSize> byMatches;
      CountMatches<kDimSize>(ring, candidates[n].code, byMatches);
      const std::uint64_t block = WeightedSum<kDimSize>(byMatches, (*blocks[n])[d]);
      if (units[n] + block < kUnitLimit) {
        units[n] += block;
        continue;
      }
      totals[n].units = units[n];
      adder.Add(d, candidates[n].code, byMatches, totals[n]);
      units[n] = totals[n].units;
      blocks[n] = &binades_.Blocks(totals[n]);
    }
  }
  for (int n = 0; n < kCount; ++n) {
    totals[n].units = units[n];
    scores[n] = totals[n].Value();
  }
}

}  // namespace quillmere
