#pragma once
// Shannon entropy (nats) of the strategy distribution. Terms are summed in
// increasing strategy number, each evaluated in extended precision and the
// total rounded to double after every term.

#include "model/model_state.h"

namespace quillmere {

void ComputeEntropy(const Model& model, double& Entropy);

// The same sum over a histogram of strategy counts (index 0 = strategy 1).
double EntropyOfCounts(const std::int32_t* counts, int countLength);

}  // namespace quillmere
