// SPDX-License-Identifier: MIT
#include "model/setting_axes.h"

#include <array>
#include <charconv>
#include <limits>

namespace quillmere {
namespace {

// A setting read by one of the values' parsers (model/setting_values.h) into its field.
template <class T, T Settings::*field>
std::string ReadValue(std::string_view text, Settings& settings,
                      std::optional<SettingError> (*parse)(std::string_view, T&)) {
  T value{};
  if (auto error = parse(text, value)) return error->complaint;
  settings.*field = value;
  return {};
}

std::string ReadRounds(std::string_view text, Settings& s) {
  std::int64_t n = 0;
  std::string complaint =
      ReadWholeNumber(text, 1, std::numeric_limits<std::int32_t>::max(), "a positive whole number", n);
  if (complaint.empty()) s.maxRounds = static_cast<std::int32_t>(n);
  return complaint;
}

std::string ReadPMutation(std::string_view text, Settings& s) {
  return ReadValue<double, &Settings::pMutation>(text, s, ParsePMutation);
}

std::string ReadDimSize(std::string_view text, Settings& s) {
  return ReadValue<int, &Settings::dimSize>(text, s, ParseDimSize);
}

std::string ReadInitialDist(std::string_view text, Settings& s) {
  return ReadValue<InitialDist, &Settings::initialDist>(text, s, ParseInitialDist);
}

std::string ReadDistance(std::string_view text, Settings& s) {
  return ReadValue<DistancePar, &Settings::distancePar>(text, s, ParseDistancePar);
}

std::string ReadSize(std::string_view text, Settings& s) {
  std::int64_t n = 0;
  std::string complaint = ReadWholeNumber(
      text, kMinSide, kMaxSide, "a side from " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide), n);
  if (complaint.empty()) s.side = static_cast<int>(n);
  return complaint;
}

std::string ReadRadius(std::string_view text, Settings& s) {
  if (text == "max") {
    s.radius = 0;
    return {};
  }
  std::int64_t n = 0;
  std::string complaint =
      ReadWholeNumber(text, 1, LargestRadius(kMaxSide), "max or a whole number from 1 (below half the side)", n);
  if (complaint.empty()) s.radius = static_cast<int>(n);
  return complaint;
}

std::string Shortest(double value) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

const std::array<SettingAxis, 7> kAxes{{
    {"rounds", "rounds", "max-rounds", "N", "Round limit, 1 to 2147483647", "50|100|150|500", AxisKind::kWhole, false,
     true, 4, ReadRounds, [](const Settings& s) { return std::to_string(s.maxRounds); }},
    {"pmutation", "pmutation", "pmutation", "P", "Flip probability per trait, 0 to 1", "0.1|0.2|0.5", AxisKind::kReal,
     true, true, 3, ReadPMutation, [](const Settings& s) { return Shortest(s.pMutation); }},
    {"dimsize", "dimsize", "dimsize", "D", "Traits in use, 1 to 10", "1|2|4", AxisKind::kWhole, false, true, 2,
     ReadDimSize, [](const Settings& s) { return std::to_string(s.dimSize); }},
    {"initial-dist", "initial_dist", "initial-dist", "T|A:B:C:D",
     "Initial traits: a threshold T from 0 to 1 (each trait 1 below it) or pair shares A:B:C:D in eighths summing "
     "to 8",
     "0.5|0.4|3:1:1:3|1:1:3:3", AxisKind::kText, false, true, 1, ReadInitialDist,
     [](const Settings& s) { return InitialDistText(s.initialDist); }},
    {"distance", "distance", "distance", "nb|E", "Distance weights: nb or an exponent from 0 to 8", "nb|0|1|2|3|4",
     AxisKind::kText, true, true, 0, ReadDistance, [](const Settings& s) { return DistanceParText(s.distancePar); }},
    {"size", "size", "side", "L", "Side of the torus, 5 to 2000", "50", AxisKind::kWhole, false, true, 6, ReadSize,
     [](const Settings& s) { return std::to_string(s.side); }},
    {"radius", "radius", "radius", "R|max",
     "Largest distance of the score, below half the side, or max: the largest the side allows", "", AxisKind::kWhole,
     false, true, 5, ReadRadius,
     [](const Settings& s) { return s.radius == 0 ? std::string("max") : std::to_string(s.radius); }},
}};

}  // namespace

std::span<const SettingAxis> SettingAxes() { return kAxes; }

std::optional<SettingError> CheckCombination(const Settings& s) {
  if (s.radius > LargestRadius(s.side)) {
    return SettingError{"radius", std::to_string(s.radius) + " does not fit a side of " + std::to_string(s.side) +
                                      " (rings must stay below half the side: at most " +
                                      std::to_string(LargestRadius(s.side)) + ")"};
  }
  return std::nullopt;
}

const SettingAxis* FindSettingAxis(std::string_view nameOrColumn) {
  for (const SettingAxis& axis : kAxes) {
    if (axis.name == nameOrColumn || axis.column == nameOrColumn) return &axis;
  }
  return nullptr;
}

std::string ReadWholeNumber(std::string_view text, std::int64_t low, std::int64_t high, std::string_view what,
                            std::int64_t& value) {
  const auto refused = [&] { return "'" + std::string(text) + "' is not " + std::string(what); };
  std::string_view digits = text;
  // A zero fraction, as spreadsheets and data frames write whole numbers: "4.0".
  if (const std::size_t point = digits.find('.'); point != std::string_view::npos) {
    const std::string_view fraction = digits.substr(point + 1);
    if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos) return refused();
    digits = digits.substr(0, point);
  }
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return refused();
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n, 10);
  if (ec != std::errc() || end != digits.data() + digits.size() || n < low || n > high) return refused();
  value = n;
  return {};
}

}  // namespace quillmere
