// SPDX-License-Identifier: MIT
// Any bytes as a network's edge list: the first byte gives the number of
// agents (1 to 256), the rest is the text. What is read holds only edges
// between agents in range, none twice, no self-loop; written again it reads
// back to the same edges, and the network they make has the same digest
// whichever way round each edge is written. What is refused names a line of
// the text, in one line, and every line before it reads.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/edge_list.h"
#include "model/network.h"

namespace {

using namespace quillmere;

std::string Written(const std::vector<Edge>& edges, bool turned) {
  std::string text = "# written again\n";
  for (const Edge& edge : edges) {
    const Edge e = turned ? Edge{edge.b, edge.a} : edge;
    text += std::to_string(e.a + 1) + "\t" + std::to_string(e.b + 1) + "\r\n";
  }
  return text;
}

void CheckRead(const std::vector<Edge>& edges, std::int32_t agents) {
  std::set<std::pair<std::int32_t, std::int32_t>> seen;
  for (const Edge& edge : edges) {
    if (edge.a < 0 || edge.a >= agents || edge.b < 0 || edge.b >= agents || edge.a == edge.b) __builtin_trap();
    if (!seen.insert({std::min(edge.a, edge.b), std::max(edge.a, edge.b)}).second) __builtin_trap();
  }
  const Network network(agents, edges);
  for (const bool turned : {false, true}) {
    std::vector<Edge> again;
    if (ParseEdgeList(Written(edges, turned), agents, again).has_value()) __builtin_trap();
    if (!turned && again != edges) __builtin_trap();
    if (Network(agents, again).Digest() != network.Digest()) __builtin_trap();
  }
}

void CheckRefused(const EdgeListError& error, std::string_view text, std::int32_t agents) {
  if (error.message.empty() || error.message.find('\n') != std::string::npos || error.line < 1) __builtin_trap();
  std::size_t at = 0;
  for (int line = 1; line < error.line; ++line) {
    at = text.find('\n', at);
    if (at == std::string_view::npos) __builtin_trap();  // the refused line lies past the text
    ++at;
  }
  if (at > text.size()) __builtin_trap();
  std::vector<Edge> before;
  if (ParseEdgeList(text.substr(0, at), agents, before).has_value()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::int32_t agents = static_cast<std::int32_t>(data[0]) + 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<Edge> edges;
  if (const auto error = ParseEdgeList(text, agents, edges)) {
    CheckRefused(*error, text, agents);
  } else {
    CheckRead(edges, agents);
  }
  return 0;
}
