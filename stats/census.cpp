#include "stats/census.h"

namespace quillmere {

void CountStrategies(Model& model) {
  model.Freq.Fill(0);
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) ++model.Freq[model.StrategyNo(X, Y)];
  }
}

}  // namespace quillmere
