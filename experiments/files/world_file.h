// SPDX-License-Identifier: MIT
#pragma once
// Starting populations from files in the --dump-world form. Each command
// reads the file once, whatever the number of DimSizes it checks it against,
// so a pipe (`--world <(...)`, /dev/stdin) serves as well as a file.

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "experiments/failure.h"
#include "model/setting_values.h"
#include "model/world.h"

namespace quillmere::experiments {

// The start of the population file `path`, as much as a population of the
// largest side takes and a line more, which is enough to judge it, so any
// input is read in bounded memory and time. A failure names the file and the
// system's reason; nothing is ever thrown.
Status ReadWorldFileText(const std::string& path, std::string& text);

// The same from a stream (standard input), called `name` in a failure.
Status ReadWorldStreamText(std::istream& in, const std::string& name, std::string& text);

// The text of `path`, or of `in` for "-" (standard input).
Status ReadWorldInput(const std::string& path, std::istream& in, std::string& text);

// How a population's path is named in messages: "standard input" for "-".
std::string WorldInputName(const std::string& path);

// One hex digit per agent holds the 16 strategies of DimSize 4 at most.
inline constexpr int kLargestFileDimSize = 4;
inline constexpr const char* kNoFileForDimSize =
    "population files hold one hex digit per agent, so DimSize 1 to 4, not ";

// Reads the population `text` of the file `path` for DimSize `dimSize`, on a
// torus of `side` (0: the side its first line gives).
Status ParseWorldText(const std::string& path, const std::string& text, int dimSize, TWorld& world, int side = 0);

// Reads `path` for DimSize `dimSize`, on a torus of `side` (0: the side the
// file's first line gives). The failure names the file, line and column
// ("FILE:LINE:COLUMN: what").
Status LoadWorldFile(const std::string& path, int dimSize, TWorld& world, int side = 0);
// The same, "-" reading `in`.
Status LoadWorldInput(const std::string& path, std::istream& in, int dimSize, TWorld& world, int side = 0);

// A fingerprint of the population's strategy numbers (FNV-1a, rows from the
// top), so a sweep can tell whether it is resumed from the same population.
std::uint64_t WorldDigest(const TWorld& world, int dimSize);

// A sweep's starting populations: one file, checked against each listed DimSize.
class StartingWorlds {
 public:
  // Fails when the file cannot be read or does not fit one of the DimSizes
  // or the side (0: the file's). "-" reads `in` (standard input).
  Status Load(const std::string& path, std::istream& in, const std::vector<int>& dimSizes, int side = 0);

  // The population's side; 0 without a file.
  int Side() const { return worlds_.empty() ? 0 : worlds_.front()->Side(); }

  // The population's digest (for the last DimSize listed, as sweep.txt
  // records it); nothing without a file.
  std::optional<std::uint64_t> Digest() const { return digest_; }
  // Per DimSize (indexed by it); null where the runs start from a random population.
  const std::array<const TWorld*, kLargestDimSize + 1>& Starts() const { return starts_; }

 private:
  std::vector<std::unique_ptr<TWorld>> worlds_;
  std::array<const TWorld*, kLargestDimSize + 1> starts_{};
  std::optional<std::uint64_t> digest_;
};

}  // namespace quillmere::experiments
