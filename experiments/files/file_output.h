// SPDX-License-Identifier: MIT
#pragma once
// Writing files so that a failure is never silent: each failure names the
// file and the system's reason, and a whole file appears under its name only
// once it is complete.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmere::experiments {

// The system's wording of error number `errnum` (as strerror gives it).
std::string SystemReason(int errnum);

// "cannot write 'PATH': REASON"
std::string CannotWrite(const std::string& path, int errnum);

// Writes `content` as the whole of `path`: into PATH.tmp, renamed over PATH
// once complete, so that an interruption leaves the old file or none, never a
// part (a failure removes PATH.tmp, which may fill a disk). A path that exists
// as something other than a regular file (a device, a pipe, a symbolic link)
// is written directly. With `sync` the content is on the disk before it takes
// the name. Returns 0, or the system's error number.
int WriteWholeFile(const std::string& path, std::string_view content, bool sync);

// The same; `failure` is "cannot write 'PATH': REASON".
bool WriteWholeFile(const std::string& path, std::string_view content, bool sync, std::string& failure);

// Where a file is written before it takes its name `path`: PATH.tmp, or
// PATH itself where that exists as something other than a regular file (a
// device, a pipe, a symbolic link), which cannot be replaced.
std::string WorkingPath(const std::string& path);

// Gives the complete file at `working` (from WorkingPath) its name `path`.
bool Publish(const std::string& working, const std::string& path, std::string& failure);

// Removes an abandoned file at `working` unless it is `path` itself.
void Discard(const std::string& working, const std::string& path);

// Renames `from` over `to`; the failure names `to`.
bool RenameOver(const std::string& from, const std::string& to, std::string& failure);

// Cuts the file at `path` to its first `size` bytes, in place.
bool TruncateFile(const std::string& path, std::uint64_t size, std::string& failure);

}  // namespace quillmere::experiments
