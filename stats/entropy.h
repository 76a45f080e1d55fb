#pragma once
// Shannon entropy (nats) of the strategy distribution. Terms are summed in
// increasing strategy number, each evaluated in extended precision and the
// total rounded to double after every term. For the window's 2,500 agents the
// terms come from a committed table, the same on every machine; for other
// world sizes they are formed with the platform's long double logarithm
// (x87 extended precision on x86-64, whose last bit may differ between
// processors; plain double precision where long double is no wider).

#include "model/model_state.h"

namespace quillmere {

void ComputeEntropy(const Model& model, double& Entropy);

// The same sum over a histogram of strategy counts (index 0 = strategy 1) of
// `agents` agents.
double EntropyOfCounts(const std::int32_t* counts, int countLength, std::int32_t agents = kAgentCount);

}  // namespace quillmere
