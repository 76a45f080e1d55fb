// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/edge_list.h"
#include "model/network.h"
#include "model/network_space.h"
#include "scenarios/network_scenarios.h"

namespace quillmere {
namespace {

// Follows a network from edge-list text to the rings of agents around each agent. ParseEdgeList
// turns lines into index pairs or reports the first fault, and Network turns such pairs into
// sorted neighbour lists, a digest and hop distances. NetworkSpace then lists the agents at each
// distance up to a radius, which is compared with distances worked out separately by AllDistances.
// The last test covers settings that cannot be run: SpaceProblem describes the problem in words,
// and MakeSpace throws for the same settings.
struct ParseCase {
  const char* name;
  std::string text;
  std::vector<Edge> edges;  // when read
  int line = 0;             // of the refusal, 0 when read
  std::string message = {};
};

// Agents are numbered from 1 in the text, indices from 0 in the edges.
const ParseCase kParseCases[] = {
    {"empty", "", {}},
    {"one edge", "1 2\n", {{0, 1}}},
    {"no last newline, tabs, CRLF", "1\t2\r\n3   4", {{0, 1}, {2, 3}}},
    {"blank and comment lines", "\n# agents 1 to 9\n  \n  # indented\n9 1\n", {{8, 0}}},
    {"the highest agent", "9 8\n", {{8, 7}}},
    {"agent 0", "1 2\n0 3\n", {}, 2, "agent 0 is outside 1..9"},
    {"past the last agent", "1 10\n", {}, 1, "agent 10 is outside 1..9"},
    {"a huge number", "1 99999999999999999999999\n", {}, 1, "agent 99999999999999999999999 is outside 1..9"},
    {"one number", "1 2\n3\n", {}, 2, "expected two agent numbers 'a b', found '3'"},
    {"three numbers", "1 2 3\n", {}, 1, "expected two agent numbers 'a b', found '1 2 3'"},
    {"a trailing comment", "1 2 # friends\n", {}, 1, "expected two agent numbers 'a b', found '1 2 # friends'"},
    {"a sign", "+1 2\n", {}, 1, "'+1' is not a whole number"},
    {"a decimal", "1 2.0\n", {}, 1, "'2.0' is not a whole number"},
    {"a self-loop", "1 2\n4 4\n", {}, 2, "a self-loop: agent 4 with itself"},
    {"a repeat", "1 2\n2 3\n1 2\n", {}, 3, "the edge 1 2 is given before, on line 1"},
    {"a repeat the other way round", "5 6\n\n6 5\n", {}, 3, "the edge 5 6 is given before, on line 1"},
    {"the first fault in file order: a repeat", "1 2\n1 2\nx\n", {}, 2, "the edge 1 2 is given before, on line 1"},
    {"the first fault in file order: a bad line",
     "1 2\nx\n1 2\n",
     {},
     2,
     "expected two agent numbers 'a b', found 'x'"},
    {"the earliest of two repeats", "1 2\n3 4\n3 4\n1 2\n", {}, 3, "the edge 3 4 is given before, on line 2"},
    {"a control character", "1 2\x01\n", {}, 1, "'2?' is not a whole number"},
};

TEST(EdgeList, LinesAreReadOrRefusedWithTheFirstFaultyLine) {
  for (const ParseCase& c : kParseCases) {
    // A fresh vector for each row keeps the edges of one row out of the next comparison.
    std::vector<Edge> edges;
    // The agent count of 9 is the upper end of the range 1..9 quoted in the expected messages.
    const auto error = ParseEdgeList(c.text, 9, edges);
    if (c.line == 0) {
      // The streamed text is evaluated only when the expectation fails, which is when error holds
      // a value, so the dereference is valid there.
      EXPECT_FALSE(error.has_value()) << c.name << ": " << error->Line();
      EXPECT_EQ(edges, c.edges) << c.name;
    } else {
      // An ASSERT because the next lines dereference error; a failure here ends the whole test,
      // and later rows are not tried.
      ASSERT_TRUE(error.has_value()) << c.name;
      EXPECT_EQ(error->line, c.line) << c.name;
      EXPECT_EQ(error->message, c.message) << c.name;
    }
  }
}

TEST(EdgeList, LongLinesAreQuotedShort) {
  std::vector<Edge> edges;
  const auto error = ParseEdgeList("1 2 " + std::string(100, '3') + "\n", 9, edges);
  ASSERT_TRUE(error.has_value());
  // The quotation keeps the first 30 characters of the line, the four of "1 2 " and 26 of the
  // hundred threes, and then adds three dots. Line() puts the line number in front of the message.
  EXPECT_EQ(error->Line(), "line 1: expected two agent numbers 'a b', found '1 2 " + std::string(26, '3') + "...'");
}

// The digest is of the edge set: the same for any order and direction of the
// edges, another for another edge or another number of agents.
TEST(Network, TheDigestIsOfTheEdgeSet) {
  const Network given(6, {{0, 1}, {1, 2}, {4, 5}});
  const Network reordered(6, {{5, 4}, {0, 1}, {2, 1}});
  const Network other(6, {{0, 1}, {1, 2}, {3, 5}});
  // The same edges with one more agent that has none: the agent count must enter the digest as
  // well as the edges.
  const Network wider(7, {{0, 1}, {1, 2}, {4, 5}});
  EXPECT_EQ(given.Digest(), reordered.Digest());
  EXPECT_NE(given.Digest(), other.Digest());
  EXPECT_NE(given.Digest(), wider.Digest());
  EXPECT_NE(Network(6, {}).Digest(), Network(7, {}).Digest());
}

// The edges are given out of order and partly with the higher agent first, so the sorted lists
// cannot come from the input order. Agent 0, for instance, is named with 3, 1 and 4 and must list
// 1, 3, 4.
TEST(Network, NeighbourListsHoldEveryEdgeBothWaysInAscendingOrder) {
  const Network network(5, {{3, 0}, {0, 1}, {4, 0}, {2, 1}});
  const std::vector<std::vector<std::int32_t>> expected{{1, 3, 4}, {0, 2}, {1}, {0}, {0}};
  for (std::int32_t agent = 0; agent < 5; ++agent) {
    const auto neighbours = network.Neighbours(agent);
    EXPECT_EQ(std::vector<std::int32_t>(neighbours.begin(), neighbours.end()),
              expected[static_cast<std::size_t>(agent)]);
  }
  EXPECT_EQ(network.EdgeCount(), 4);
  std::vector<Edge> edges;
  // Each edge is visited once, lower agent first and in ascending order, so four edges give four
  // calls although the neighbour lists hold eight entries.
  network.ForEachEdge([&](std::int32_t a, std::int32_t b) { edges.push_back({a, b}); });
  EXPECT_EQ(edges, (std::vector<Edge>{{0, 1}, {0, 3}, {0, 4}, {1, 2}}));
}

// Network checks its edges itself, without relying on the parser: an index past the last agent, a
// negative index, a self-loop, and an edge repeated in the other direction.
TEST(Network, EdgesThatAreNoEdgesAreRefused) {
  EXPECT_THROW(Network(4, {{0, 4}}), std::invalid_argument);
  EXPECT_THROW(Network(4, {{-1, 2}}), std::invalid_argument);
  EXPECT_THROW(Network(4, {{2, 2}}), std::invalid_argument);
  EXPECT_THROW(Network(4, {{1, 2}, {2, 1}}), std::invalid_argument);
}

// A path 0 - 1 - 2 - 3 and a pair 4 - 5, agent 6 alone.
std::shared_ptr<const Network> TwoPieces() { return scenarios::NetworkOf(7, {{0, 1}, {1, 2}, {2, 3}, {4, 5}}); }

TEST(Network, RingEntriesAndTheLargestDistanceFollowTheComponents) {
  const auto network = TwoPieces();
  // Entries are ordered pairs within the radius. Radius 1 counts the four edges both ways, 8;
  // radius 2 adds 0-2 and 1-3 both ways, 12. Radius 0 means no limit and adds 0-3 both ways, 14,
  // which is every pair inside a component.
  EXPECT_EQ(network->RingEntries(1, kMaxNeighbourEntries), 8);
  EXPECT_EQ(network->RingEntries(2, kMaxNeighbourEntries), 12);
  EXPECT_EQ(network->RingEntries(0, kMaxNeighbourEntries), 4 * 3 + 2 * 1);
  // With a limit of 5 the count may stop early, so the result is known only to exceed the limit
  // and not to exceed the full 12.
  EXPECT_GT(network->RingEntries(2, 5), 5);  // stops soon past the limit
  EXPECT_LE(network->RingEntries(2, 5), 12);
  // Pairs in different components have no distance and are left out; the 3 comes from the ends of
  // the path.
  EXPECT_EQ(network->LargestDistance(), 3);
  EXPECT_EQ(Network(4, {}).LargestDistance(), 0);
}

// Rings by the hop distances of every pair (Floyd and Warshall), in ascending agent number.
std::vector<std::vector<int>> AllDistances(const Network& network) {
  const std::int32_t n = network.AgentCount();
  // More than any real hop distance, which is at most n - 1, yet small enough that adding two of
  // them in the loop below does not overflow.
  const int far = n + 1;
  std::vector<std::vector<int>> d(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n), far));
  for (std::int32_t a = 0; a < n; ++a) {
    d[static_cast<std::size_t>(a)][static_cast<std::size_t>(a)] = 0;
    for (const std::int32_t b : network.Neighbours(a)) d[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = 1;
  }
  // k has to be the outermost loop: after its pass, d holds the shortest routes whose intermediate
  // agents are all numbered k or lower. Unreachable pairs keep the value far.
  for (std::size_t k = 0; k < d.size(); ++k) {
    for (auto& row : d) {
      for (std::size_t j = 0; j < d.size(); ++j) row[j] = std::min(row[j], row[k] + d[k][j]);
    }
  }
  return d;
}

TEST(NetworkSpace, RingsHoldTheAgentsAtTheirHopDistanceInAscendingOrder) {
  // The third network leaves agents 6 to 35 without edges, so empty rings are covered too.
  for (const auto& edges : {scenarios::RandomEdges(36, 50, 3), scenarios::RewiredLatticeEdges(6, 0.3, 4),
                            std::vector<Edge>{{0, 1}, {1, 2}, {2, 3}, {4, 5}}}) {
    const auto network = scenarios::NetworkOf(36, edges);
    const auto distances = AllDistances(*network);
    for (const int radius : {1, 2, 5}) {
      // The side of 6 matches the network's 36 agents.
      const NetworkSpace space(network, 6, radius);
      std::int64_t entries = 0;
      for (std::int32_t agent = 0; agent < 36; ++agent) {
        for (int d = 1; d <= radius; ++d) {
          std::vector<std::int32_t> expected;
          for (std::int32_t other = 0; other < 36; ++other) {
            if (distances[static_cast<std::size_t>(agent)][static_cast<std::size_t>(other)] == d) {
              expected.push_back(other);
            }
          }
          std::vector<std::int32_t> ring;
          // AppendRing adds to the vector it is given, so each distance starts with an empty one.
          space.AppendRing(agent, d, ring);
          EXPECT_EQ(ring, expected) << "agent " << agent << " ring " << d;
          EXPECT_LE(static_cast<std::int64_t>(ring.size()), space.LargestRing(d));
          entries += static_cast<std::int64_t>(ring.size());
        }
        std::vector<std::int32_t> adjacent;
        space.AppendAdjacent(agent, adjacent);
        const auto neighbours = network->Neighbours(agent);
        EXPECT_EQ(adjacent, std::vector<std::int32_t>(neighbours.begin(), neighbours.end()));
      }
      // The rings' sizes added up must equal both the space's own total and the count RingEntries
      // gives from the network alone, on which a size check before building can rest.
      EXPECT_EQ(space.Entries(), entries);
      EXPECT_EQ(network->RingEntries(radius, kMaxNeighbourEntries), entries);
    }
  }
}

// A cycle through 129^2 agents: its rings at the largest radius would hold
// 16,641 x 16,640 entries, past 2^28. Refused in one line before the run,
// and by the space itself.
TEST(NetworkSpace, RingsPastTheBoundAreRefusedNamingIt) {
  constexpr int kSide = 129;
  std::vector<Edge> cycle;
  // The remainder joins the last agent, 16,640, back to agent 0 and closes the cycle.
  for (std::int32_t a = 0; a < kSide * kSide; ++a) cycle.push_back({a, (a + 1) % (kSide * kSide)});
  Settings s;
  s.side = kSide;
  s.network = scenarios::NetworkOf(kSide * kSide, cycle);
  EXPECT_EQ(SpaceProblem(s),
            "the network's rings at the largest radius would hold more neighbour entries than the "
            "bound of 2^28 (268435456)");
  EXPECT_THROW(MakeSpace(s), std::length_error);
  // On the cycle each step outward adds two agents, so radius 3 needs only 6 entries per agent,
  // 99,846 in all, and the same network is accepted.
  s.radius = 3;
  EXPECT_EQ(SpaceProblem(s), std::nullopt);
  // The radius is still 3, so the size bound is not what fails now: 128 * 128 = 16,384 places do
  // not match 16,641 agents. The exception type differs accordingly, invalid_argument instead of
  // length_error.
  s.side = 128;
  EXPECT_EQ(SpaceProblem(s), "the network has 16641 agents, not the 16384 of a side of 128");
  EXPECT_THROW(MakeSpace(s), std::invalid_argument);
}

}  // namespace
}  // namespace quillmere
