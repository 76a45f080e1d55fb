// SPDX-License-Identifier: MIT
#pragma once
// Strategy census: how many agents hold each strategy.

#include "model/model_state.h"

namespace quillmere {

// Sets every entry of Freq to 0 (room for all 1,024 strategies of ten traits), then counts every agent.
void CountStrategies(Model& model);

}  // namespace quillmere
