#pragma once
// The population as text: 50 lines, one per row from the top, each 50
// lowercase hex digits from the left, the strategy number minus one.

#include <ostream>

#include "model/model_state.h"

namespace quillmere {

void WriteWorldText(const Model& model, std::ostream& out);

}  // namespace quillmere
