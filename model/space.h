// SPDX-License-Identifier: MIT
#pragma once
// Whom an agent meets. In the engine agents are indices from 0 (see
// CellOfAgent); a space says, for each agent, which agents lie at which
// distance in scoring order and which agents are adjacent for the region
// measures, and lays its agents out on a side x side grid for seeding,
// pictures and world files. The torus with diamond rings is the first space;
// its score has a fast kernel of its own (dynamics/score_kernel.h), and any
// space is scored exactly by walking its rings (dynamics/walked_kernel.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "model/settings.h"
#include "model/world.h"

namespace quillmere {

class TorusSpace;

class Space {
 public:
  virtual ~Space() = default;

  // The layout: side x side agents.
  virtual int Side() const = 0;
  std::int32_t AgentCount() const { return Side() * Side(); }
  // The farthest ring a score reaches.
  virtual int Radius() const = 0;

  // The agents at distance d (1 to Radius()) of `agent`, in scoring order,
  // appended to `ring`.
  virtual void AppendRing(std::int32_t agent, int d, std::vector<std::int32_t>& ring) const = 0;
  // The agents adjacent to `agent` for the region measures, appended to `adjacent`.
  virtual void AppendAdjacent(std::int32_t agent, std::vector<std::int32_t>& adjacent) const = 0;

  // The torus with diamond rings, for those with a fast path for it.
  virtual const TorusSpace* AsDiamondTorus() const { return nullptr; }
};

// The side x side torus: the distance of two cells is |dx| + |dy|, each
// difference taken the shorter way round, and ring d (4d cells) is walked
// from its left corner down and to the right, up and to the right, up and
// to the left and down and to the left again, each corner first on its side.
class TorusSpace final : public Space {
 public:
  TorusSpace(int side, int radius) : side_(side), radius_(radius) {}

  int Side() const override { return side_; }
  int Radius() const override { return radius_; }
  void AppendRing(std::int32_t agent, int d, std::vector<std::int32_t>& ring) const override;
  // The four cells beside it: left, below, right, above (ring 1).
  void AppendAdjacent(std::int32_t agent, std::vector<std::int32_t>& adjacent) const override;
  const TorusSpace* AsDiamondTorus() const override { return this; }

 private:
  int side_;
  int radius_;
};

// Calls visit(x, y) for every cell of ring d around (X, Y) in scoring order,
// coordinates wrapped on a side x side torus.
template <class Visit>
void ForEachCellOfRing(int X, int Y, int d, int side, Visit&& visit) {
  static constexpr int kFirst[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  static constexpr int kStep[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (int part = 0; part < 4; ++part) {
    for (int n = 0; n < d; ++n) {
      visit(Wrap(X + kFirst[part][0] * d + kStep[part][0] * n, side),
            Wrap(Y + kFirst[part][1] * d + kStep[part][1] * n, side));
    }
  }
}

// The same for rings 1..maxDistance: visit(x, y, d).
template <class Visit>
void ForEachRingCell(int X, int Y, int maxDistance, int side, Visit&& visit) {
  for (int d = 1; d <= maxDistance; ++d) ForEachCellOfRing(X, Y, d, side, [&](int x, int y) { visit(x, y, d); });
}

// The space a run of these settings plays in.
std::unique_ptr<Space> MakeSpace(const Settings& settings);

}  // namespace quillmere
