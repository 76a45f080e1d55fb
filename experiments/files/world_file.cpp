// SPDX-License-Identifier: MIT
#include "experiments/files/world_file.h"

#include <algorithm>
#include <cerrno>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "experiments/files/file_output.h"
#include "experiments/files/stream_text.h"
#include "model/settings.h"
#include "model/world_text.h"

namespace quillmere::experiments {
namespace {

// A population text is at most kMaxSide lines of kMaxSide digits and CRLF;
// the reader stops at the first error, which lies within one more line, so a
// longer file (or an endless pipe) is judged by its start.
constexpr std::size_t kLongestWorldText = (kMaxSide + 2) * (kMaxSide + 2) + 64;

// Up to `limit` bytes of `fd`; 0, or the system's error number. The text
// grows as it is read, so the few kilobytes most files hold cost no more.
int ReadUpTo(int fd, std::size_t limit, std::string& text) {
  text.clear();
  char chunk[64 * 1024];
  while (text.size() < limit) {
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - text.size()));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

Status ReadWorldFileText(const std::string& path, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const int errnum = fd < 0 ? errno : ReadUpTo(fd, kLongestWorldText, text);
  if (fd >= 0) ::close(fd);
  if (errnum == 0) return {};
  return UsageFailure("cannot read world file '" + path + "': " + SystemReason(errnum));
}

Status ReadWorldStreamText(std::istream& in, const std::string& name, std::string& text) {
  return ReadStreamText(in, kLongestWorldText, name, text);
}

Status ReadWorldInput(const std::string& path, std::istream& in, std::string& text) {
  if (path == "-") return ReadWorldStreamText(in, WorldInputName(path), text);
  return ReadWorldFileText(path, text);
}

std::string WorldInputName(const std::string& path) { return path == "-" ? "standard input" : path; }

Status ParseWorldText(const std::string& path, const std::string& text, int dimSize, TWorld& world, int side) {
  if (dimSize > kLargestFileDimSize) return UsageFailure(path + ": " + kNoFileForDimSize + std::to_string(dimSize));
  std::istringstream in(text);
  if (const auto error = ReadWorldText(in, dimSize, world, side)) {
    return UsageFailure(path + ':' + std::to_string(error->line) + ':' + std::to_string(error->column) + ": " +
                        error->message);
  }
  return {};
}

Status LoadWorldFile(const std::string& path, int dimSize, TWorld& world, int side) {
  std::string text;
  if (Status read = ReadWorldFileText(path, text); !read.Ok()) return read;
  return ParseWorldText(path, text, dimSize, world, side);
}

Status LoadWorldInput(const std::string& path, std::istream& in, int dimSize, TWorld& world, int side) {
  std::string text;
  if (Status read = ReadWorldInput(path, in, text); !read.Ok()) return read;
  return ParseWorldText(WorldInputName(path), text, dimSize, world, side);
}

std::uint64_t WorldDigest(const TWorld& world, int dimSize) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (int Y = 1; Y <= world.Side(); ++Y) {
    for (int X = 1; X <= world.Side(); ++X) {
      hash ^= static_cast<std::uint64_t>(StrategyNumberOf(world(X, Y).Strategy, dimSize));
      hash *= 0x100000001b3ULL;
    }
  }
  return hash;
}

Status StartingWorlds::Load(const std::string& path, std::istream& in, const std::vector<int>& dimSizes, int side) {
  std::string text;
  if (Status read = ReadWorldInput(path, in, text); !read.Ok()) return read;
  for (const int dimSize : dimSizes) {
    auto world = std::make_unique<TWorld>();
    if (Status parsed = ParseWorldText(WorldInputName(path), text, dimSize, *world, side); !parsed.Ok()) return parsed;
    digest_ = WorldDigest(*world, dimSize);
    starts_[static_cast<std::size_t>(dimSize)] = world.get();
    worlds_.push_back(std::move(world));
  }
  return {};
}

}  // namespace quillmere::experiments
