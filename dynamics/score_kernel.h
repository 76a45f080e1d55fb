// SPDX-License-Identifier: MIT
#pragma once
// The run's fast score and trial decision. It keeps the population's strategy
// codes in a padded grid and, for every agent and trait, the weighted count
// of the 1s around it (TraitFields), so a trial is decided from a few sums
// with a certified error bound (DecisionBound); only when the bound cannot
// tell the sign are the two exact totals formed, cell by cell in scoring
// order, with the same doubles as Similarity. It serves every DimSize (1..10),
// distance parameter and radius a run allows. Where the sums would take more
// memory than kFieldsBudget, every decision walks the rings. It serves the
// torus (TorusSpace) with diamond rings or square ones; agents are indices,
// each trial's located once as a Site.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dynamics/binade_table.h"
#include "dynamics/decision_bound.h"
#include "dynamics/fetch_ahead.h"
#include "dynamics/ring_table.h"
#include "dynamics/trait_fields.h"
#include "dynamics/trial_site.h"
#include "model/model_state.h"

namespace quillmere {

class ScoreKernel {
 public:
  // The most memory the per-agent sums may take (side^2 x DimSize x 8 bytes).
  static constexpr std::uint64_t kFieldsBudget = std::uint64_t{2} << 30;

  // Takes the population's strategies, the radius of the scores and the
  // rings' shape; after every seeding.
  void Load(const Model& model, int radius, Neighbourhood neighbourhood);

  // The distance parameter of the scores to come ("nb" or any exponent);
  // tables change only with it. Forming the sums of a large torus takes a
  // while: once `stop` (of StopWhen) is true it gives up, and trials walk the
  // rings until the next Use.
  void Use(const DistancePar& distance);
  void StopWhen(const std::atomic<bool>& stop) { stop_ = &stop; }

  // Where the agent's code lies in the padded grid.
  Site Locate(std::int32_t agent) const {
    const std::int32_t row = agent / side_;
    return {agent, static_cast<std::int64_t>(row + radius_) * padded_ + (agent - row * side_ + radius_)};
  }

  // Strategy code (strategy number - 1) of the agent.
  unsigned Code(const Site& site) const { return codes_[static_cast<std::size_t>(site.place)]; }

  // Score of the agent holding `code`, with `unchanged` of its traits still
  // as its trial found them: the exact total.
  double Score(const Site& site, unsigned code, int unchanged) const;

  // A trial's two exact scores at once: S0 for its traits as found (`before`),
  // S1 for `after` with `unchanged` traits kept.
  void ScoreBoth(const Site& site, unsigned before, unsigned after, int unchanged, double& S0, double& S1) const;

  // Whether the agent, holding `before`, gains by flipping the trait bits
  // `flipped` (not 0): S1 > S0 of the exact totals, decided from the sums
  // where their bound allows.
  bool Gains(const Site& site, unsigned before, unsigned flipped);

  // The estimate of S1 - S0 for that trial and the bound beyond which its sign
  // is certain (0 where it is the exact difference); none for "nb" or when walking.
  struct Certificate {
    double estimate;
    double threshold;
  };
  std::optional<Certificate> Certify(const Site& site, unsigned before, unsigned flipped) const;

  // Asks for what a trial of the agent reads to be brought into the caches,
  // so that on a large torus the wait overlaps earlier trials.
  void Prefetch(const Site& site) const {
    FetchAhead(Centre(site));
    if (fields_.Built()) fields_.Prefetch(dimSize_, site.agent);
  }

  // The agent now holds `code`.
  void Change(const Site& site, unsigned code);

  // Whether decisions read per-agent sums (else they walk the rings), and the
  // memory those sums need for the loaded world.
  bool CountsRings() const { return useFields_; }
  std::uint64_t FieldBytes() const { return fieldBytes_; }
  // The same before a run: the sums' memory for a world; above kFieldsBudget every trial walks.
  static std::uint64_t FieldBytesFor(int side, int dimSize) { return TraitFields::BytesFor(side, dimSize); }

  const DecisionCounts& Decisions() const { return decisions_; }

  // Memory held for the population and the tables.
  std::size_t Bytes() const;

 private:
  struct Candidate {
    unsigned code;
    int unchanged;
  };
  double ExactScore(const std::uint16_t* centre, const Candidate& candidate) const;
  bool ExactGain(const Site& site, unsigned before, unsigned flipped) const;
  template <int kDimSize>
  double WalkedScore(const std::uint16_t* centre, const Candidate& candidate) const;
  double IntegerScore(const std::uint16_t* centre, const Candidate& candidate) const;
  double NeighbourScore(const std::uint16_t* centre, const Candidate& candidate) const;
  bool NeighbourGain(const std::uint16_t* centre, unsigned before, unsigned flipped) const;
  int DifferingFromNeighbours(const std::uint16_t* centre, unsigned code) const;
  void BuildFirstRing();
  void BuildFields();
  double AfterFirstRing(const std::uint16_t* centre, const Candidate& candidate) const;
  // The agent's code in the padded grid (rows and columns of padded_, the first radius_ of each a repeat).
  const std::uint16_t* Centre(const Site& site) const { return codes_.data() + site.place; }

  std::unique_ptr<RingTable> rings_;
  const std::int32_t* offset_ = nullptr;  // rings_'s, at hand for every score
  int side_ = 0;
  int padded_ = 0;
  int radius_ = 0;
  Neighbourhood neighbourhood_ = Neighbourhood::Diamond;
  int growth_ = 4;  // ring d's cells over d
  int dimSize_ = 1;
  std::optional<DistancePar> distance_;  // of the tables
  bool useFields_ = true;
  std::uint64_t fieldBytes_ = 0;
  ScoreTerms terms_;
  BinadeTable binades_;
  std::optional<DecisionBound> bound_;  // not for "nb"
  TraitFields fields_;
  DecisionCounts decisions_;
  const std::atomic<bool>* stop_ = &kNeverStop;
  static constexpr std::atomic<bool> kNeverStop{false};
  // The total after the self term and ring 1's first four cells (the
  // diamond's ring 1, half the square's), by unchanged traits and the four
  // cells' match counts: the four steps that most often leave a binade. Up to
  // DimSize 4 (5^5 entries); above, (D + 1)^5 entries would cost more to form
  // than the runs save, and the four steps are taken one by one.
  static constexpr int kFirstRingTableDimSize = 4;
  static constexpr int kTabledCells = 4;
  // The cells of ring 1 that AfterFirstRing has added.
  int FirstRingCellsAdded() const { return afterFirstRing_.empty() ? growth_ : kTabledCells; }
  std::vector<double> afterFirstRing_;
  std::vector<std::uint16_t> codes_;  // the padded grid
};

}  // namespace quillmere
