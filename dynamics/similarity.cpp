// SPDX-License-Identifier: MIT
#include "dynamics/similarity.h"

#include <vector>

#include "dynamics/walked_score.h"

namespace quillmere {
namespace {

// Trait indices start at 1. The count runs from 0 to dimSize, the range of the self terms' table.
int MatchCount(const TStrategy& a, const TStrategy& b, int dimSize) {
  int m = 0;
  for (int i = 1; i <= dimSize; ++i) m += a[i] == b[i] ? 1 : 0;
  return m;
}

}  // namespace

double Similarity(const Model& model, const Space& space, std::int32_t agent, const TStrategy& reference,
                  const ScoreTerms& terms) {
  // Strategy numbers start at 1 and codes at 0, hence the - 1 here and for each neighbour below.
  const auto code = static_cast<unsigned>(model.StrategyOf(agent) - 1);
  const int unchanged = MatchCount(model.World[agent].Strategy, reference, terms.dimSize);
  std::vector<std::int32_t> ring;
  return WalkedScore(
      space, agent, code, unchanged, terms, [&](std::int32_t other) { return model.StrategyOf(other) - 1; }, ring);
}

double Similarity(const Model& model, const Space& space, std::int32_t agent, const TStrategy& reference,
                  const DistancePar& distance) {
  // Forms the whole table of terms on every call; to score many agents at one distance, form it
  // once and use the overload above.
  return Similarity(model, space, agent, reference, MakeScoreTerms(distance, model.DimSize, space.Radius()));
}

}  // namespace quillmere
