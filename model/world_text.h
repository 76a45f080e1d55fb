#pragma once
// The population as text: 50 lines, one per row from the top, each 50
// lowercase hex digits from the left, the strategy number minus one.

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
// must name one of its 2^dimSize strategies. Traits above dimSize are 0, every
// Score 0.0. A last line without its newline and CRLF line ends are accepted;
// anything else off the form is an error (`world` is then partly filled).
// Reading stops at the first error, so any input is read in bounded time.
std::optional<WorldTextError> ReadWorldText(std::istream& in, int dimSize, TWorld& world);

}  // namespace quillmere
