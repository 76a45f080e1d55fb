// SPDX-License-Identifier: MIT
#pragma once
// Text of a stream such as standard input, read in bounded memory: an
// endless pipe is judged by its start.

#include <cstddef>
#include <istream>
#include <string>

#include "experiments/failure.h"

namespace quillmere::experiments {

// Up to `most` bytes of `in` into `text` (exactly `most` where it holds more);
// a failure to read names the stream as `name`.
Status ReadStreamText(std::istream& in, std::size_t most, const std::string& name, std::string& text);

}  // namespace quillmere::experiments
