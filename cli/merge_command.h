// SPDX-License-Identifier: MIT
#pragma once
// `quillmere-cli merge DIR... --out DIR`: the output folders of one sweep's
// shards joined into one, exactly as the sweep would have written it in a
// single process (header once, runs in run-index order).

#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quillmere::cli {

struct MergeOptions {
  std::vector<std::string> inputs;
  std::string outDir;
};

void AddMergeCommand(CLI::App& app, MergeOptions& options);

int ExecuteMerge(const MergeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quillmere::cli
