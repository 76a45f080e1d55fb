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
//                                                          size= left out for the window's 50 alone,
//                                                          radius= for the default radius alone:
//                                                          24, or the largest a smaller side allows)
//   replicates= seed=                                      and the base seed
//   world=none, or world=<digest> and world-file=<path>    the starting population
//   runs= shard=K/N images=yes|no
//   movies=FORMAT movie-fps= movie-every=                  only for a sweep that makes movies
//   movie-caption=yes                                      only for movies with captions
//   region-sizes=yes                                       only for a sweep that writes region_sizes.csv
//   correlation=R                                          only for one that writes correlation.csv (to distance R)
//   tables=runs                                            only for one without rounds.csv (sweep --tables runs)
//   compress=gzip                                          only for one whose tables are *.csv.gz (--compress)
//   points=<digest> points-file=<path> point=...           only for a design of points (sweep --points):
//                                                          one point= line per point, every setting;
//                                                          the lists then hold the settings' one value
//   format=2                                               last: the form of the plan and of the
//                                                          folder's tables
//
// Folders of older versions lack images=, size= and radius=; they are taken
// as made without --images, on the window's 50 x 50 torus with radius 24,
// which is the default radius there. (Those versions wrote both lines or
// neither, so a folder whose radius= says max keeps it.)
// A plan without movies= makes none.
//
// A plan without format= (or of an earlier format) is an earlier version's,
// whose tables lack columns that this one writes or name them otherwise: a
// resume or merge refuses it as that, rather than mix the two forms.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiments/settings/sweep_plan.h"

namespace quillmere::experiments {

// The form of the plans and tables this version writes: 2 since the
// settings' registry, the trait shares and region_size (earlier plans had no
// format= line).
inline constexpr int kPlanFormat = 2;

// The movie each run makes: its format's extension and its timing.
struct MoviePlan {
  std::string format;
  int fps = 10;
  int every = 0;
  bool caption = false;
  bool operator==(const MoviePlan&) const = default;
};

// The tables a sweep writes besides its measures': runs.csv and rounds.csv,
// or runs.csv alone (rounds.csv holds a row per round of every run: far the
// largest, and often not needed).
enum class TableChoice { kAll, kRuns };

// The largest distance a correlation may be asked for.
inline constexpr int kMaxCorrelationDistance = 100000;

struct PlanRecord {
  SettingsLists lists;
  std::uint64_t replicates = 1;
  std::uint64_t seed = 0;
  std::optional<std::uint64_t> worldDigest;  // none: random starting populations
  std::string worldFile;                     // the file the population was read from
  Shard shard;
  std::optional<bool> images;       // none: not recorded (an older folder), taken as no
  std::optional<MoviePlan> movies;  // none: no movies
  bool regionSizes = false;         // region_sizes.csv: each run's final region sizes
  int correlationDistance = 0;      // correlation.csv to this distance; 0: none
  TableChoice tables = TableChoice::kAll;
  bool compress = false;                 // the tables as gzip members: runs.csv.gz, rounds.csv.gz, ...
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
// Whether the tables are compressed is the part "compress".
std::vector<std::string> Differences(const PlanRecord& a, const PlanRecord& b, bool withShard);

// The digest of a plan's points; none for a grid.
std::optional<std::uint64_t> PointsDigestOf(const PlanRecord& record);

// The first of them, or empty.
std::string FirstDifference(const PlanRecord& a, const PlanRecord& b, bool withShard);

// The `key=value` line of a plan ("images=no" when images are not recorded).
std::string PlanLine(const PlanRecord& record, const std::string& key);

}  // namespace quillmere::experiments
