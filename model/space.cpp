// SPDX-License-Identifier: MIT
#include "model/space.h"

namespace quillmere {

void TorusSpace::AppendRing(std::int32_t agent, int d, std::vector<std::int32_t>& ring) const {
  const GridCell cell = CellOfAgent(agent, side_);
  ForEachCellOfRing(cell.X, cell.Y, d, side_, [&](int x, int y) { ring.push_back(AgentAtCell(x, y, side_)); });
}

void TorusSpace::AppendAdjacent(std::int32_t agent, std::vector<std::int32_t>& adjacent) const {
  AppendRing(agent, 1, adjacent);
}

std::unique_ptr<Space> MakeSpace(const Settings& settings) {
  return std::make_unique<TorusSpace>(settings.side, RadiusOf(settings));
}

}  // namespace quillmere
