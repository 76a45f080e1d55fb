/*
 * Recounts Freq from the world's cells, so no count from before carries over.
 */
#include "stats/census.h"

namespace quillmere {

void CountStrategies(Model& model) {
  model.Freq.Fill(0);
  const int side = model.World.Side();
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) ++model.Freq[model.StrategyNo(X, Y)];
  }
}

}  // namespace quillmere
