#include "experiments/world_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/settings.h"
#include "model/world_text.h"

namespace quillmere::experiments {
namespace {

// A population text is at most kMaxSide lines of kMaxSide digits and CRLF;
// the reader stops at the first error, which lies within one more line, so a
// longer file (or an endless pipe) is judged by its start.
constexpr std::size_t kLongestWorldText = (kMaxSide + 2) * (kMaxSide + 2) + 64;

Status ReadWorldBytes(const std::string& path, std::string& text) {
  std::error_code ec;
  std::ifstream in;
  if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  if (in.is_open() && in) {
    // What the file holds up to that length, without reserving all of it
    // for the few kilobytes most files are.
    for (char chunk[64 * 1024]; text.size() < kLongestWorldText && in.read(chunk, sizeof chunk).gcount() > 0;) {
      text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > kLongestWorldText) text.resize(kLongestWorldText);
    if (!in.bad()) return {};
  }
  return UsageFailure("cannot read world file '" + path + "'");
}

Status ParseWorld(const std::string& path, const std::string& text, int dimSizeItem, TWorld& world, int side) {
  std::istringstream in(text);
  const int dimSize = kDimSizeValues[static_cast<std::size_t>(dimSizeItem)];
  if (const auto error = ReadWorldText(in, dimSize, world, side)) {
    return UsageFailure(path + ':' + std::to_string(error->line) + ':' + std::to_string(error->column) + ": " +
                        error->message);
  }
  return {};
}

}  // namespace

Status LoadWorldFile(const std::string& path, int dimSizeItem, TWorld& world, int side) {
  std::string text;
  if (Status read = ReadWorldBytes(path, text); !read.Ok()) return read;
  return ParseWorld(path, text, dimSizeItem, world, side);
}

std::uint64_t WorldDigest(const TWorld& world, int dimSizeItem) {
  const int dimSize = kDimSizeValues[static_cast<std::size_t>(dimSizeItem)];
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (int Y = 1; Y <= world.Side(); ++Y) {
    for (int X = 1; X <= world.Side(); ++X) {
      hash ^= static_cast<std::uint64_t>(StrategyNumberOf(world(X, Y).Strategy, dimSize));
      hash *= 0x100000001b3ULL;
    }
  }
  return hash;
}

Status StartingWorlds::Load(const std::string& path, const std::vector<int>& dimSizeItems, int side) {
  std::string text;
  if (Status read = ReadWorldBytes(path, text); !read.Ok()) return read;
  for (const int item : dimSizeItems) {
    auto world = std::make_unique<TWorld>();
    if (Status parsed = ParseWorld(path, text, item, *world, side); !parsed.Ok()) return parsed;
    digest_ = WorldDigest(*world, item);
    starts_[static_cast<std::size_t>(item)] = world.get();
    worlds_.push_back(std::move(world));
  }
  return {};
}

}  // namespace quillmere::experiments
