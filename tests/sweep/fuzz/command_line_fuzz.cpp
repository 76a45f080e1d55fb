// Any bytes as a command line (arguments separated by NUL bytes), through the
// runner's parser only: nothing is run and no file is touched. What the
// parser accepts must be within the ranges the commands rely on.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "experiments/sweep_plan.h"

namespace {

bool SettingsInRange(const quillmere::Settings& s) {
  return s.maxRounds >= 1 && s.pMutation >= 0.0 && s.pMutation <= 1.0 && s.dimSizeItem >= 0 && s.dimSizeItem <= 2 &&
         s.initialDistItem >= 0 && s.initialDistItem <= 3 && s.distanceParItem >= 0 && s.distanceParItem <= 5;
}

bool ListsInRange(const quillmere::experiments::SettingsLists& l) {
  if (l.maxRounds.empty() || l.pMutations.empty() || l.dimSizeItems.empty() || l.initialDistItems.empty() ||
      l.distanceParItems.empty()) {
    return false;
  }
  for (auto r : l.maxRounds)
    if (r < 1) return false;
  for (auto p : l.pMutations)
    if (!(p >= 0.0 && p <= 1.0)) return false;
  for (auto d : l.dimSizeItems)
    if (d < 0 || d > 2) return false;
  for (auto i : l.initialDistItems)
    if (i < 0 || i > 3) return false;
  for (auto e : l.distanceParItems)
    if (e < 0 || e > 5) return false;
  return true;
}

bool Sound(const quillmere::cli::CommandLine& line) {
  if (line.command == "run") return SettingsInRange(line.run.settings);
  if (line.command == "sweep") {
    const auto& s = line.sweep;
    return ListsInRange(s.lists) && s.replicates >= 1 && s.threads <= 1024 && !s.outDir.empty() &&
           (s.shard.empty() || quillmere::experiments::CheckShard(s.shard).empty());
  }
  if (line.command == "merge") return !line.merge.inputs.empty() && !line.merge.outDir.empty();
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"quillmere-cli"};
  std::string current;
  for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());

  quillmere::cli::CommandLine line;
  std::ostringstream out;
  std::ostringstream err;
  const auto exitCode = quillmere::cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, out, err);
  if (exitCode) {
    if (*exitCode != quillmere::cli::kExitOk && *exitCode != quillmere::cli::kExitUsage) __builtin_trap();
    if (*exitCode == quillmere::cli::kExitUsage && err.str().empty()) __builtin_trap();
  } else if (!Sound(line)) {
    __builtin_trap();
  }
  return 0;
}
