// SPDX-License-Identifier: MIT
#pragma once
// Text from outside (file and folder names, values read from files) as it
// appears in a one-line message: line breaks, terminal escapes and other
// control bytes written as \n, \r, \t or \xHH, so that a name can neither
// split the line nor change what the terminal shows.

#include <string>
#include <string_view>

namespace quillmere::experiments {

std::string Escaped(std::string_view text);

}  // namespace quillmere::experiments
