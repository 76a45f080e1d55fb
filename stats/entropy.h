// SPDX-License-Identifier: MIT
#pragma once
// Shannon entropy (nats) of the strategy distribution. Terms are summed in
// increasing strategy number, each evaluated in extended precision and the
// total rounded to double after every term. The terms are formed from the
// correctly rounded logarithm of numeric/, computed in integers, so they are
// the same everywhere; for the window's 2,500 agents they are those of
// stats/entropy_terms.h, each formed once.

#include "model/model_state.h"
#include "numeric/extended.h"

namespace quillmere {

// -p ln p for p = count / agents (the double nearest): -ln p correctly
// rounded to extended precision, then the product rounded.
Extended PortableEntropyTerm(std::int32_t count, std::int32_t agents);

void ComputeEntropy(const Model& model, double& Entropy);

// The same sum over a histogram of strategy counts (index 0 = strategy 1) of
// `agents` agents.
double EntropyOfCounts(const std::int32_t* counts, int countLength, std::int32_t agents);

}  // namespace quillmere
