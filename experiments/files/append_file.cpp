// SPDX-License-Identifier: MIT
#include "experiments/files/append_file.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "experiments/files/file_output.h"

namespace quillmere::experiments {

// Wraps one descriptor opened for appending. Both ways of opening go through OpenWith, and a
// failing system call returns through Fail, which has to run before anything else changes errno.
// Callers open, append, sync if needed, then close, checking each result.
AppendFile::~AppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool AppendFile::Open(const std::string& path) { return OpenWith(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC); }

bool AppendFile::OpenEmpty(const std::string& path) {
  return OpenWith(path, O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC);
}

bool AppendFile::OpenWith(const std::string& path, int flags) {
  if (fd_ >= 0) ::close(fd_);
  path_ = path;
  fd_ = ::open(path.c_str(), flags, 0644);
  return fd_ >= 0 || Fail();
}

bool AppendFile::Append(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail();
    }
    // write may take only part: of 10 bytes with 4 taken, the loop goes on with the last 6.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool AppendFile::Sync() { return ::fsync(fd_) == 0 || Fail(); }

bool AppendFile::Close() {
  // failure_ is never cleared, so closing again still returns false after an earlier failure.
  if (fd_ < 0) return failure_.empty();
  const int fd = fd_;
  fd_ = -1;
  // The descriptor is gone whatever close says; its error is the last word on what was written.
  return ::close(fd) == 0 || Fail();
}

bool AppendFile::Fail() {
  errnum_ = errno;
  failure_ = CannotWrite(path_, errnum_);
  return false;
}

}  // namespace quillmere::experiments
