/*
 * Keeps one descriptor opened with O_APPEND, so the kernel puts each write at the file's current
 * end, and closes it before another open or on destruction.
 */
#include "cli/append_file.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace quillmere::cli {

AppendFile::~AppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool AppendFile::Open(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

bool AppendFile::Append(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After a short write, the loop sends only the rest.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace quillmere::cli
