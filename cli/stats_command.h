// SPDX-License-Identifier: MIT
#pragma once
// `quillmere-cli stats FILE...`: the census, entropy and region statistics of
// saved populations (the --dump-world form), one CSV row per file, under the
// column names of the tables; '-' reads standard input. --region-sizes and
// --correlation also write those measures of every file as long tables.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quillmere::cli {

struct StatsOptions {
  std::vector<std::string> files;
  std::optional<int> dimSize;    // none: the smallest, 1 to 4, whose strategies hold every digit
  std::string regionSizesPath;   // empty: no table of region sizes
  std::string correlationPath;   // empty: no table of the correlation
  int correlationDistance = 24;  // the correlation's largest distance (capped by the side)
};

void AddStatsCommand(CLI::App& app, StatsOptions& options);

int ExecuteStats(const StatsOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quillmere::cli
