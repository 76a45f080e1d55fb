// SPDX-License-Identifier: MIT
#pragma once
// Gzip members (RFC 1952), each a whole compressed text with its own CRC, so
// that a file of members appended one after another reads as one text (gzip,
// zcat, pandas and R read it directly), and a file cut short keeps every
// member before the cut whole and checked.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quillmere::gzip {

// Whether this build can make and read members; when not, why in one line.
bool Available(std::string& why);

// `text` as one whole member; empty where unavailable.
std::string Member(std::string_view text);

// Reads members one after another from bytes handed in pieces, each member's
// text checked against its CRC and length.
class MemberReader {
 public:
  MemberReader();
  ~MemberReader();
  MemberReader(const MemberReader&) = delete;
  MemberReader& operator=(const MemberReader&) = delete;

  // Begins a member at the next byte handed in.
  void Restart();

  enum class Result {
    kMore,       // all of `in` used, the member goes on
    kMemberEnd,  // the member ended (and checked) after `used` bytes of `in`
    kDamaged,    // not a gzip member, or one whose data or check is wrong
  };
  // Inflates from `in`, appending the member's text to `text` (kMore once
  // `text` holds `limit` bytes, whatever is left); `used` says how many bytes
  // of `in` were taken.
  Result Read(const char* in, std::size_t size, std::size_t& used, std::string& text, std::size_t limit = SIZE_MAX);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillmere::gzip
