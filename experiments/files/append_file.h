// SPDX-License-Identifier: MIT
#pragma once
// A file that only grows, written in whole chunks: each Append hands its text
// to the system in one go (retrying only the unwritten rest), so a process
// killed between two appends leaves every earlier chunk whole. A kill inside
// an append, or a crash of the machine, can still cut the last chunk; readers
// of these files drop a trailing line without its newline.
//
// Every call that fails keeps the file's name and the system's reason in
// Failure(); the caller reports it and stops.

#include <string>
#include <string_view>

namespace quillmere::experiments {

class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile();  // closes unchecked: only a file abandoned after a reported failure is left to it
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Opens (creating it when missing) for appending; false when impossible.
  bool Open(const std::string& path);
  // The same, emptying the file first.
  bool OpenEmpty(const std::string& path);
  bool Append(std::string_view text);
  // Waits until the system has stored the content on its disk.
  bool Sync();
  bool Close();

  // "cannot write 'PATH': REASON" after a call that returned false.
  const std::string& Failure() const { return failure_; }
  // The system's error number of that failure.
  int ErrorNumber() const { return errnum_; }

 private:
  bool OpenWith(const std::string& path, int flags);
  bool Fail();

  int fd_ = -1;
  std::string path_;
  std::string failure_;
  int errnum_ = 0;
};

}  // namespace quillmere::experiments
