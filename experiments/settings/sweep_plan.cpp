// SPDX-License-Identifier: MIT
#include "experiments/settings/sweep_plan.h"

#include <algorithm>
#include <charconv>

namespace quillmere::experiments {
namespace {

// The whole text must be digits: from_chars stops at the first other character, so "3x" fails on
// the end check, and a number above 64 bits fails on the error code.
bool ReadWhole(std::string_view text, std::uint64_t& n) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string CheckShard(const std::string& text) {
  const std::size_t slash = text.find('/');
  std::uint64_t k = 0;
  std::uint64_t n = 0;
  // The slash is tested first, as the substrings depend on it. N = 0 needs no test of its own: K
  // is at least 1 by then, so "1/0" fails on K > N.
  if (slash == std::string::npos || !ReadWhole(std::string_view(text).substr(0, slash), k) ||
      !ReadWhole(std::string_view(text).substr(slash + 1), n) || k < 1 || k > n) {
    return "'" + text + "' is not K/N with 1 <= K <= N";
  }
  return {};
}

Shard ParseShard(const std::string& text) {
  const std::size_t slash = text.find('/');
  Shard shard;
  ReadWhole(std::string_view(text).substr(0, slash), shard.k);
  ReadWhole(std::string_view(text).substr(slash + 1), shard.n);
  return shard;
}

std::uint64_t SplitMix64Output(std::uint64_t base, std::uint64_t index) {
  std::uint64_t z = base + (index + 1) * 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// An explicit list of points takes the place of the grid, whose lists then do not count.
std::uint64_t SweepPlan::RunCount() const {
  std::uint64_t count = replicates_;
  const std::uint64_t combinations = points_ ? std::uint64_t{points_->size()} : lists_.Combinations();
  return __builtin_mul_overflow(count, combinations, &count) ? UINT64_MAX : count;
}

PlannedRun SweepPlan::At(std::uint64_t index) const {
  PlannedRun run;
  run.index = index;
  // Seeded from the full index, replicate included, so replicates of one combination get different
  // seeds.
  run.seed = SplitMix64Output(baseSeed_, index);
  std::uint64_t rest = index;
  // With 3 replicates, index 7 is replicate 7 % 3 = 1 of combination 7 / 3 = 2.
  run.replicate = rest % replicates_;
  rest /= replicates_;
  run.settings = WithRadiusResolved(points_ ? (*points_)[rest] : lists_.At(rest));
  return run;
}

int SweepPlan::LargestDimSize() const {
  const std::vector<int> dimSizes = DimSizes();
  return *std::max_element(dimSizes.begin(), dimSizes.end());
}

std::vector<int> SweepPlan::DimSizes() const {
  std::vector<int> dimSizes;
  // Without points it is enough to read the one axis, not to walk every combination.
  for (const Settings& point : points_ ? *points_ : lists_.ValuesOf(*FindSettingAxis("dimsize"))) {
    if (std::find(dimSizes.begin(), dimSizes.end(), DimSizeOf(point)) == dimSizes.end()) {
      dimSizes.push_back(DimSizeOf(point));
    }
  }
  return dimSizes;
}

}  // namespace quillmere::experiments
