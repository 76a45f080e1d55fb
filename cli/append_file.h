#pragma once
// A file that only grows, written in whole chunks: each Append hands its text
// to the system in one go (retrying only the unwritten rest), so a process
// killed between two appends leaves every earlier chunk whole. A kill inside
// an append, or a crash of the machine, can still cut the last chunk; readers
// of these files drop a trailing line without its newline.

#include <string>
#include <string_view>

namespace quillmere::cli {

class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Opens (creating it when missing) for appending; false when impossible.
  bool Open(const std::string& path);
  bool Append(std::string_view text);

 private:
  int fd_ = -1;
};

}  // namespace quillmere::cli
