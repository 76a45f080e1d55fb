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
  // Parsed into a local first, so a refused text leaves the settings as they were. As in all the
  // readers here, an empty result means the value was taken.
  T value{};
  if (auto error = parse(text, value)) return error->complaint;
  settings.*field = value;
  return {};
}

std::string ReadRounds(std::string_view text, Settings& s) {
  std::int64_t n = 0;
  std::string complaint =
      ReadWholeNumber(text, 1, std::numeric_limits<std::int32_t>::max(), "a positive whole number", n);
  // The upper limit given above is the field's own maximum, so the narrowing cannot lose anything.
  if (complaint.empty()) s.maxRounds = static_cast<std::int32_t>(n);
  return complaint;
}

std::string ReadPMutation(std::string_view text, Settings& s) {
  const std::optional<double> p = ReadDecimal(text);
  // Written as a negated range so that NaN, for which both comparisons are false, is refused as
  // well.
  if (!p || !(*p >= 0.0 && *p <= 1.0)) return "'" + std::string(text) + "' is not a probability from 0 to 1";
  s.pMutation = *p;
  return {};
}

std::string ReadDimSize(std::string_view text, Settings& s) {
  std::int64_t n = 0;
  // The complaint spells the range out in words, so it has to change together with the two
  // constants.
  std::string complaint =
      ReadWholeNumber(text, kMinDimSize, kLargestDimSize, "a whole number of traits from 1 to 10", n);
  if (complaint.empty()) s.dimSize = static_cast<int>(n);
  return complaint;
}

std::string ReadInitialDist(std::string_view text, Settings& s) {
  return ReadValue<InitialDist, &Settings::initialDist>(text, s, ParseInitialDist);
}

// "4.0" as "4": a whole number written with a zero fraction, as spreadsheets
// and data frames write it; anything else as it is.
std::string_view WithoutZeroFraction(std::string_view text) {
  const std::size_t point = text.find('.');
  if (point == 0 || point == std::string_view::npos || point + 1 == text.size()) return text;
  // The first character that is not a digit must be the point itself, which keeps signs and
  // exponents out: "12.00" becomes "12", while "-4.0", "4.5", "4." and ".0" stay as they are.
  const bool digits = text.find_first_not_of("0123456789") == point;
  const bool zeros = text.find_first_not_of('0', point + 1) == std::string_view::npos;
  return digits && zeros ? text.substr(0, point) : text;
}

// Tries "12.0" as "12" first. Only after a refusal is the original text parsed, so that the
// complaint quotes what was typed.
std::string ReadDistance(std::string_view text, Settings& s) {
  std::string complaint =
      ReadValue<DistancePar, &Settings::distancePar>(WithoutZeroFraction(text), s, ParseDistancePar);
  // Refused as written, not as the whole number it was taken for.
  return complaint.empty() ? complaint : ReadValue<DistancePar, &Settings::distancePar>(text, s, ParseDistancePar);
}

std::string ReadSize(std::string_view text, Settings& s) {
  std::int64_t n = 0;
  // The range in the complaint is built from the constants and follows them.
  std::string complaint = ReadWholeNumber(
      text, kMinSide, kMaxSide, "a side from " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide), n);
  if (complaint.empty()) s.side = static_cast<int>(n);
  return complaint;
}

std::string ReadRadius(std::string_view text, Settings& s) {
  // The two words are handled before any digits are read. "max" is stored as 0, a value that
  // cannot be typed as a number because the range below starts at 1.
  if (text == "max" || text == "default") {
    s.radius = text == "max" ? 0 : kDefaultRadius;
    return {};
  }
  // The side may not be settled yet when this is read, so the limit is that of the largest side;
  // CheckCombination later holds the radius to the actual one.
  std::int64_t n = 0;
  std::string complaint =
      ReadWholeNumber(text, 1, LargestRadius(kMaxSide), "max or a whole number from 1 (below half the side)", n);
  if (complaint.empty()) s.radius = static_cast<int>(n);
  return complaint;
}

// The reverse of ReadRadius: each text it gives reads back to the same radius. A typed number
// equal to kDefaultRadius comes out as "default".
std::string RadiusText(const Settings& s) {
  if (s.radius == 0) return "max";
  return s.radius == kDefaultRadius ? "default" : std::to_string(s.radius);
}

std::string Shortest(double value) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

// One row per setting, pairing the function that reads its text with one that writes it. Keep the
// two in step, so that a written value can be read again. The help texts spell their ranges
// literally and do not follow the constants the readers use.
const std::array<SettingAxis, 7> kAxes{{
    {"rounds", "rounds", "max-rounds", "N", "Round limit, 1 to 2147483647", "50|100|150|500", AxisKind::kWhole, false,
     AxisShown::kAlways, 4, 0, ReadRounds, [](const Settings& s) { return std::to_string(s.maxRounds); }},
    {"pmutation", "pmutation", "pmutation", "P", "Flip probability per trait, 0 to 1", "0.1|0.2|0.5", AxisKind::kReal,
     true, AxisShown::kAlways, 3, 0, ReadPMutation, [](const Settings& s) { return Shortest(s.pMutation); }},
    {"dimsize", "dimsize", "dimsize", "D", "Traits in use, 1 to 10", "1|2|4", AxisKind::kWhole, false,
     AxisShown::kAlways, 2, 0, ReadDimSize, [](const Settings& s) { return std::to_string(s.dimSize); }},
    {"initial-dist", "initial_dist", "initial-dist", "T|A:B:C:D",
     "Initial traits: a threshold T from 0 to 1 (each trait 1 below it) or pair shares A:B:C:D in eighths summing "
     "to 8",
     "0.5|0.4|3:1:1:3|1:1:3:3", AxisKind::kText, false, AxisShown::kAlways, 1, 7, ReadInitialDist,
     [](const Settings& s) { return InitialDistText(s.initialDist); }},
    {"distance", "distance", "distance", "nb|E", "Distance weights: nb or an exponent from 0 to 8", "nb|0|1|2|3|4",
     AxisKind::kText, true, AxisShown::kAlways, 0, 2, ReadDistance,
     [](const Settings& s) { return DistanceParText(s.distancePar); }},
    {"size", "size", "side", "L", "Side of the torus, 5 to 2000", "50", AxisKind::kWhole, false,
     AxisShown::kInRunsTable, 6, 0, ReadSize, [](const Settings& s) { return std::to_string(s.side); }},
    {"radius", "radius", "radius", "R|max",
     "Largest distance of the score, below half the side, or max: the largest the side allows (default: 24, the "
     "window's reach, or the largest a smaller side allows)",
     "", AxisKind::kWhole, false, AxisShown::kInRunsTable, 5, 0, ReadRadius, RadiusText},
}};

}  // namespace

// The view and the pointers from FindSettingAxis refer to this static table, so they stay valid
// while the program runs.
std::span<const SettingAxis> SettingAxes() { return kAxes; }

std::optional<SettingError> CheckCombination(const Settings& s) {
  // Tests what no single reader can, as it takes two settings together. The side limits rings on
  // the torus only; over a network the radius counts edges, so the test is skipped. A radius of 0
  // passes, being no fixed distance.
  if (!s.network && s.radius > LargestRadius(s.side)) {
    return SettingError{"radius", std::to_string(s.radius) + " does not fit a side of " + std::to_string(s.side) +
                                      " (rings must stay below half the side: at most " +
                                      std::to_string(LargestRadius(s.side)) + ")"};
  }
  return std::nullopt;
}

// Matches exactly, including case, against either spelling. An unknown name gives null, which
// callers must check for.
const SettingAxis* FindSettingAxis(std::string_view nameOrColumn) {
  for (const SettingAxis& axis : kAxes) {
    if (axis.name == nameOrColumn || axis.column == nameOrColumn) return &axis;
  }
  return nullptr;
}

// Sets value only on success; a refusal leaves it untouched and quotes the text as typed, with any
// zero fraction still on it.
std::string ReadWholeNumber(std::string_view text, std::int64_t low, std::int64_t high, std::string_view what,
                            std::int64_t& value) {
  const auto refused = [&] { return "'" + std::string(text) + "' is not " + std::string(what); };
  const std::string_view digits = WithoutZeroFraction(text);
  // Needed although from_chars checks too: that would take a leading minus sign. Empty text,
  // spaces and signs all stop here, while leading zeros pass, so "007" reads as 7.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return refused();
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n, 10);
  // A number too long for 64 bits is reported through ec, with n left at 0, so the error has to be
  // tested as well as the range.
  if (ec != std::errc() || end != digits.data() + digits.size() || n < low || n > high) return refused();
  value = n;
  return {};
}

}  // namespace quillmere
