// SPDX-License-Identifier: MIT
#include "model/space.h"

#include "model/network_space.h"

namespace quillmere {

// Lists a torus agent's neighbours and makes the space that a run's settings describe. An agent's
// index becomes a grid cell, a ring walker visits the wrapped cells around it, and each goes back
// to an index, appended in the order visited. SpaceProblem gives a network's misfit as text, to be
// asked before MakeSpace builds anything.
void TorusSpace::AppendRing(std::int32_t agent, int d, std::vector<std::int32_t>& ring) const {
  const GridCell cell = CellOfAgent(agent, side_);
  const auto add = [&](int x, int y) { ring.push_back(AgentAtCell(x, y, side_)); };
  if (neighbourhood_ == Neighbourhood::Square) {
    ForEachCellOfSquareRing(cell.X, cell.Y, d, side_, add);
  } else {
    ForEachCellOfRing(cell.X, cell.Y, d, side_, add);
  }
}

void TorusSpace::AppendAdjacent(std::int32_t agent, std::vector<std::int32_t>& adjacent) const {
  const GridCell cell = CellOfAgent(agent, side_);
  ForEachCellOfRing(cell.X, cell.Y, 1, side_, [&](int x, int y) { adjacent.push_back(AgentAtCell(x, y, side_)); });
}

std::unique_ptr<Space> MakeSpace(const Settings& settings) {
  if (settings.network) return std::make_unique<NetworkSpace>(settings.network, settings.side, RadiusOf(settings));
  return std::make_unique<TorusSpace>(settings.side, RadiusOf(settings), settings.neighbourhood);
}

std::optional<std::string> SpaceProblem(const Settings& settings) {
  if (!settings.network) return std::nullopt;
  // Widened before multiplying, so that a large side cannot overflow int.
  const std::int64_t agents = static_cast<std::int64_t>(settings.side) * settings.side;
  if (settings.network->AgentCount() != agents) {
    return "the network has " + std::to_string(settings.network->AgentCount()) + " agents, not the " +
           std::to_string(agents) + " of a side of " + std::to_string(settings.side);
  }
  // Reaching the bound exactly is still accepted.
  if (settings.network->RingEntries(settings.radius, kMaxNeighbourEntries) > kMaxNeighbourEntries) {
    const std::string within =
        settings.radius > 0 ? "within radius " + std::to_string(settings.radius) : "at the largest radius";
    return NeighbourBoundLine("the network's rings " + within);
  }
  return std::nullopt;
}

}  // namespace quillmere
