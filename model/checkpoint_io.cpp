// SPDX-License-Identifier: MIT
// Checkpoint files on disk: written whole under a temporary name, then renamed.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/checkpoint_file.h"

namespace quillmere {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Reads errno at the moment of the call, so it must run before any other library call that could
// change it.
std::string Failed(const std::string& what, const std::string& path) {
  return "cannot " + what + " checkpoint " + path + ": " + std::strerror(errno);
}

// The largest a checkpoint can be: a 2,000-side world of ten bits per agent, with room for its header.
constexpr std::size_t kLargest = std::size_t{8} << 20;

}  // namespace

std::optional<std::string> WriteCheckpointFile(const std::string& path, const RunCheckpoint& checkpoint,
                                               std::string_view program) {
  const std::string bytes = EncodeCheckpoint(checkpoint, program);
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return Failed("create", temporary);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose may overwrite errno, so the value from fwrite is kept and put back when the write was
  // what failed.
  const int writeErrno = errno;
  // Closing flushes what is still buffered, so a full disk may show up only here; the rename has
  // to wait for this result.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    if (!written) errno = writeErrno;
    // The reason is built before the temporary file is removed, since remove may set errno itself.
    std::string reason = Failed("write", temporary);
    std::remove(temporary.c_str());
    return reason;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return Failed("rename to", path);
  return std::nullopt;
}

std::optional<std::string> ReadCheckpointFile(const std::string& path, CheckpointContents& out) {
  const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return Failed("open", path);
  std::string bytes;
  char chunk[1 << 16];
  std::size_t got = 0;
  // Stops once the size passes kLargest, so at most one 64 KiB chunk beyond the limit is held in
  // memory however long the file is.
  while (bytes.size() <= kLargest && (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
    bytes.append(chunk, got);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(file.get()) != 0) return Failed("read", path);
  if (bytes.size() > kLargest) return "checkpoint " + path + ": too large to be a checkpoint";
  CheckpointContents contents;
  if (auto reason = DecodeCheckpoint(bytes, contents)) return "checkpoint " + path + ": " + *reason;
  out = std::move(contents);
  return std::nullopt;
}

}  // namespace quillmere
