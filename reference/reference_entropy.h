// SPDX-License-Identifier: MIT
#pragma once
// The census and the entropy written out plainly. The terms of the 2,500-agent
// world are formed in long double, as the engine's terms must reproduce them;
// those of other worlds from the correctly rounded integer logarithm, the same
// on every machine.

#include <cstdint>

#include "model/model_state.h"

namespace quillmere::reference {

// The term p * ln p of one strategy held by `count` agents of `agents`, formed
// in long double (p itself the double nearest count / agents).
long double EntropyTerm(std::int32_t count, std::int32_t agents);

// The entropy of a histogram (index 0 = strategy 1): H - p ln p per positive
// count in increasing index, in extended precision, rounded to double after
// every term.
double EntropyOfCounts(const std::int32_t* counts, int countLength, std::int32_t agents);

void ComputeEntropy(const Model& model, double& Entropy);

void CountStrategies(Model& model);

}  // namespace quillmere::reference
