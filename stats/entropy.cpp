#include "stats/entropy.h"

#include <array>
#include <cassert>

#include "numeric/extended_sum.h"
#include "stats/entropy_terms.h"

namespace quillmere {

double EntropyOfCounts(const std::int32_t* counts, int countLength) {
  double H = 0.0;
  for (int b = 0; b < countLength; ++b) {
    if (counts[b] <= 0) continue;
    assert(counts[b] <= kAgentCount);
    // H - p ln p: the term is not negative, so this is an addition.
    H = AddExtended(H, EntropyTerm(counts[b]));
  }
  return H;
}

void ComputeEntropy(const Model& model, double& Entropy) {
  // One counter for every value ten trait bytes can encode.
  std::array<std::int32_t, 1024> histogram{};
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) ++histogram[static_cast<std::size_t>(model.StrategyNo(X, Y) - 1)];
  }
  Entropy = EntropyOfCounts(histogram.data(), static_cast<int>(histogram.size()));
}

}  // namespace quillmere
