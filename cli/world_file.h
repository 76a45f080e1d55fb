#pragma once
// Starting populations from files in the --dump-world form.

#include <cstdint>
#include <ostream>
#include <string>

#include "model/world.h"

namespace quillmere::cli {

// Reads `path` for the DimSize item `dimSizeItem`. On failure names the file,
// line and column on err ("FILE:LINE:COLUMN: what") and returns false.
bool LoadWorldFile(const std::string& path, int dimSizeItem, TWorld& world, std::ostream& err);

// A fingerprint of the population's strategy numbers (FNV-1a, rows from the
// top), so a sweep can tell whether it is resumed from the same population.
std::uint64_t WorldDigest(const TWorld& world, int dimSizeItem);

}  // namespace quillmere::cli
