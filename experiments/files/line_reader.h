// SPDX-License-Identifier: MIT
#pragma once
// The complete lines of (part of) a file, read through a buffer of fixed
// size, so that tables of any size are read in bounded memory. A line is
// handed out with its newline; text after the last newline (a line cut by an
// interruption) is not handed out. The reader is told the longest line the
// file may hold (for a table: what its columns can write) and says when a
// line is longer, rather than reading on without end.
//
// A compressed file is a sequence of whole gzip members (gzip/gzip_member.h),
// each a run's rows of a table; its lines are handed out once their member
// has been read whole and checked, so that a member cut by an interruption
// hands out none. Offsets are then the file's own, at members' bounds: a
// line's is its member's start, and the offset after it is its member's end
// where it is the member's last line (else its member's start). Memory then
// holds one member.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gzip/gzip_member.h"

namespace quillmere::experiments {

class LineReader {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;  // or the longest line and a byte, when more

  LineReader() = default;
  ~LineReader();
  LineReader(LineReader&& other) noexcept;
  LineReader& operator=(LineReader&&) = delete;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens for reading from the start, lines of at most `longestLine` bytes
  // (newline included), of a compressed file where `compressed` (see
  // above); on failure Failure() says why.
  bool Open(const std::string& path, std::size_t longestLine, bool compressed = false);
  // Goes on from `offset`, the start of line number `lineNumber`, and reads nothing at or after `end`.
  void Seek(std::uint64_t offset, std::uint64_t lineNumber, std::uint64_t end);

  enum class Status {
    kLine,     // `line` is the next complete line
    kEnd,      // no complete line follows (a cut line may)
    kTooLong,  // the next line is longer than LongestLine()
    kFailed,   // the system could not read (Failure() says why)
  };
  Status Next(std::string_view& line);

  std::uint64_t LineOffset() const { return lineOffset_; }  // of the line handed out last
  std::uint64_t LineNumber() const { return lineNumber_; }  // its number, from 1
  std::uint64_t NextOffset() const { return compressed_ ? nextOffset_ : bufferOffset_ + start_; }  // just after it
  std::uint64_t Size() const;                                                                      // of the whole file
  std::size_t LongestLine() const { return longestLine_; }
  const std::string& Failure() const { return failure_; }
  // Compressed: the text read of a member cut short at the end, if any.
  const std::string& CutMemberText() const { return cutMember_; }

  // The largest text one member may hold: far more than a run's rows.
  static constexpr std::size_t kLargestMember = std::size_t{1} << 30;

 private:
  bool Fill();
  Status NextCompressed(std::string_view& line);
  Status ReadMember();

  int fd_ = -1;
  std::string path_;
  std::size_t longestLine_ = 0;
  std::vector<char> buffer_;
  std::uint64_t bufferOffset_ = 0;  // file offset of buffer_[0]
  std::size_t start_ = 0;           // next unread byte in buffer_
  std::size_t filled_ = 0;
  std::uint64_t end_ = UINT64_MAX;
  bool atEnd_ = false;
  std::uint64_t lineOffset_ = 0;
  std::uint64_t lineNumber_ = 0;
  std::string failure_;

  // Compressed: the member whose lines are handed out, its place in the
  // file, and the bytes read ahead of it.
  bool compressed_ = false;
  std::unique_ptr<gzip::MemberReader> inflater_;
  std::string member_;
  std::string cutMember_;     // what a member cut short at the end holds
  std::size_t memberAt_ = 0;  // next unread byte of member_
  std::uint64_t memberStart_ = 0;
  std::uint64_t memberEnd_ = 0;
  std::uint64_t nextOffset_ = 0;
  std::uint64_t readAt_ = 0;  // file offset of the next byte to inflate
};

}  // namespace quillmere::experiments
