// SPDX-License-Identifier: MIT
#include "model/edge_list.h"

#include <algorithm>

namespace quillmere {
namespace {

// Reads an edge list line by line and stops at the first malformed line. Each accepted edge also
// leaves a key and its line number, and after the loop these are sorted to find repeats without
// comparing every pair. Since a repeat may stand before the malformed line, the two complaints are
// compared and the earlier one is returned.
constexpr std::size_t kShownCharacters = 30;
// An undirected edge takes two neighbour entries, one for each end.
constexpr std::int64_t kMaxEdges = kMaxNeighbourEntries / 2;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The line as a message quotes it: printable characters, at most a few dozen.
std::string Quoted(std::string_view line) {
  std::string shown;
  for (const char c : line.substr(0, kShownCharacters)) shown += c >= 0x20 && c <= 0x7e ? c : '?';
  return "'" + shown + (line.size() > kShownCharacters ? "...'" : "'");
}

// The words of a line apart by spaces or tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// An agent number 1..agents, or why not.
std::optional<std::string> ReadAgent(std::string_view word, std::int32_t agents, std::int32_t& agent) {
  std::int64_t value = 0;
  for (const char c : word) {
    if (!IsDigit(c)) return Quoted(word) + " is not a whole number";
    // Capped at one past the agent count, so a long row of digits cannot overflow yet is still
    // refused: with 100 agents, "99999" runs 9, 99, 101, 101, 101.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{agents} + 1);
  }
  if (value < 1 || value > agents) {
    return "agent " + std::string(word.substr(0, kShownCharacters)) + " is outside 1.." + std::to_string(agents);
  }
  agent = static_cast<std::int32_t>(value - 1);
  return std::nullopt;
}

struct Given {
  std::uint64_t key;  // smaller agent, then larger
  int line;
  // The line breaks ties, so that repeats of one edge stand in file order.
  friend bool operator<(const Given& x, const Given& y) { return x.key != y.key ? x.key < y.key : x.line < y.line; }
};

// The first line, in file order, that gives an edge given on an earlier one.
std::optional<EdgeListError> FirstRepeat(std::vector<Given>& given) {
  std::sort(given.begin(), given.end());
  std::optional<EdgeListError> first;
  for (std::size_t i = 1; i < given.size(); ++i) {
    if (given[i].key != given[i - 1].key || (first && first->line < given[i].line)) continue;
    const auto a = static_cast<std::int64_t>(given[i].key >> 32) + 1;
    const auto b = static_cast<std::int64_t>(given[i].key & 0xffffffffu) + 1;
    first = EdgeListError{given[i].line, "the edge " + std::to_string(a) + " " + std::to_string(b) +
                                             " is given before, on line " + std::to_string(given[i - 1].line)};
  }
  return first;
}

// What is wrong with one line, or none (edge appended where it holds one).
std::optional<std::string> ReadLine(std::string_view line, std::int32_t agents, std::vector<Edge>& edges) {
  const std::vector<std::string_view> words = Words(line);
  if (words.empty() || words.front().front() == '#') return std::nullopt;
  if (words.size() != 2) return "expected two agent numbers 'a b', found " + Quoted(line);
  Edge edge;
  for (const auto& [word, agent] : {std::pair{words[0], &edge.a}, std::pair{words[1], &edge.b}}) {
    if (auto complaint = ReadAgent(word, agents, *agent)) return complaint;
  }
  if (edge.a == edge.b) return "a self-loop: agent " + std::to_string(edge.a + 1) + " with itself";
  if (static_cast<std::int64_t>(edges.size()) >= kMaxEdges) {
    return "more than " + std::to_string(kMaxEdges) + " edges, the bound of 2^28 neighbour entries";
  }
  edges.push_back(edge);
  return std::nullopt;
}

}  // namespace

std::optional<EdgeListError> ParseEdgeList(std::string_view text, std::int32_t agents, std::vector<Edge>& edges) {
  edges.clear();
  std::vector<Given> given;
  std::optional<EdgeListError> refused;
  int lineNumber = 0;
  // A last line without a newline puts `at` past the size and ends the loop; a final newline adds
  // no empty line.
  for (std::size_t at = 0; at < text.size() && !refused;) {
    ++lineNumber;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    // ReadLine returns none for blank and comment lines as well, so only growth of `edges` shows
    // that an edge was read.
    const std::size_t before = edges.size();
    if (auto complaint = ReadLine(line, agents, edges)) {
      refused = EdgeListError{lineNumber, *complaint};
    } else if (edges.size() > before) {
      const Edge& edge = edges.back();
      // The smaller agent goes in the high half, so "3 7" and "7 3" both give the key 2 << 32 | 6.
      const auto low = static_cast<std::uint64_t>(std::min(edge.a, edge.b));
      const auto high = static_cast<std::uint64_t>(std::max(edge.a, edge.b));
      given.push_back(Given{low << 32 | high, lineNumber});
    }
  }
  // The refused line added no key, so the two line numbers are never equal.
  if (auto repeat = FirstRepeat(given); repeat && (!refused || repeat->line < refused->line)) return repeat;
  return refused;
}

}  // namespace quillmere
