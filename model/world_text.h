// SPDX-License-Identifier: MIT
#pragma once
// The population as text: one line per row from the top, each as many
// lowercase hex digits as the side (50 lines of 50 in the window), from the
// left, the strategy number minus one.

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "model/model_state.h"

namespace quillmere {

void WriteWorldText(const Model& model, std::ostream& out);

// Where a population text breaks the form, and how: 1-based line and column.
struct WorldTextError {
  int line = 0;
  int column = 0;
  std::string message;
};

// Reads the text form into `world` for a DimSize of 1, 2 or 4: every digit
// must name one of its 2^dimSize strategies. The side is `side`, or when that
// is 0 the length of the first line (kMinSide to kMaxSide); `world` takes that
// side. Traits above dimSize are 0, every Score 0.0. A last line without its
// newline and CRLF line ends are accepted; anything else off the form is an
// error (`world` is then partly filled). Reading stops at the first error, so
// any input is read in bounded time.
std::optional<WorldTextError> ReadWorldText(std::istream& in, int dimSize, TWorld& world, int side = 0);

}  // namespace quillmere
