// SPDX-License-Identifier: MIT
#include "experiments/files/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "experiments/files/file_output.h"

namespace quillmere::experiments {

// Hands out lines as views into one buffer that slides along the file. Open sizes the buffer and
// calls Seek; Next searches the unread bytes from start_ to filled_, and calls Fill to bring in
// more when they hold no newline. A view lasts only until the next call of Next, which may move
// the bytes under it.
LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

LineReader::LineReader(LineReader&& other) noexcept
    : fd_(other.fd_),
      path_(std::move(other.path_)),
      longestLine_(other.longestLine_),
      buffer_(std::move(other.buffer_)),
      bufferOffset_(other.bufferOffset_),
      start_(other.start_),
      filled_(other.filled_),
      end_(other.end_),
      atEnd_(other.atEnd_),
      lineOffset_(other.lineOffset_),
      lineNumber_(other.lineNumber_),
      failure_(std::move(other.failure_)) {
  // Otherwise both readers would close the same descriptor.
  other.fd_ = -1;
}

bool LineReader::Open(const std::string& path, std::size_t longestLine) {
  path_ = path;
  longestLine_ = longestLine;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    failure_ = "cannot read '" + path + "': " + SystemReason(errno);
    return false;
  }
  // Room for a longest line and a byte more, to see its end.
  buffer_.resize(std::max(kBufferSize, longestLine + 1));
  Seek(0, 0, UINT64_MAX);
  return true;
}

void LineReader::Seek(std::uint64_t offset, std::uint64_t lineNumber, std::uint64_t end) {
  bufferOffset_ = offset;
  start_ = filled_ = 0;
  end_ = end;
  atEnd_ = false;
  lineOffset_ = offset;
  // Next adds one before handing out a line, so this counts the lines before `offset`: Open passes
  // 0 and the first line is number 1.
  lineNumber_ = lineNumber;
}

std::uint64_t LineReader::Size() const {
  struct stat status {};
  return ::fstat(fd_, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

LineReader::Status LineReader::Next(std::string_view& line) {
  for (;;) {
    const char* begin = buffer_.data() + start_;
    const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', filled_ - start_));
    if (newline != nullptr) {
      const auto length = static_cast<std::size_t>(newline - begin) + 1;
      if (length > longestLine_) return Status::kTooLong;
      line = std::string_view(begin, length);
      lineOffset_ = bufferOffset_ + start_;
      ++lineNumber_;
      start_ += length;
      return Status::kLine;
    }
    // The newline counts too: with a limit of 10, ten bytes without one already mean a line of at
    // least 11.
    if (filled_ - start_ >= longestLine_) return Status::kTooLong;
    if (atEnd_) return Status::kEnd;
    if (!Fill()) return Status::kFailed;
  }
}

// Moves the unread rest to the front and reads more after it.
bool LineReader::Fill() {
  std::memmove(buffer_.data(), buffer_.data() + start_, filled_ - start_);
  bufferOffset_ += start_;
  filled_ -= start_;
  start_ = 0;
  const std::uint64_t at = bufferOffset_ + filled_;
  // Unsigned, so `offset` must not lie beyond `end` in Seek. With end_ 100 and 90 bytes reached,
  // at most 10 are read. The buffer itself is never full here, because Next reports kTooLong
  // first.
  const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - filled_, end_ - at));
  if (room == 0) {
    atEnd_ = true;
    return true;
  }
  ssize_t got = 0;
  do {
    got = ::pread(fd_, buffer_.data() + filled_, room, static_cast<off_t>(at));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    failure_ = "cannot read '" + path_ + "': " + SystemReason(errno);
    return false;
  }
  filled_ += static_cast<std::size_t>(got);
  // Only a read of zero bytes marks the end; a short one is followed by another.
  atEnd_ = got == 0;
  return true;
}

}  // namespace quillmere::experiments
