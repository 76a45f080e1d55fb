// SPDX-License-Identifier: MIT
#pragma once
// Explicit experimental designs: a CSV file whose header names settings and
// whose rows are the points to run (`sweep --points`, the module's points=),
// such as a Latin hypercube or a list of chosen points. Columns:
//   rounds, pmutation, dimsize, initial-dist (or initial_dist), distance, size, radius
// in any order, each value spelled as the option of the same name takes it;
// a setting without a column takes the sweep's one value of it. The settings
// columns of a runs.csv are such a header, so a sweep's runs can be run again.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "experiments/failure.h"
#include "experiments/settings/sweep_plan.h"

namespace quillmere::experiments {

// More points than any design needs, and few enough for a plan to hold them.
inline constexpr std::size_t kMaxPoints = 100000;

// The settings a points file names, each as its canonical column name.
struct PointColumns {
  std::vector<std::string> names;  // in the file's order: "rounds", "pmutation", "dimsize", "initial-dist", ...
  bool Has(std::string_view name) const;
};

// Reads the CSV `text` of a design (called `name` in complaints) into
// `points`: each row's settings, the columns it lacks from `defaults`.
// Empty when it is read, else a one-line complaint ("NAME line 3: pmutation: ...").
std::string ReadPointsText(const std::string& name, std::string_view text, const Settings& defaults, Points& points,
                           PointColumns& columns);

// The same from a file, or from `in` (standard input) for "-", read in
// bounded memory; a failure names the file.
Status LoadPointsFile(const std::string& path, std::istream& in, const Settings& defaults, Points& points,
                      PointColumns& columns);

// One point as the plan file records it: every setting, comma-separated, in
// the order rounds,pmutation,dimsize,initial-dist,distance,size,radius.
std::string PointLine(const Settings& point);

// Reads a PointLine back; empty when it is one, else the complaint.
std::string ReadPointLine(std::string_view line, Settings& point);

// A fingerprint of the points in order (FNV-1a of their lines).
std::uint64_t PointsDigest(const Points& points);

}  // namespace quillmere::experiments
