#pragma once
// The run's fast score. It keeps the population's strategy codes in a padded
// grid and, for every agent, the strategy counts of each of its rings, so a
// score costs a few integer sums per ring instead of a visit to every ring
// cell; its doubles are bit for bit those of Similarity. Where the counts
// would be too large (radii above 63, or more memory than kCountsBudget), the
// rings are walked cell by cell instead, with the same arithmetic.

#include <cstdint>
#include <memory>
#include <vector>

#include "dynamics/binade_table.h"
#include "dynamics/neighbour_counts.h"
#include "dynamics/ring_table.h"
#include "model/model_state.h"

namespace quillmere {

class ScoreKernel {
 public:
  // The most memory the ring counts may take (they need side^2 x radius x
  // 2^DimSize bytes).
  static constexpr std::uint64_t kCountsBudget = std::uint64_t{2} << 30;

  // Takes the population's strategies and the radius of the scores; after every seeding.
  void Load(const Model& model, int radius = kMaxRingDistance);

  // The Distance Par item of the scores to come; tables change only with it.
  void UseItem(int distanceParItem);

  // Strategy code (strategy number - 1) of the agent at (X, Y).
  unsigned Code(int X, int Y) const { return *Centre(X, Y); }

  // Score of the agent at (X, Y) holding `code`, with `unchanged` of its traits
  // still as its trial found them.
  double Score(int X, int Y, unsigned code, int unchanged) const;

  // A trial's two scores at once: S0 for its traits as found (`before`), S1 for
  // `after` with `unchanged` traits kept.
  void ScoreBoth(int X, int Y, unsigned before, unsigned after, int unchanged, double& S0, double& S1) const;

  // The agent at (X, Y) now holds `code`.
  void Change(int X, int Y, unsigned code);

  // Whether scores sum ring counts (else they walk the rings).
  bool CountsRings() const { return countRings_; }

  // Memory held for the population and the tables.
  std::size_t Bytes() const;

 private:
  struct Candidate {
    unsigned code;
    int unchanged;
  };
  template <int kCount>
  void Scores(int X, int Y, const Candidate (&candidates)[kCount], double (&scores)[kCount]) const;
  template <int kDimSize, int kCount>
  void WeightedScores(int X, int Y, const Candidate (&candidates)[kCount], double (&scores)[kCount]) const;
  template <int kDimSize>
  double WalkedScore(int X, int Y, const Candidate& candidate) const;
  double ExactScore(int X, int Y, const Candidate& candidate) const;
  void BuildFirstRing();
  double AfterFirstRing(const std::uint8_t* centre, const Candidate& candidate) const;
  // The agent's place in the padded grid (rows and columns of padded_, the first radius_ of each a repeat).
  const std::uint8_t* Centre(int X, int Y) const {
    return codes_.data() + static_cast<std::ptrdiff_t>(Y - 1 + radius_) * padded_ + (X - 1 + radius_);
  }

  std::unique_ptr<RingTable> rings_;
  const std::int32_t* offset_ = nullptr;  // rings_'s, at hand for every score
  int padded_ = 0;
  int radius_ = kMaxRingDistance;
  int dimSize_ = 1;
  int item_ = -1;
  bool countRings_ = true;
  ScoreTerms terms_;
  BinadeTable binades_;
  NeighbourCounts counts_;
  // The total after the self term and ring 1, by unchanged traits and the four
  // cells' match counts: the four steps that most often leave a binade.
  std::vector<double> afterFirstRing_;
  std::vector<std::uint8_t> codes_;  // the padded grid
};

}  // namespace quillmere
