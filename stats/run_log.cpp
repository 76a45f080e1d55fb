// SPDX-License-Identifier: MIT
#include "stats/run_log.h"

#include <charconv>

namespace quillmere {
namespace {

// A log line is built in a text of at most 50 characters.
constexpr std::size_t kLineCapacity = 50;

void AppendCut(std::string& t, std::string_view more) {
  t += more;
  if (t.size() > kLineCapacity) t.resize(kLineCapacity);
}

}  // namespace

std::string FixedPoint4(double value, char decimalSeparator) {
  if (value == 0.0) value = 0.0;  // drops the sign of a negative zero
  // to_chars ignores the C locale, which a GUI toolkit may have switched.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  std::string text(buffer, result.ptr);
  if (text.rfind("-0.0000", 0) == 0) text.erase(0, 1);
  for (char& ch : text) {
    if (ch == '.') ch = decimalSeparator;
  }
  return text;
}

std::string StartLine(std::int32_t Round, double Entropy, char decimalSeparator) {
  std::string t;
  AppendCut(t, std::to_string(Round) + " : ");
  AppendCut(t, FixedPoint4(Entropy, decimalSeparator));
  return t;
}

std::string RoundLine(std::int32_t Round, std::int32_t Improved, double Entropy, char decimalSeparator) {
  std::string t;
  AppendCut(t, std::to_string(Round) + " : ");
  AppendCut(t, std::to_string(Improved) + "  ");
  AppendCut(t, FixedPoint4(Entropy, decimalSeparator));
  return t;
}

}  // namespace quillmere
