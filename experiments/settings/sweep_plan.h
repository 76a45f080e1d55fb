// SPDX-License-Identifier: MIT
#pragma once
// Which runs a sweep makes: every combination of the listed settings times
// the replicates, numbered from 0, each with a seed of its own derived from
// the sweep's base seed, and which of them fall to one shard of a cluster job.
//
// Numbering: the replicate varies fastest, then the distance parameter, the
// initial distribution, DimSize, the mutation probability, the round limit,
// the radius and, slowest, the side; each list in the order given on the
// command line. So
//   index = ((((((z * Q + q) * M + r) * P + p) * D + d) * I + i) * E + e) * R + replicate
// with z, q, r, p, d, i, e the positions in the lists and Q, M, P, D, I, E, R
// their lengths. With one side and one radius (the defaults) this is the
// numbering of sweeps without them, so their seeds are unchanged.
//
// A sweep of points (sweep --points) numbers its runs point by point in the
// order listed, the replicate fastest: index = point * R + replicate.
//
// Seed of run `index`: output number `index` (from 0) of a SplitMix64
// generator started at the base seed, that is Mix(base + (index + 1) * 0x9E3779B97F4A7C15)
// modulo 2^64, Mix being SplitMix64's finaliser. `quillmere-cli run --seed`
// with that seed and the run's settings replays the run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "experiments/settings/settings_lists.h"
#include "model/settings.h"

namespace quillmere::experiments {

// Shard K of N takes the runs whose index mod N is K - 1 (K from 1 to N).
struct Shard {
  std::uint64_t k = 1;
  std::uint64_t n = 1;
  bool Holds(std::uint64_t index) const { return index % n == k - 1; }
  // How many of the runs 0 .. runCount-1 it takes.
  std::uint64_t RunsOf(std::uint64_t runCount) const { return runCount > k - 1 ? (runCount - k) / n + 1 : 0; }
  // Its run after `index` below `runCount`, or nothing (N may be near 2^64: no wrapping around).
  std::optional<std::uint64_t> After(std::uint64_t index, std::uint64_t runCount) const {
    if (runCount <= index || runCount - index <= n) return std::nullopt;
    return index + n;
  }
  friend bool operator==(const Shard&, const Shard&) = default;
};

// "K/N" with 1 <= K <= N; empty when valid, else the complaint.
std::string CheckShard(const std::string& text);
Shard ParseShard(const std::string& text);  // text passes CheckShard

struct PlannedRun {
  std::uint64_t index = 0;
  Settings settings;
  std::uint64_t replicate = 0;  // 0-based
  std::uint64_t seed = 0;
};

std::uint64_t SplitMix64Output(std::uint64_t base, std::uint64_t index);

inline constexpr std::uint64_t kMaxReplicates = 1000000;
inline constexpr std::uint64_t kMaxRuns = std::uint64_t{1} << 40;

// The settings of each point of an explicit design, in place of the grid of the lists.
using Points = std::vector<Settings>;

class SweepPlan {
 public:
  SweepPlan(SettingsLists lists, std::uint64_t replicates, std::uint64_t baseSeed,
            std::shared_ptr<const Points> points = nullptr)
      : lists_(std::move(lists)), replicates_(replicates), baseSeed_(baseSeed), points_(std::move(points)) {}

  // The number of runs; UINT64_MAX when it does not fit in 64 bits.
  std::uint64_t RunCount() const;
  PlannedRun At(std::uint64_t index) const;  // index < RunCount()

  const SettingsLists& Lists() const { return lists_; }
  std::uint64_t Replicates() const { return replicates_; }
  std::uint64_t BaseSeed() const { return baseSeed_; }
  // The points of an explicit design; null for a grid.
  const Points* PointList() const { return points_.get(); }
  // The largest DimSize any run has: the census columns the tables need.
  int LargestDimSize() const;
  // Every DimSize of its runs, once each, in the order first met.
  std::vector<int> DimSizes() const;

 private:
  SettingsLists lists_;
  std::uint64_t replicates_;
  std::uint64_t baseSeed_;
  std::shared_ptr<const Points> points_;
};

}  // namespace quillmere::experiments
