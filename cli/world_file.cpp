/*
 * Reads a starting population from text and hashes one to 64 bits; both functions take an index
 * into kDimSizeValues, which the caller must keep in range.
 */
#include "cli/world_file.h"

#include <filesystem>
#include <fstream>

#include "model/settings.h"
#include "model/world_text.h"

namespace quillmere::cli {

bool LoadWorldFile(const std::string& path, int dimSizeItem, TWorld& world, std::ostream& err) {
  std::error_code ec;
  std::ifstream in;
  // Opening a directory can succeed on Linux and fail only on reading, so it stays unopened and
  // gets the message below.
  if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open() || !in) {
    err << "quillmere-cli: error: cannot read world file '" << path << "'\n";
    return false;
  }
  const int dimSize = kDimSizeValues[static_cast<std::size_t>(dimSizeItem)];
  if (const auto error = ReadWorldText(in, dimSize, world)) {
    err << "quillmere-cli: error: " << path << ':' << error->line << ':' << error->column << ": " << error->message
        << '\n';
    return false;
  }
  return true;
}

std::uint64_t WorldDigest(const TWorld& world, int dimSizeItem) {
  const int dimSize = kDimSizeValues[static_cast<std::size_t>(dimSizeItem)];
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (int Y = 1; Y <= kGridSize; ++Y) {
    for (int X = 1; X <= kGridSize; ++X) {
      // Each number is mixed in whole, not byte by byte; changing that or the cell order would
      // make digests in existing plans mismatch.
      hash ^= static_cast<std::uint64_t>(StrategyNumberOf(world(X, Y).Strategy, dimSize));
      hash *= 0x100000001b3ULL;
    }
  }
  return hash;
}

}  // namespace quillmere::cli
