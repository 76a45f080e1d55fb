// SPDX-License-Identifier: MIT
// Any bytes as a command line (arguments separated by NUL bytes), through the
// runner's parser only: nothing is run and no file is touched. What the
// parser accepts must be within the ranges the commands rely on.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "experiments/settings/sweep_plan.h"
#include "tests/sweep/fuzz/sound_lists.h"

namespace {

// Each setting is judged alone: the radius is not compared with the side.
bool SettingsInRange(const quillmere::Settings& s) {
  using namespace quillmere::fuzz;
  using namespace quillmere::experiments;
  return SoundRounds(s.maxRounds) && SoundPMutation(s.pMutation) && SoundDimSize(DimSizeOf(s)) &&
         SoundInitialDist(InitialDistOf(s)) && SoundDistance(DistanceOf(s)) && SoundSide(s.side) &&
         SoundRadius(s.radius);
}

// Checks only the options of the command that was parsed; the other commands' fields are not
// looked at.
bool Sound(const quillmere::cli::CommandLine& line) {
  if (line.command == "run") return SettingsInRange(line.run.settings);
  if (line.command == "sweep") {
    const auto& s = line.sweep;
    // An empty shard passes unchecked; otherwise CheckShard must return no complaint. Threads have
    // only an upper bound here, so 0 passes.
    return quillmere::fuzz::SoundLists(s.lists) && s.replicates >= 1 && s.threads <= 1024 && !s.outDir.empty() &&
           (s.shard.empty() || quillmere::experiments::CheckShard(s.shard).empty());
  }
  if (line.command == "merge") return !line.merge.inputs.empty() && !line.merge.outDir.empty();
  if (line.command == "stats") {
    const auto& dimSize = line.stats.dimSize;
    return !line.stats.files.empty() && (!dimSize || (*dimSize >= 1 && *dimSize <= 4));
  }
  // A command accepted under any other name traps until it gets a branch above.
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"quillmere-cli"};
  std::string current;
  // The limit of 64 counts the program name; bytes after the last argument that fits are ignored.
  for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      // Empty arguments are kept: "a", NUL, NUL, "b" gives "a", "" and "b".
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<const char*> argv;
  // These pointers borrow from `args`, which must not change until parsing is done.
  for (const auto& a : args) argv.push_back(a.c_str());

  quillmere::cli::CommandLine line;
  std::ostringstream out;
  std::ostringstream err;
  const auto exitCode = quillmere::cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, out, err);
  // An exit code means the parser settled the matter itself; without one, `line` must be sound.
  if (exitCode) {
    if (*exitCode != quillmere::cli::kExitOk && *exitCode != quillmere::cli::kExitUsage) __builtin_trap();
    if (*exitCode == quillmere::cli::kExitUsage && err.str().empty()) __builtin_trap();
  } else if (!Sound(line)) {
    __builtin_trap();
  }
  return 0;
}
