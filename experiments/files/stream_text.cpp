// SPDX-License-Identifier: MIT
#include "experiments/files/stream_text.h"

#include <algorithm>
#include <cerrno>

#include "experiments/files/file_output.h"

namespace quillmere::experiments {

// Reads chunks of up to 64 KiB until `most` bytes are held or none arrive, then tells a read error
// (badbit) from a plain end of input.
Status ReadStreamText(std::istream& in, std::size_t most, const std::string& name, std::string& text) {
  text.clear();
  errno = 0;
  // read() sets badbit rather than throw.
  for (char chunk[64 * 1024];
       text.size() < most &&
       in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, most - text.size()))).gcount() > 0;) {
    // The last read may fall short and set failbit, yet its bytes still count.
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (!in.bad()) return {};
  return UsageFailure("cannot read " + name + (errno != 0 ? ": " + SystemReason(errno) : std::string()));
}

}  // namespace quillmere::experiments
