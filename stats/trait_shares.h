// SPDX-License-Identifier: MIT
#pragma once
// A trait's prevalence: the share of agents holding it. With many traits in
// use this is the usual summary, where the census's 2^DimSize columns are too many.

#include <cstdint>
#include <vector>

#include "model/model_state.h"

namespace quillmere {

// [k - 1]: the share of agents whose trait k (1..DimSize) is held (non-zero).
std::vector<double> TraitShares(const Model& model);

// The same from a census: `freq`[s - 1] agents hold strategy s, whose trait k
// is bit DimSize - k of s - 1 (trait 1 the highest); entries past 2^DimSize
// are not read.
std::vector<double> TraitSharesOfCensus(const std::vector<std::int32_t>& freq, int dimSize);

}  // namespace quillmere
