// SPDX-License-Identifier: MIT
#pragma once
// The complete lines of (part of) a file, read through a buffer of fixed
// size, so that tables of any size are read in bounded memory. A line is
// handed out with its newline; text after the last newline (a line cut by an
// interruption) is not handed out. The reader is told the longest line the
// file may hold (for a table: what its columns can write) and says when a
// line is longer, rather than reading on without end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // (newline included); on failure Failure() says why.
  bool Open(const std::string& path, std::size_t longestLine);
  // Goes on from `offset`, the start of line number `lineNumber`, and reads nothing at or after `end`.
  void Seek(std::uint64_t offset, std::uint64_t lineNumber, std::uint64_t end);

  enum class Status {
    kLine,     // `line` is the next complete line
    kEnd,      // no complete line follows (a cut line may)
    kTooLong,  // the next line is longer than LongestLine()
    kFailed,   // the system could not read (Failure() says why)
  };
  Status Next(std::string_view& line);

  std::uint64_t LineOffset() const { return lineOffset_; }             // of the line handed out last
  std::uint64_t LineNumber() const { return lineNumber_; }             // its number, from 1
  std::uint64_t NextOffset() const { return bufferOffset_ + start_; }  // just after it
  std::uint64_t Size() const;                                          // of the whole file
  std::size_t LongestLine() const { return longestLine_; }
  const std::string& Failure() const { return failure_; }

 private:
  bool Fill();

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
};

}  // namespace quillmere::experiments
