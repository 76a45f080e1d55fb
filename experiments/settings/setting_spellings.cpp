// SPDX-License-Identifier: MIT
#include "experiments/settings/setting_spellings.h"

#include <charconv>

namespace quillmere::experiments {

std::string CheckWholeNumber(const std::string& value, std::uint64_t low, std::uint64_t high, const std::string& what) {
  std::uint64_t n = 0;
  // from_chars takes no sign or leading blank and reports overflow in `ec`; the test of `end`
  // refuses trailing text such as "12x".
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high) {
    return "'" + value + "' is not " + what;
  }
  return {};
}

std::uint64_t WholeNumberOf(const std::string& value) {
  std::uint64_t n = 0;
  // The result goes unchecked: "12x" would give 12, and text without leading digits 0.
  std::from_chars(value.data(), value.data() + value.size(), n);
  return n;
}

}  // namespace quillmere::experiments
