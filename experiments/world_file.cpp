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

bool ReadWorldBytes(const std::string& path, std::string& text, std::ostream& err) {
  std::error_code ec;
  std::ifstream in;
  if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  if (in.is_open() && in) {
    text.resize(kLongestWorldText);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!in.bad()) return true;
  }
  err << "quillmere-cli: error: cannot read world file '" << path << "'\n";
  return false;
}

bool ParseWorld(const std::string& path, const std::string& text, int dimSizeItem, TWorld& world, std::ostream& err,
                int side) {
  std::istringstream in(text);
  const int dimSize = kDimSizeValues[static_cast<std::size_t>(dimSizeItem)];
  if (const auto error = ReadWorldText(in, dimSize, world, side)) {
    err << "quillmere-cli: error: " << path << ':' << error->line << ':' << error->column << ": " << error->message
        << '\n';
    return false;
  }
  return true;
}

}  // namespace

bool LoadWorldFile(const std::string& path, int dimSizeItem, TWorld& world, std::ostream& err, int side) {
  std::string text;
  return ReadWorldBytes(path, text, err) && ParseWorld(path, text, dimSizeItem, world, err, side);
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

bool StartingWorlds::Load(const std::string& path, const std::vector<int>& dimSizeItems, std::ostream& err, int side) {
  std::string text;
  if (!ReadWorldBytes(path, text, err)) return false;
  for (const int item : dimSizeItems) {
    auto world = std::make_unique<TWorld>();
    if (!ParseWorld(path, text, item, *world, err, side)) return false;
    digest_ = WorldDigest(*world, item);
    starts_[static_cast<std::size_t>(item)] = world.get();
    worlds_.push_back(std::move(world));
  }
  return true;
}

}  // namespace quillmere::experiments
