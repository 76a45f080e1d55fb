// SPDX-License-Identifier: MIT
#include "experiments/settings/setting_spellings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>

namespace quillmere::experiments {
namespace {

// The complaint of a refused value, without the setting's name (the option names it).
std::string Complaint(const std::optional<SettingError>& error) { return error ? error->complaint : std::string(); }

// The value of a spelling that passed its check.
template <class T>
std::function<T(const std::string&)> ValueOf(std::optional<SettingError> (*parse)(std::string_view, T&)) {
  return [parse](const std::string& text) {
    T value{};
    parse(text, value);
    return value;
  };
}

// Whether a decimal too far from 1 for a double lies below 1: the order of
// its first significant digit plus its exponent is negative.
bool BelowOne(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const std::size_t e = std::min(text.find_first_of("eE"), text.size());
  long long exponent = 0;
  if (e < text.size()) {
    std::string_view digits = text.substr(e + 1);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc()) return negative;
    if (negative) exponent = -exponent;
  }
  const std::string_view mantissa = text.substr(0, e);
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return true;  // zero
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const long long order =
      first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
  return order + exponent < 0;
}

// A decimal to its nearest double: one too small for a double is 0, as it
// is nearest; "-0" is 0. Nothing for anything else, a number too large included.
std::optional<double> ReadDecimal(const std::string& value) {
  double p = 0.0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), p);
  if (value.empty() || end != value.data() + value.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range && BelowOne(value)) return 0.0;
  if (ec != std::errc()) return std::nullopt;
  return p == 0.0 ? 0.0 : p;
}

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    entries.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) return entries;
    start = comma + 1;
  }
}

// Reads a comma-separated list: each entry passes `check` and is converted by
// `convert`; no entry may stand for a value listed before it.
template <class T>
std::string ReadList(const std::string& list, const std::function<std::string(const std::string&)>& check,
                     const std::function<T(const std::string&)>& convert, std::vector<T>& values) {
  values.clear();
  for (const auto& entry : SplitList(list)) {
    if (entry.empty()) return "'" + list + "' has an empty entry";
    if (std::string complaint = check(entry); !complaint.empty()) return complaint;
    const T value = convert(entry);
    if (std::find(values.begin(), values.end(), value) != values.end()) return "'" + entry + "' is listed twice";
    values.push_back(value);
  }
  return {};
}

}  // namespace

std::string CheckWholeNumber(const std::string& value, std::uint64_t low, std::uint64_t high, const std::string& what) {
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high) {
    return "'" + value + "' is not " + what;
  }
  return {};
}

std::uint64_t WholeNumberOf(const std::string& value) {
  std::uint64_t n = 0;
  std::from_chars(value.data(), value.data() + value.size(), n);
  return n;
}

double PMutationOf(const std::string& value) { return ReadDecimal(value).value_or(0.0); }

int RadiusOf(const std::string& value) { return value == "max" ? 0 : static_cast<int>(WholeNumberOf(value)); }

std::string CheckRounds(const std::string& value) {
  return CheckWholeNumber(value, 1, std::numeric_limits<std::int32_t>::max(), "a positive whole number");
}

std::string CheckPMutation(const std::string& value) {
  const std::optional<double> p = ReadDecimal(value);
  if (!p || !(*p >= 0.0 && *p <= 1.0)) return "'" + value + "' is not a probability from 0 to 1";
  return {};
}

std::string CheckSize(const std::string& value) {
  return CheckWholeNumber(value, kMinSide, kMaxSide,
                          "a side from " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide));
}

std::string CheckRadius(const std::string& value) {
  if (value == "max") return {};
  return CheckWholeNumber(value, 1, static_cast<std::uint64_t>(LargestRadius(kMaxSide)),
                          "max or a whole number from 1 (below half the side)");
}

std::string RadiusText(int radius) { return radius == 0 ? "max" : std::to_string(radius); }

std::string CheckRadiiFitSides(const std::vector<int>& radii, const std::vector<int>& sides) {
  for (const int radius : radii) {
    for (const int side : sides) {
      if (radius > LargestRadius(side)) {
        return "--radius: " + std::to_string(radius) + " does not fit a side of " + std::to_string(side) +
               " (rings must stay below half the side: at most " + std::to_string(LargestRadius(side)) + ")";
      }
    }
  }
  return {};
}

std::string PMutationText(double pMutation) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, pMutation);
  return std::string(text, ec == std::errc() ? end : text);
}

std::string CheckDimSize(const std::string& value) {
  int dimSize = 0;
  return Complaint(ParseDimSize(value, dimSize));
}

std::string CheckInitialDist(const std::string& value) {
  InitialDist dist;
  return Complaint(ParseInitialDist(value, dist));
}

std::string CheckDistance(const std::string& value) {
  DistancePar distance;
  return Complaint(ParseDistancePar(value, distance));
}

std::string ReadRoundsList(const std::string& list, std::vector<std::int32_t>& values) {
  return ReadList<std::int32_t>(
      list, CheckRounds, [](const std::string& v) { return static_cast<std::int32_t>(WholeNumberOf(v)); }, values);
}

std::string ReadPMutationList(const std::string& list, std::vector<double>& values) {
  return ReadList<double>(list, CheckPMutation, PMutationOf, values);
}

std::string ReadDimSizeList(const std::string& list, std::vector<int>& values) {
  return ReadList<int>(list, CheckDimSize, ValueOf<int>(ParseDimSize), values);
}

std::string ReadInitialDistList(const std::string& list, std::vector<InitialDist>& values) {
  return ReadList<InitialDist>(list, CheckInitialDist, ValueOf<InitialDist>(ParseInitialDist), values);
}

std::string ReadDistanceList(const std::string& list, std::vector<DistancePar>& values) {
  return ReadList<DistancePar>(list, CheckDistance, ValueOf<DistancePar>(ParseDistancePar), values);
}

std::string ReadSizeList(const std::string& list, std::vector<int>& values) {
  return ReadList<int>(
      list, CheckSize, [](const std::string& v) { return static_cast<int>(WholeNumberOf(v)); }, values);
}

std::string ReadRadiusList(const std::string& list, std::vector<int>& values) {
  return ReadList<int>(list, CheckRadius, RadiusOf, values);
}

}  // namespace quillmere::experiments
