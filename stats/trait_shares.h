#pragma once
// A trait's prevalence: the share of agents holding it. With many traits in
// use this is the usual summary, where the census's 2^DimSize columns are too many.

#include <vector>

#include "model/model_state.h"

namespace quillmere {

// [k - 1]: the share of agents whose trait k (1..DimSize) is held (non-zero).
std::vector<double> TraitShares(const Model& model);

}  // namespace quillmere
