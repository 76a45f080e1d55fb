#include "stats/trait_shares.h"

#include <cstdint>

namespace quillmere {

std::vector<double> TraitShares(const Model& model) {
  const int side = model.World.Side();
  std::vector<std::int64_t> holders(model.DimSize, 0);
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) {
      const TStrategy& traits = model.World(X, Y).Strategy;
      for (int k = 1; k <= model.DimSize; ++k) holders[static_cast<std::size_t>(k - 1)] += traits[k] != 0 ? 1 : 0;
    }
  }
  std::vector<double> shares;
  shares.reserve(holders.size());
  for (const std::int64_t n : holders) {
    shares.push_back(static_cast<double>(n) / static_cast<double>(model.World.AgentCount()));
  }
  return shares;
}

}  // namespace quillmere
