// SPDX-License-Identifier: MIT
#include "experiments/files/escaped_text.h"

#include <cstdio>

namespace quillmere::experiments {

// Copies text byte by byte, turning control bytes into visible escapes; bytes from 0x80 up pass
// unchanged, which keeps UTF-8 whole.
std::string Escaped(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (const char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      // Four characters and the terminating null: byte 0x1b becomes \x1b.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      text += hex;
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace quillmere::experiments
