// SPDX-License-Identifier: MIT
#pragma once
// sweep.txt, the plan of the sweep whose runs an output folder holds: one
// `key=value` line per part, written before the first run and checked by
// every resume and merge.
//
//   version=                                               the program that began the sweep (information:
//                                                          never compared; older folders lack it)
//   rounds= pmutation= dimsize= initial-dist= distance=   the lists, in order
//   size= radius=                                          (radius max: the largest each side allows;
//                                                          both left out for the window's 50 and max)
//   replicates= seed=                                      and the base seed
//   world=none, or world=<digest> and world-file=<path>    the starting population
//   runs= shard=K/N images=yes|no
//   movies=FORMAT movie-fps= movie-every=                  only for a sweep that makes movies
//   movie-caption=yes                                      only for movies with captions
//   region-sizes=yes                                       only for a sweep that writes region_sizes.csv
//   correlation=R                                          only for one that writes correlation.csv (to distance R)
//   points=<digest> points-file=<path> point=...           only for a design of points (sweep --points):
//                                                          one point= line per point, every setting;
//                                                          the lists then hold the settings' one value
//
// Folders of older versions lack images=, size= and radius=; they are taken
// as made without --images, on the window's 50 x 50 torus with radius 24.
// A plan without movies= makes none.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiments/settings/sweep_plan.h"

namespace quillmere::experiments {

// The movie each run makes: its format's extension and its timing.
struct MoviePlan {
  std::string format;
  int fps = 10;
  int every = 0;
  bool caption = false;
  bool operator==(const MoviePlan&) const = default;
};

// The largest distance a correlation may be asked for.
inline constexpr int kMaxCorrelationDistance = 100000;

struct PlanRecord {
  SettingsLists lists;
  std::uint64_t replicates = 1;
  std::uint64_t seed = 0;
  std::optional<std::uint64_t> worldDigest;  // none: random starting populations
  std::string worldFile;                     // the file the population was read from
  Shard shard;
  std::optional<bool> images;            // none: not recorded (an older folder), taken as no
  std::optional<MoviePlan> movies;       // none: no movies
  bool regionSizes = false;              // region_sizes.csv: each run's final region sizes
  int correlationDistance = 0;           // correlation.csv to this distance; 0: none
  std::shared_ptr<const Points> points;  // null: the grid of the lists
  std::string pointsFile;                // the file the points were read from
  std::string version;                   // the program that began the sweep; empty: not recorded

  SweepPlan Plan() const { return SweepPlan(lists, replicates, seed, points); }
};

std::string PlanText(const PlanRecord& record);

// Reads a plan text; on failure `complaint` says what is wrong ("line 3: ...").
bool ParsePlanText(std::string_view text, PlanRecord& record, std::string& complaint);

// The keys of the parts in which two plans differ, in the plan's order;
// none when they make the same runs and files. The world file's name never
// counts (the population's digest does), nor the shard unless `withShard`.
std::vector<std::string> Differences(const PlanRecord& a, const PlanRecord& b, bool withShard);

// The digest of a plan's points; none for a grid.
std::optional<std::uint64_t> PointsDigestOf(const PlanRecord& record);

// The first of them, or empty.
std::string FirstDifference(const PlanRecord& a, const PlanRecord& b, bool withShard);

// The `key=value` line of a plan ("images=no" when images are not recorded).
std::string PlanLine(const PlanRecord& record, const std::string& key);

}  // namespace quillmere::experiments
