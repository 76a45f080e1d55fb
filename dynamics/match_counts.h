#pragma once
// How many agents of one ring have each match count m against a code, from
// the ring's counts by strategy code (m = DimSize - the number of differing
// traits). Written out per DimSize: this runs 23 times per score. Cells
// without a match add nothing to a score, so their count is left at 0.

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace quillmere {

inline constexpr int kBitCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

template <int kDimSize>
using MatchCounts = std::uint64_t[kDimSize + 1];

namespace match_counts_detail {

// For DimSize 4, the sixteen byte counts of a ring are read as two words; a
// mask per code and match count keeps the bytes of the codes with that match
// count, and one multiplication adds them (a ring holds at most 96 agents, so
// no byte sum overflows).
struct WordMasks {
  std::uint64_t low;
  std::uint64_t high;
};

constexpr std::array<std::array<WordMasks, 5>, 16> MakeMasks() {
  std::array<std::array<WordMasks, 5>, 16> masks{};
  for (unsigned code = 0; code < 16; ++code) {
    for (unsigned v = 0; v < 16; ++v) {
      WordMasks& mask = masks[code][static_cast<std::size_t>(4 - kBitCount[code ^ v])];
      const std::uint64_t byte = std::uint64_t{0xff} << (8 * (v % 8));
      (v < 8 ? mask.low : mask.high) |= byte;
    }
  }
  return masks;
}

inline constexpr auto kMasks = MakeMasks();

inline std::uint64_t ByteSum(std::uint64_t bytes) { return (bytes * 0x0101010101010101u) >> 56; }

}  // namespace match_counts_detail

template <int kDimSize>
void CountMatches(const std::uint8_t* ring, unsigned code, MatchCounts<kDimSize>& byMatches);

template <>
inline void CountMatches<1>(const std::uint8_t* ring, unsigned code, MatchCounts<1>& byMatches) {
  byMatches[0] = 0;  // cells without a match add nothing
  byMatches[1] = ring[code];
}

template <>
inline void CountMatches<2>(const std::uint8_t* ring, unsigned code, MatchCounts<2>& byMatches) {
  byMatches[0] = 0;
  byMatches[1] = ring[code ^ 1u] + ring[code ^ 2u];
  byMatches[2] = ring[code];
}

template <>
inline void CountMatches<4>(const std::uint8_t* ring, unsigned code, MatchCounts<4>& byMatches) {
  using namespace match_counts_detail;
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::memcpy(&low, ring, sizeof low);
  std::memcpy(&high, ring + sizeof low, sizeof high);
  const auto& masks = kMasks[code];
  byMatches[0] = 0;
  byMatches[1] = ByteSum((low & masks[1].low) + (high & masks[1].high));
  byMatches[2] = ByteSum((low & masks[2].low) + (high & masks[2].high));
  byMatches[3] = ByteSum((low & masks[3].low) + (high & masks[3].high));
  byMatches[4] = ring[code];
}

// Sum over m = 1..DimSize of byMatches[m] * perMatch[m], written out in full.
template <int kDimSize>
std::uint64_t WeightedSum(const MatchCounts<kDimSize>& byMatches, const std::uint64_t* perMatch) {
  return [&]<std::size_t... k>(std::index_sequence<k...>) { return ((byMatches[k + 1] * perMatch[k + 1]) + ...); }
  (std::make_index_sequence<kDimSize>{});
}

}  // namespace quillmere
