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
      failure_(std::move(other.failure_)),
      compressed_(other.compressed_),
      inflater_(std::move(other.inflater_)),
      member_(std::move(other.member_)),
      cutMember_(std::move(other.cutMember_)),
      memberAt_(other.memberAt_),
      memberStart_(other.memberStart_),
      memberEnd_(other.memberEnd_),
      nextOffset_(other.nextOffset_),
      readAt_(other.readAt_) {
  other.fd_ = -1;
}

bool LineReader::Open(const std::string& path, std::size_t longestLine, bool compressed) {
  path_ = path;
  longestLine_ = longestLine;
  compressed_ = compressed;
  if (compressed) inflater_ = std::make_unique<gzip::MemberReader>();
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
  lineNumber_ = lineNumber;
  member_.clear();
  cutMember_.clear();
  memberAt_ = 0;
  memberStart_ = memberEnd_ = nextOffset_ = readAt_ = offset;
}

std::uint64_t LineReader::Size() const {
  struct stat status {};
  return ::fstat(fd_, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

LineReader::Status LineReader::Next(std::string_view& line) {
  if (compressed_) return NextCompressed(line);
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
    if (filled_ - start_ >= longestLine_) return Status::kTooLong;
    if (atEnd_) return Status::kEnd;
    if (!Fill()) return Status::kFailed;
  }
}

LineReader::Status LineReader::NextCompressed(std::string_view& line) {
  while (memberAt_ == member_.size()) {
    if (const Status read = ReadMember(); read != Status::kLine) return read;
  }
  const char* begin = member_.data() + memberAt_;
  const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', member_.size() - memberAt_));
  if (newline == nullptr) {
    // The tables' members end with their last row's newline.
    failure_ = "'" + path_ + "' holds a compressed member at byte " + std::to_string(memberStart_) +
               " that ends within a line";
    return Status::kFailed;
  }
  const auto length = static_cast<std::size_t>(newline - begin) + 1;
  if (length > longestLine_) return Status::kTooLong;
  line = std::string_view(begin, length);
  lineOffset_ = memberStart_;
  ++lineNumber_;
  memberAt_ += length;
  nextOffset_ = memberAt_ == member_.size() ? memberEnd_ : memberStart_;
  return Status::kLine;
}

// The next whole member into member_: kLine when read, kEnd where none
// begins or one is cut short (its text so far left in member_), kFailed.
LineReader::Status LineReader::ReadMember() {
  member_.clear();
  memberAt_ = 0;
  memberStart_ = readAt_;
  inflater_->Restart();
  bool begun = false;
  for (;;) {
    if (start_ == filled_) {
      const std::size_t room =
          static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), end_ > readAt_ ? end_ - readAt_ : 0));
      ssize_t got = 0;
      if (room > 0) {
        do {
          got = ::pread(fd_, buffer_.data(), room, static_cast<off_t>(readAt_));
        } while (got < 0 && errno == EINTR);
      }
      if (got < 0) {
        failure_ = "cannot read '" + path_ + "': " + SystemReason(errno);
        return Status::kFailed;
      }
      if (got == 0) {
        if (begun) cutMember_ = std::move(member_);
        member_.clear();
        return Status::kEnd;
      }
      bufferOffset_ = readAt_;
      start_ = 0;
      filled_ = static_cast<std::size_t>(got);
    }
    std::size_t used = 0;
    const gzip::MemberReader::Result result =
        inflater_->Read(buffer_.data() + start_, filled_ - start_, used, member_, kLargestMember + 1);
    begun = begun || used > 0;
    start_ += used;
    readAt_ += used;
    if (result == gzip::MemberReader::Result::kDamaged || member_.size() > kLargestMember) {
      failure_ = "'" + path_ + "' holds damaged compressed data in its member at byte " + std::to_string(memberStart_);
      member_.clear();
      return Status::kFailed;
    }
    if (result == gzip::MemberReader::Result::kMemberEnd) {
      memberEnd_ = readAt_;
      return Status::kLine;
    }
  }
}

// Moves the unread rest to the front and reads more after it.
bool LineReader::Fill() {
  std::memmove(buffer_.data(), buffer_.data() + start_, filled_ - start_);
  bufferOffset_ += start_;
  filled_ -= start_;
  start_ = 0;
  const std::uint64_t at = bufferOffset_ + filled_;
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
  atEnd_ = got == 0;
  return true;
}

}  // namespace quillmere::experiments
