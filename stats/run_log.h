// SPDX-License-Identifier: MIT
#pragma once
// The run log's three line forms, and the sink they are appended to.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmere {

class RunLog {
 public:
  virtual ~RunLog() = default;
  virtual void Append(std::string_view line) = 0;
};

// Keeps no line: for runs timed with their log formed as a front-end forms it.
class DiscardLog final : public RunLog {
 public:
  void Append(std::string_view /*line*/) override {}
};

// Entropy with exactly four decimals, never "-0.0000".
std::string FixedPoint4(double value, char decimalSeparator = '.');

std::string StartLine(std::int32_t Round, double Entropy, char decimalSeparator = '.');
std::string RoundLine(std::int32_t Round, std::int32_t Improved, double Entropy, char decimalSeparator = '.');
inline constexpr std::string_view kClosingLine = "Normal End of Job";

}  // namespace quillmere
