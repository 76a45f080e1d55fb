#pragma once
// Strategy census: how many agents hold each strategy.

#include "model/model_state.h"

namespace quillmere {

// Sets all sixteen entries of Freq to 0, then counts every agent.
void CountStrategies(Model& model);

}  // namespace quillmere
