// SPDX-License-Identifier: MIT
#include "stats/correlation.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quillmere {

namespace {

struct Differing {
  std::int64_t strategies = 0;
  std::int64_t traits = 0;
};

// Adds the pairs of words a[i], b[i] (i < count) that differ in strategy and
// in each trait; trait k's words lie `plane` further on. kDimSize 0: dimSize.
// With one or two traits fewer popcounts do: a pair differing in strategy
// differs in one trait, or in two where both XORs are set.
template <int kDimSize>
[[gnu::always_inline]] inline void CountWords(const std::uint64_t* a, const std::uint64_t* b, std::size_t count,
                                              std::size_t plane, int dimSize, Differing& differing) {
  const auto at = [plane](int k, std::size_t i) { return static_cast<std::size_t>(k) * plane + i; };
  for (std::size_t i = 0; i < count; ++i) {
    if constexpr (kDimSize == 1) {
      const int differ = std::popcount(a[i] ^ b[i]);
      differing.strategies += differ;
      differing.traits += differ;
    } else if constexpr (kDimSize == 2) {
      const std::uint64_t first = a[i] ^ b[i];
      const std::uint64_t second = a[at(1, i)] ^ b[at(1, i)];
      const int differ = std::popcount(first | second);
      differing.strategies += differ;
      differing.traits += differ + std::popcount(first & second);
    } else {
      const int traits = kDimSize > 0 ? kDimSize : dimSize;
      std::uint64_t differ = 0;
      for (int k = 0; k < traits; ++k) {
        const std::uint64_t d = a[at(k, i)] ^ b[at(k, i)];
        differ |= d;
        differing.traits += std::popcount(d);
      }
      differing.strategies += std::popcount(differ);
    }
  }
}

// The same with the window's DimSizes written out. Inlined, like
// CountWords, so that they take the instructions of their caller.
[[gnu::always_inline]] inline void CountRange(const std::uint64_t* a, const std::uint64_t* b, std::size_t count,
                                              std::size_t plane, int dimSize, Differing& differing) {
  switch (dimSize) {
    case 1: CountWords<1>(a, b, count, plane, dimSize, differing); break;
    case 2: CountWords<2>(a, b, count, plane, dimSize, differing); break;
    case 4: CountWords<4>(a, b, count, plane, dimSize, differing); break;
    default: CountWords<0>(a, b, count, plane, dimSize, differing); break;
  }
}

// Adds the pairs (x, y), (x + dx, y + dy) over every row y: `rotated` holds
// the planes already rotated by dx. Rows are consecutive within a plane, so
// the rows that do not wrap and those that do are two straight runs of words.
[[gnu::always_inline]] inline Differing CountOffsetWith(const std::uint64_t* planes, const std::uint64_t* rotated,
                                                        int side, int words, int dimSize, int dy) {
  const auto rowWords = static_cast<std::size_t>(words);
  const std::size_t plane = static_cast<std::size_t>(side) * rowWords;
  const std::size_t shift = static_cast<std::size_t>((dy + side) % side) * rowWords;  // row y pairs row y + dy
  Differing differing;
  CountRange(planes, rotated + shift, plane - shift, plane, dimSize, differing);
  CountRange(planes + (plane - shift), rotated, shift, plane, dimSize, differing);
  return differing;
}

// Where the processor has a popcount instruction, the counting loop is also
// built to use it and chosen on first use; the portable build's popcount is
// a library call, several times slower here. (Chosen by a plain test, not at
// load time: a loader's choice runs before a sanitizer's runtime is up.)
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__POPCNT__)
#define QUILLMERE_POPCOUNT_CHOICE 1
[[gnu::target("popcnt")]] Differing CountOffsetPopcount(const std::uint64_t* planes, const std::uint64_t* rotated,
                                                        int side, int words, int dimSize, int dy) {
  return CountOffsetWith(planes, rotated, side, words, dimSize, dy);
}
#endif

Differing CountOffset(const std::uint64_t* planes, const std::uint64_t* rotated, int side, int words, int dimSize,
                      int dy) {
#ifdef QUILLMERE_POPCOUNT_CHOICE
  static const bool popcount = __builtin_cpu_supports("popcnt");
  if (popcount) return CountOffsetPopcount(planes, rotated, side, words, dimSize, dy);
#endif
  return CountOffsetWith(planes, rotated, side, words, dimSize, dy);
}

int WordsPerRow(int side) { return (side + 63) / 64; }

}  // namespace

std::optional<std::int32_t> CorrelationLength(const std::vector<double>& sameStrategy, double censusShare) {
  if (sameStrategy.empty() || sameStrategy.front() <= censusShare) return 0;
  const double threshold = (sameStrategy.front() - censusShare) / std::exp(1.0);
  for (std::size_t r = 1; r < sameStrategy.size(); ++r) {
    if (sameStrategy[r] - censusShare < threshold) return static_cast<std::int32_t>(r + 1);
  }
  return std::nullopt;
}

void CorrelationCounter::Resize(int side, int dimSize) {
  side_ = side;
  dimSize_ = dimSize;
  words_ = WordsPerRow(side);
  // Each row twice over, end to end, so that any rotation is a window of it.
  const std::size_t doubled = static_cast<std::size_t>(2 * words_ + 1);
  const std::size_t rows = static_cast<std::size_t>(dimSize) * static_cast<std::size_t>(side);
  doubled_.assign(rows * doubled, 0);
  planes_.resize(rows * static_cast<std::size_t>(words_));
  rotated_.resize(planes_.size());
  census_.assign(std::size_t{1} << dimSize, 0);
}

SpatialCorrelation CorrelationCounter::Measure(const Model& model, int maxDistance) {
  const int side = model.World.Side();
  Resize(side, model.DimSize);
  for (std::int32_t agent = 0; agent < model.World.AgentCount(); ++agent) {
    const TStrategy& traits = model.World[agent].Strategy;
    const GridCell cell = CellOfAgent(agent, side);
    std::size_t code = 0;
    for (int k = 1; k <= dimSize_; ++k) {
      const bool held = traits[k] != 0;
      code = code << 1 | (held ? 1u : 0u);
      if (held) SetBit(k - 1, cell.Y - 1, cell.X - 1);
    }
    ++census_[code];
  }
  return Count(maxDistance);
}

SpatialCorrelation CorrelationCounter::Measure(const std::vector<std::uint16_t>& codes, int side, int dimSize,
                                               int maxDistance) {
  Resize(side, dimSize);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const unsigned code =
          codes[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)];
      for (int k = 0; k < dimSize; ++k) {
        if ((code >> (dimSize - 1 - k) & 1u) != 0) SetBit(k, y, x);
      }
      ++census_[code];
    }
  }
  return Count(maxDistance);
}

void CorrelationCounter::SetBit(int trait, int row, int column) {
  const std::size_t doubled = static_cast<std::size_t>(2 * words_ + 1);
  std::uint64_t* bits =
      doubled_.data() +
      (static_cast<std::size_t>(trait) * static_cast<std::size_t>(side_) + static_cast<std::size_t>(row)) * doubled;
  for (const int at : {column, column + side_}) bits[at / 64] |= std::uint64_t{1} << (at % 64);
}

void CorrelationCounter::Rotate(int dx, std::vector<std::uint64_t>& into) const {
  const std::size_t doubled = static_cast<std::size_t>(2 * words_ + 1);
  const int first = dx / 64;
  const int shift = dx % 64;
  const int tail = side_ % 64;
  const std::uint64_t lastMask = tail == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << tail) - 1;
  const std::size_t rows = static_cast<std::size_t>(dimSize_) * static_cast<std::size_t>(side_);
  for (std::size_t row = 0; row < rows; ++row) {
    const std::uint64_t* from = doubled_.data() + row * doubled + first;
    std::uint64_t* to = into.data() + row * static_cast<std::size_t>(words_);
    for (int w = 0; w < words_; ++w) {
      std::uint64_t word = from[w] >> shift;
      if (shift != 0) word |= from[w + 1] << (64 - shift);
      to[w] = word;
    }
    to[words_ - 1] &= lastMask;
  }
}

SpatialCorrelation CorrelationCounter::Count(int maxDistance) {
  SpatialCorrelation result;
  const std::int64_t agents = static_cast<std::int64_t>(side_) * side_;
  std::int64_t squares = 0;
  for (const std::int64_t n : census_) squares += n * n;
  result.censusShare = static_cast<double>(squares) / (static_cast<double>(agents) * static_cast<double>(agents));

  const int largest = LargestRadius(side_);
  const int R = maxDistance <= 0 || maxDistance > largest ? largest : maxDistance;
  if (R < 1) return result;
  std::vector<Differing> differing(static_cast<std::size_t>(R) + 1);
  Rotate(0, planes_);
  // Half the offsets: dx = 0 with dy > 0, and dx > 0 with any dy.
  for (int dx = 0; dx <= R; ++dx) {
    Rotate(dx, rotated_);
    const int reach = R - dx;
    for (int dy = dx == 0 ? 1 : -reach; dy <= reach; ++dy) {
      const Differing d = CountOffset(planes_.data(), rotated_.data(), side_, words_, dimSize_, dy);
      Differing& ring = differing[static_cast<std::size_t>(dx + std::abs(dy))];
      ring.strategies += d.strategies;
      ring.traits += d.traits;
    }
  }
  for (int r = 1; r <= R; ++r) {
    // Ring r holds 2r of the visited offsets, each pairing every agent once.
    // Shares are one division of exact counts, so that 5 of 12 reads 5/12.
    const std::int64_t pairs = std::int64_t{2} * r * agents;
    const std::int64_t traitPairs = pairs * std::max(dimSize_, 1);
    const Differing& ring = differing[static_cast<std::size_t>(r)];
    result.sameStrategy.push_back(static_cast<double>(pairs - ring.strategies) / static_cast<double>(pairs));
    result.traitOverlap.push_back(
        dimSize_ == 0 ? 1.0 : static_cast<double>(traitPairs - ring.traits) / static_cast<double>(traitPairs));
  }
  result.length = CorrelationLength(result.sameStrategy, result.censusShare);
  return result;
}

}  // namespace quillmere
