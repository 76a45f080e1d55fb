// SPDX-License-Identifier: MIT
#pragma once
// Whom an agent meets. In the engine agents are indices from 0 (see
// CellOfAgent); a space says, for each agent, which agents lie at which
// distance in scoring order and which agents are adjacent for the region
// measures, and lays its agents out on a side x side grid for seeding,
// pictures and world files. The torus is the first space, with diamond
// rings (the window's) or square ones; its score has a fast kernel of its
// own (dynamics/score_kernel.h). A network (model/network_space.h) is
// another, with a kernel of its own (dynamics/network_kernel.h); any space
// is scored exactly by walking its rings (dynamics/walked_kernel.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/settings.h"
#include "model/world.h"

namespace quillmere {

class TorusSpace;
class NetworkSpace;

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

  // The torus and the network, for the kernels with a fast path for them.
  virtual const TorusSpace* AsTorus() const { return nullptr; }
  virtual const NetworkSpace* AsNetwork() const { return nullptr; }
};

// Ring d of a torus holds RingGrowth * d cells: 4d for the diamond, 8d for
// the square; rings 1..d - 1 hold RingStart(d) cells, so ring d's are
// RingStart(d) .. RingStart(d + 1) - 1 among the cells in scoring order.
constexpr int RingGrowth(Neighbourhood neighbourhood) { return neighbourhood == Neighbourhood::Square ? 8 : 4; }
constexpr int RingStart(int d, int growth) { return growth * d * (d - 1) / 2; }

// The side x side torus. With diamond rings the distance of two cells is
// |dx| + |dy|, each difference taken the shorter way round, and ring d (4d
// cells) is walked from its left corner down and to the right, up and to
// the right, up and to the left and down and to the left again, each corner
// first on its side. With square rings the distance is max(|dx|, |dy|), and
// ring d (8d cells) is walked from the middle of its left side down, along
// the bottom to the right, up the right side, along the top to the left and
// down the left side to where it began, each corner first on its side.
class TorusSpace final : public Space {
 public:
  TorusSpace(int side, int radius, Neighbourhood neighbourhood)
      : side_(side), radius_(radius), neighbourhood_(neighbourhood) {}

  int Side() const override { return side_; }
  int Radius() const override { return radius_; }
  Neighbourhood Shape() const { return neighbourhood_; }
  void AppendRing(std::int32_t agent, int d, std::vector<std::int32_t>& ring) const override;
  // The four cells beside it, left, below, right, above, whichever the rings:
  // the regions of the grid measures.
  void AppendAdjacent(std::int32_t agent, std::vector<std::int32_t>& adjacent) const override;
  const TorusSpace* AsTorus() const override { return this; }

 private:
  int side_;
  int radius_;
  Neighbourhood neighbourhood_;
};

// Calls visit(x, y) for every cell of the diamond's ring d around (X, Y) in
// scoring order, coordinates wrapped on a side x side torus.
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

// The same for the square's ring d.
template <class Visit>
void ForEachCellOfSquareRing(int X, int Y, int d, int side, Visit&& visit) {
  // Each leg: its first cell as multiples of d, its step, and its length in d.
  static constexpr int kFirst[5][2] = {{-1, 0}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  static constexpr int kStep[5][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  static constexpr int kLength[5] = {1, 2, 2, 2, 1};
  for (int leg = 0; leg < 5; ++leg) {
    for (int n = 0; n < kLength[leg] * d; ++n) {
      visit(Wrap(X + kFirst[leg][0] * d + kStep[leg][0] * n, side),
            Wrap(Y + kFirst[leg][1] * d + kStep[leg][1] * n, side));
    }
  }
}

// The same for rings 1..maxDistance of either shape: visit(x, y, d).
template <class Visit>
void ForEachRingCell(int X, int Y, int maxDistance, int side, Neighbourhood neighbourhood, Visit&& visit) {
  for (int d = 1; d <= maxDistance; ++d) {
    const auto cell = [&](int x, int y) { visit(x, y, d); };
    if (neighbourhood == Neighbourhood::Square) {
      ForEachCellOfSquareRing(X, Y, d, side, cell);
    } else {
      ForEachCellOfRing(X, Y, d, side, cell);
    }
  }
}

// The space a run of these settings plays in: the torus of their side and
// neighbourhood, or their network laid out on it. Throws as NetworkSpace
// does where SpaceProblem would refuse them.
std::unique_ptr<Space> MakeSpace(const Settings& settings);

// Why a run of these settings has no space, in one line: a network of
// another number of agents than side^2, or rings beyond the bound of
// neighbour entries; none when it has one. Front-ends ask before the run.
std::optional<std::string> SpaceProblem(const Settings& settings);

}  // namespace quillmere
