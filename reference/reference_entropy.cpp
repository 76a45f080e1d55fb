// SPDX-License-Identifier: MIT
#include "reference/reference_entropy.h"

#include <array>
#include <cfloat>
#include <cmath>

#include "numeric/extended_log.h"
#include "numeric/extended_sum.h"
#include "stats/entropy_terms.h"

namespace quillmere::reference {

// Needs a positive count: at 0 the logarithm is minus infinity and the product NaN, so
// EntropyOfCounts skips such counts.
long double EntropyTerm(std::int32_t count, std::int32_t agents) {
  const double p = static_cast<double>(count) / agents;
  const long double lp = std::log(static_cast<long double>(p));
  return static_cast<long double>(p) * lp;
}

double EntropyOfCounts(const std::int32_t* counts, int countLength, std::int32_t agents) {
  double H = 0.0;
  for (int b = 0; b < countLength; ++b) {
    if (counts[b] <= 0) continue;
    if (agents == kAgentCount) {
#if LDBL_MANT_DIG == 64
      H = static_cast<double>(static_cast<long double>(H) - EntropyTerm(counts[b], agents));
#else
      // Without the machine's extended logarithm: the terms it pinned.
      H = AddExtended(H, quillmere::EntropyTerm(counts[b]));
#endif
      continue;
    }
    const double p = static_cast<double>(counts[b]) / agents;
    // With the logarithm negated the term is not negative and is added: two counts of 5000 among
    // 10000 agents each give 0.5 * 0.6931, so H ends near 0.6931.
    H = AddExtended(H, ExtendedProduct(ToExtended(p), NegatedLogarithm(p)));
  }
  return H;
}

void ComputeEntropy(const Model& model, double& Entropy) {
  // Bins that no agent falls in stay zero and add nothing, so one size serves each DimSize up to
  // 10.
  std::array<std::int32_t, 1024> histogram{};
  const int side = model.World.Side();
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) ++histogram[static_cast<std::size_t>(model.StrategyNo(X, Y) - 1)];
  }
  Entropy = EntropyOfCounts(histogram.data(), static_cast<int>(histogram.size()), model.World.AgentCount());
}

void CountStrategies(Model& model) {
  // Cleared first, so a repeated call counts afresh. Freq is indexed by the strategy number
  // itself, the histogram above by that number minus one.
  for (int s = 1; s <= kStrategySlots; ++s) model.Freq[s] = 0;
  const int side = model.World.Side();
  for (int X = 1; X <= side; ++X) {
    for (int Y = 1; Y <= side; ++Y) ++model.Freq[model.StrategyNo(X, Y)];
  }
}

}  // namespace quillmere::reference
