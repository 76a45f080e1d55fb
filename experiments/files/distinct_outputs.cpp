// SPDX-License-Identifier: MIT
#include "experiments/files/distinct_outputs.h"

#include <filesystem>

namespace quillmere::experiments {
namespace {

namespace fs = std::filesystem;

// Compares outputs pair by pair and words a complaint for the first clash. SameFile decides on two
// paths: "-" matches only itself, existing files are compared by identity, and others by their
// resolved absolute names, so out.csv and ./out.csv clash before either exists. Names that cannot
// be resolved count as different.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == "-" || b == "-") return a == b;
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;  // both exist: one file, links included
  // Else by the names they will have: their folders' own names, links resolved.
  std::error_code ecA, ecB;
  const fs::path canonicalA = fs::weakly_canonical(fs::absolute(a, ecA), ecA);
  const fs::path canonicalB = fs::weakly_canonical(fs::absolute(b, ecB), ecB);
  return !ecA && !ecB && canonicalA == canonicalB;
}

}  // namespace

std::string CheckDistinctOutputs(const std::vector<OutputName>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // Starting at i + 1 tests each pair once and no output against itself.
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      const OutputName& a = outputs[i];
      const OutputName& b = outputs[j];
      if (a.path.empty() || b.path.empty() || !SameFile(a.path, b.path)) continue;
      // SameFile pairs "-" only with "-", so testing one side is enough.
      if (a.path == "-") return a.option + " and " + b.option + " cannot both write to standard output";
      if (a.path == b.path)
        return a.option + " and " + b.option + " both name '" + a.path + "': give each its own file";
      return a.option + " '" + a.path + "' and " + b.option + " '" + b.path + "' are one file: give each its own file";
    }
  }
  return {};
}

}  // namespace quillmere::experiments
