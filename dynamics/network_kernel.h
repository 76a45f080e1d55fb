// SPDX-License-Identifier: MIT
#pragma once
// The run's score and trial decision on a network (NetworkSpace). As the
// torus's kernel does, it keeps for every agent and trait the weighted
// count of the 1s in its rings, A_t(x) = sum_d q_d ones_t(ring d of x), so a
// trial is decided from D sums with a certified bound (DecisionBound, with
// the most cells any agent has in each ring); an accepted change walks the
// agent's own rings, since x lies in ring d of y exactly when y lies in ring
// d of x. Where the bound cannot tell, and for "nb", the scores are walked
// in scoring order, agent by agent, in the same integer steps within a
// binade as on the torus, or as whole match counts where every sum is exact.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dynamics/binade_table.h"
#include "dynamics/decision_bound.h"
#include "dynamics/fetch_ahead.h"
#include "dynamics/score_terms.h"
#include "dynamics/trial_site.h"
#include "model/model_state.h"
#include "model/network_space.h"

namespace quillmere {

class NetworkKernel {
 public:
  // The most memory the per-agent sums may take (agents x DimSize x 8 bytes);
  // beyond it every decision walks the rings.
  static constexpr std::uint64_t kFieldsBudget = std::uint64_t{2} << 30;

  // Takes the population's strategies and its space (which must outlive the run); after every seeding.
  void Load(const Model& model, const NetworkSpace& space);
  // The distance parameter of the scores to come; the sums change only with
  // it. Forming them for rings of many entries takes a while: once `stop`
  // (of StopWhen) is true it gives up, and trials walk the rings until the next Use.
  void Use(const DistancePar& distance);
  void StopWhen(const std::atomic<bool>& stop) { stop_ = &stop; }

  Site Locate(std::int32_t agent) const { return {agent, agent}; }
  unsigned Code(const Site& site) const { return codes_[static_cast<std::size_t>(site.place)]; }
  // The exact score of the agent holding `code`, `unchanged` of its traits as found.
  double Score(const Site& site, unsigned code, int unchanged) const;
  // Whether flipping `flipped` (not 0) raises the exact score, S1 > S0.
  bool Gains(const Site& site, unsigned before, unsigned flipped);
  void Change(const Site& site, unsigned code);
  void Prefetch(const Site& site) const {
    FetchAhead(codes_.data() + site.place);
    if (planes_.empty()) return;
    for (int bit = 0; bit < dimSize_; ++bit) FetchAhead(&At(bit, site.agent));
  }

  // The estimate of S1 - S0 and the bound beyond which its sign is certain;
  // none for "nb" or where the sums are not kept.
  struct Certificate {
    double estimate;
    double threshold;
  };
  std::optional<Certificate> Certify(const Site& site, unsigned before, unsigned flipped) const;

  const DecisionCounts& Decisions() const { return decisions_; }

 private:
  bool ExactGain(const Site& site, unsigned before, unsigned flipped) const;
  // Whole match counts (times DimSize): "nb" and " 0" with DimSize a power of two.
  bool CountsAreExact() const;
  std::int64_t MatchCount(std::int32_t agent, unsigned code, int unchanged) const;
  std::span<const std::int32_t> Met(std::int32_t agent) const;
  template <int kDimSize>
  double WalkedScore(std::int32_t agent, unsigned code, int unchanged) const;
  double NeighbourScore(std::int32_t agent, unsigned code) const;
  void BuildFields();
  // Adds (or takes away) q_d to trait bit `bit` of every agent in the rings of `agent`.
  void Spread(std::int32_t agent, int bit, bool add);
  const std::int64_t& At(int bit, std::int32_t agent) const {
    return planes_[static_cast<std::size_t>(bit) * cells_ + static_cast<std::size_t>(agent)];
  }
  std::int64_t& At(int bit, std::int32_t agent) {
    return planes_[static_cast<std::size_t>(bit) * cells_ + static_cast<std::size_t>(agent)];
  }

  const NetworkSpace* space_ = nullptr;
  int dimSize_ = 1;
  std::size_t cells_ = 1;
  std::optional<DistancePar> distance_;
  ScoreTerms terms_;
  BinadeTable binades_;
  std::optional<DecisionBound> bound_;  // not for "nb"
  std::vector<std::int64_t> planes_;    // [bit][agent]: A_t; empty where not kept
  std::vector<std::int64_t> full_;      // [agent]: sum_d n_d(x) q_d
  std::vector<std::uint16_t> codes_;
  DecisionCounts decisions_;
  const std::atomic<bool>* stop_ = &kNeverStop;
  static constexpr std::atomic<bool> kNeverStop{false};
};

}  // namespace quillmere
