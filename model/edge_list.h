// SPDX-License-Identifier: MIT
#pragma once
// A network as text: one undirected edge a line, "a b", two agent numbers
// from 1 to the agent count (n = (Y - 1) * side + X, rows from the top, each
// from the left) apart by spaces or tabs. Blank lines and lines whose first
// character past any spaces is '#' hold nothing; CRLF line ends and a last
// line without its newline are accepted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/network.h"

namespace quillmere {

// Where an edge list breaks the form, and how: the 1-based line.
struct EdgeListError {
  int line = 0;
  std::string message;
  std::string Line() const { return "line " + std::to_string(line) + ": " + message; }
};

// Reads the edges of a network of `agents` agents into `edges` (agent
// indices from 0, as written, in the order of the lines). Refused, at the
// first line (in file order) that does it: a line that is not two whole
// numbers, a number outside 1..agents, a self-loop, an edge given before
// (either way round), and a line past the bound of kMaxNeighbourEntries / 2
// edges. Any text is read in time and memory linear in its length; `edges`
// is partly filled on a refusal.
std::optional<EdgeListError> ParseEdgeList(std::string_view text, std::int32_t agents, std::vector<Edge>& edges);

}  // namespace quillmere
