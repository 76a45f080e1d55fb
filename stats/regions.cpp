// SPDX-License-Identifier: MIT
#include "stats/regions.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>

namespace quillmere {

namespace {

constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

std::uint64_t Load8(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The top bit of every byte of x that is not zero.
std::uint64_t NonZeroBytes(std::uint64_t x) { return (((x & kLow7) + kLow7) | x) & kHigh; }

// How many of the n bytes at a and b differ, eight at a time.
std::int32_t DifferingBytes(const std::uint8_t* a, const std::uint8_t* b, std::int32_t n) {
  std::int32_t differ = 0;
  std::int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    differ +=
        static_cast<std::int32_t>(((NonZeroBytes(Load8(a + i) ^ Load8(b + i)) >> 7) * 0x0101010101010101ULL) >> 56);
  }
  for (; i < n; ++i) differ += a[i] != b[i];
  return differ;
}

std::int32_t DifferingBytes(const std::uint16_t* a, const std::uint16_t* b, std::int32_t n) {
  std::int32_t differ = 0;
  for (std::int32_t i = 0; i < n; ++i) differ += a[i] != b[i];
  return differ;
}

// Strategy codes (number - 1) of the population, row by row from the top;
// the window's DimSizes written out, the others read at run time.
template <int kDimSize, class Code>
void CodesOf(const TWorld& world, Code* codes, int dimSize = kDimSize) {
  for (std::int32_t agent = 0; agent < world.AgentCount(); ++agent) {
    const TStrategy& traits = world[agent].Strategy;
    unsigned code = 0;
    for (int i = 1; i <= (kDimSize > 0 ? kDimSize : dimSize); ++i) code = code << 1 | (traits[i] != 0 ? 1u : 0u);
    codes[static_cast<std::size_t>(agent)] = static_cast<Code>(code);
  }
}

}  // namespace

RegionStats RegionCounter::Measure(const Model& model) {
  const auto cells = static_cast<std::size_t>(model.World.AgentCount());
  if (model.DimSize > 8) {
    wideCodes_.resize(cells);
    CodesOf<0>(model.World, wideCodes_.data(), model.DimSize);
    return Measure(wideCodes_, model.World.Side());
  }
  codes_.resize(cells);
  switch (model.DimSize) {
    case 1: CodesOf<1>(model.World, codes_.data()); break;
    case 2: CodesOf<2>(model.World, codes_.data()); break;
    case 4: CodesOf<4>(model.World, codes_.data()); break;
    default: CodesOf<0>(model.World, codes_.data(), model.DimSize); break;
  }
  return Measure(codes_, model.World.Side());
}

RegionStats RegionCounter::Measure(const std::vector<std::uint8_t>& codes, int side) {
  return MeasureCodes(codes.data(), side);
}

RegionStats RegionCounter::Measure(const std::vector<std::uint16_t>& codes, int side) {
  return MeasureCodes(codes.data(), side);
}

template <class Code>
RegionStats RegionCounter::MeasureCodes(const Code* code, int side) {
  // A label per run at most; sized once, so labels cost no allocation.
  const auto cells = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  if (parent_.size() < cells) {
    parent_.resize(cells);
    size_.resize(cells);
    labelCode_.resize(cells);
  }
  labels_ = 0;
  std::int64_t unlike = 0;
  std::bitset<kStrategySlots> present;
  for (std::int32_t row = 0; row < side; ++row) {
    const Code* here = code + row * side;
    SplitRow(here, side, current_);
    // Unlike pairs: the run boundaries in the row, across its ends, and with the row above.
    unlike += static_cast<std::int64_t>(current_.size()) - 1 + (here[0] != here[side - 1]);
    unlike += DifferingBytes(here, code + (row == 0 ? side - 1 : row - 1) * side, side);
    if (row > 0) JoinTouching(previous_, current_);
    for (Run& run : current_) {
      if (run.label < 0) run.label = NewLabel(run.code);
      size_[static_cast<std::size_t>(run.label)] += run.end - run.begin;
      present.set(run.code);
    }
    if (row == 0) firstRow_ = current_;
    if (current_.size() > 1 && current_.front().code == current_.back().code) {
      Join(current_.front().label, current_.back().label);
    }
    std::swap(previous_, current_);
  }
  JoinTouching(previous_, firstRow_);  // the bottom row touches the top one

  RegionStats stats;
  const std::int32_t labels = labels_;
  for (std::int32_t l = 0; l < labels; ++l) {
    const std::int32_t root = Root(l);
    if (root != l) size_[static_cast<std::size_t>(root)] += size_[static_cast<std::size_t>(l)];
  }
  for (std::int32_t l = 0; l < labels; ++l) {
    if (parent_[static_cast<std::size_t>(l)] != l) continue;
    ++stats.regions;
    stats.largestRegion = std::max(stats.largestRegion, size_[static_cast<std::size_t>(l)]);
  }
  stats.boundary = static_cast<double>(unlike) / (2.0 * static_cast<double>(cells));
  stats.strategiesPresent = static_cast<std::int32_t>(present.count());
  return stats;
}

// Runs end where a byte differs from the one before it; eight such
// comparisons at a time, visiting only the columns where a run ends.
void RegionCounter::SplitRow(const std::uint8_t* row, std::int32_t side, std::vector<Run>& runs) {
  runs.resize(static_cast<std::size_t>(side));  // room for the most runs a row can have
  std::size_t count = 0;
  std::int32_t begin = 0;
  const auto close = [&](std::int32_t column) {
    runs[count++] = Run{begin, column, row[begin], -1};
    begin = column;
  };
  std::int32_t column = 1;
  for (; column + 8 <= side; column += 8) {
    for (std::uint64_t ends = NonZeroBytes(Load8(row + column) ^ Load8(row + column - 1)); ends != 0;
         ends &= ends - 1) {
      close(column + std::countr_zero(ends) / 8);
    }
  }
  for (; column < side; ++column) {
    if (row[column] != row[column - 1]) close(column);
  }
  close(side);
  runs.resize(count);
}

void RegionCounter::SplitRow(const std::uint16_t* row, std::int32_t side, std::vector<Run>& runs) {
  runs.clear();
  std::int32_t begin = 0;
  for (std::int32_t column = 1; column <= side; ++column) {
    if (column < side && row[column] == row[column - 1]) continue;
    runs.push_back(Run{begin, column, row[begin], -1});
    begin = column;
  }
}

void RegionCounter::JoinTouching(const std::vector<Run>& upper, std::vector<Run>& lower) {
  std::size_t u = 0;
  std::size_t l = 0;
  while (u < upper.size() && l < lower.size()) {
    const Run& a = upper[u];
    Run& b = lower[l];
    if (a.code == b.code) {
      // A run without a label yet takes that of the first run it touches.
      if (b.label < 0) {
        b.label = a.label;
      } else if (b.label != a.label) {
        Join(a.label, b.label);
      }
    }
    // Step past whichever run ends first; both when they end together.
    if (a.end <= b.end) ++u;
    if (b.end <= a.end) ++l;
  }
}

std::int32_t RegionCounter::NewLabel(std::uint16_t code) {
  const std::int32_t label = labels_++;
  parent_[static_cast<std::size_t>(label)] = label;
  size_[static_cast<std::size_t>(label)] = 0;
  labelCode_[static_cast<std::size_t>(label)] = code;
  return label;
}

void RegionCounter::RegionsMeasured(std::vector<Region>& regions) const {
  regions.clear();
  // Measure left every region's agents on its root, the one label that is its own parent.
  for (std::int32_t l = 0; l < labels_; ++l) {
    const auto at = static_cast<std::size_t>(l);
    if (parent_[at] == l) regions.push_back(Region{labelCode_[at], size_[at]});
  }
}

std::int32_t RegionCounter::Root(std::int32_t label) {
  // Path halving: every other label on the way points to its grandparent.
  while (parent_[static_cast<std::size_t>(label)] != label) {
    std::int32_t& up = parent_[static_cast<std::size_t>(label)];
    up = parent_[static_cast<std::size_t>(up)];
    label = up;
  }
  return label;
}

void RegionCounter::Join(std::int32_t a, std::int32_t b) {
  a = Root(a);
  b = Root(b);
  // The older label stays the root, so a region's root is its first label.
  if (a < b) {
    parent_[static_cast<std::size_t>(b)] = a;
  } else if (b < a) {
    parent_[static_cast<std::size_t>(a)] = b;
  }
}

}  // namespace quillmere
