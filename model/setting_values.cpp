// SPDX-License-Identifier: MIT
#include "model/setting_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "model/settings.h"

namespace quillmere {
namespace {

// Turns the text of four settings into values, checks the same settings given as numbers, and
// writes two of them back as text. A parser reads its whole text with the small readers here,
// tests the range, and assigns its output only once the text is accepted, so a refusal leaves the
// caller's value as it was. Success is an empty optional and a refusal a filled one, so a result
// that tests true means failure. No state is kept between calls.
constexpr const char* kProbability = "a probability from 0 to 1, written as a decimal (such as 0.05)";
constexpr const char* kDimSizes = "a whole number of traits from 1 to 10";
constexpr const char* kInitialDists =
    "a trait threshold from 0 to 1 (such as 0.4) or shares of the trait pairs 11:10:01:00 in eighths that sum to 8 "
    "(such as 3:1:1:3)";
constexpr const char* kDistances = "nb or a whole exponent from 0 to 8";

SettingError Refuse(const char* setting, std::string_view text, const std::string& allowed) {
  return {setting, "'" + std::string(text) + "' is not " + allowed};
}

// Whether a decimal too far from 1 for a double lies below 1: the order of
// its first significant digit plus its exponent is negative.
bool BelowOne(std::string_view text) {
  // ReadDecimal asks this only after from_chars has matched the whole text as a number, so the
  // scan need not check the syntax again.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const std::size_t e = std::min(text.find_first_of("eE"), text.size());
  long long exponent = 0;
  if (e < text.size()) {
    std::string_view digits = text.substr(e + 1);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    // An exponent too long even for long long settles the matter by its sign alone, since
    // ReadDecimal needs just the side of 1.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc()) return negative;
    if (negative) exponent = -exponent;
  }
  const std::string_view mantissa = text.substr(0, e);
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return true;  // zero
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  // The digit just left of the point has order 0 and the one just right of it -1. "12.5e-400"
  // gives 1 - 400, and "0.001e-400" gives -3 - 400, both below one.
  const long long order =
      first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
  return order + exponent < 0;
}

}  // namespace

std::optional<double> ReadDecimal(std::string_view text) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || end != text.data() + text.size()) return std::nullopt;
  // from_chars reports too large and too small with the same error and leaves value untouched, so
  // BelowOne tells them apart: "1e-400" becomes 0, "1e400" is refused.
  if (ec == std::errc::result_out_of_range && BelowOne(text)) return 0.0;
  if (ec != std::errc()) return std::nullopt;
  // Negative zero compares equal to 0.0, so this replaces it with the positive one and the sign
  // bit goes no further.
  return value == 0.0 ? 0.0 : value;
}

namespace {

// The whole text as digits only, at most two of them.
std::optional<int> ReadSmallWhole(std::string_view text) {
  int value = 0;
  if (text.empty() || text.size() > 2) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "-5" fits in two characters and from_chars accepts it for an int, hence the test for the sign.
  // Leading zeros pass: "08" is 8.
  if (ec != std::errc() || end != text.data() + text.size() || text[0] == '-') return std::nullopt;
  return value;
}

bool IsProbability(double p) { return p >= 0.0 && p <= 1.0; }  // false for NaN

std::optional<SettingError> ParsePairShares(std::string_view text, InitialDist& value) {
  std::array<int, 4> shares{};
  std::size_t start = 0;
  for (std::size_t k = 0; k < shares.size(); ++k) {
    // The first three shares end at a colon and the last takes the rest of the text. A fifth share
    // therefore stays in the last piece, as "3:0" in "3:1:1:3:0", and ReadSmallWhole refuses it.
    const std::size_t colon = k + 1 < shares.size() ? text.find(':', start) : text.size();
    const std::optional<int> share =
        colon == std::string_view::npos ? std::nullopt : ReadSmallWhole(text.substr(start, colon - start));
    if (!share) return Refuse("initial-dist", text, kInitialDists);
    shares[k] = *share;
    start = colon + 1;
  }
  const InitialDist dist = InitialDist::PairShares(shares[0], shares[1], shares[2], shares[3]);
  // The check's complaint starts with "has", so the quoted text goes in front as its subject:
  // '4:4:4:4' has shares summing to 16 eighths, not 8.
  if (auto error = CheckInitialDist(dist))
    return SettingError{error->setting, "'" + std::string(text) + "' " + error->complaint};
  value = dist;
  return std::nullopt;
}

}  // namespace

std::optional<SettingError> CheckPMutation(double p) {
  if (IsProbability(p)) return std::nullopt;
  return SettingError{"pmutation", std::to_string(p) + " is not " + kProbability};
}

std::optional<SettingError> CheckDimSize(int dimSize) {
  if (dimSize >= kMinDimSize && dimSize <= kLargestDimSize) return std::nullopt;
  return SettingError{"dimsize", std::to_string(dimSize) + " is not " + kDimSizes};
}

std::optional<SettingError> CheckInitialDist(const InitialDist& dist) {
  if (dist.kind == InitialDist::Kind::Threshold) {
    if (IsProbability(dist.threshold)) return std::nullopt;
    return SettingError{"initial-dist", "the threshold " + std::to_string(dist.threshold) + " is not from 0 to 1"};
  }
  int sum = 0;
  for (const int share : dist.shares) {
    // Each share is bounded before it is added, so the sum stays within 32 and a negative share
    // cannot make up for a large one, as in 9, -1, 0, 0.
    if (share < 0 || share > 8) return SettingError{"initial-dist", "has a share outside 0 to 8 eighths"};
    sum += share;
  }
  if (sum == 8) return std::nullopt;
  return SettingError{"initial-dist", "has shares summing to " + std::to_string(sum) + " eighths, not 8"};
}

std::optional<SettingError> CheckDistancePar(const DistancePar& distance) {
  // With nb the exponent must be 0, because the defaulted comparison looks at both fields and two
  // nb values should be equal.
  if (distance.nb ? distance.exponent == 0 : distance.exponent >= 0 && distance.exponent <= kLargestExponent) {
    return std::nullopt;
  }
  return SettingError{"distance", "the exponent " + std::to_string(distance.exponent) + " is not from 0 to 8"};
}

std::optional<SettingError> ParsePMutation(std::string_view text, double& value) {
  const std::optional<double> p = ReadDecimal(text);
  if (!p || !IsProbability(*p)) return Refuse("pmutation", text, kProbability);
  value = *p;
  return std::nullopt;
}

std::optional<SettingError> ParseDimSize(std::string_view text, int& value) {
  const std::optional<int> dimSize = ReadSmallWhole(text);
  // The check serves only as a yes or no here; its own message is dropped for one that quotes the
  // text as typed.
  if (!dimSize || CheckDimSize(*dimSize)) return Refuse("dimsize", text, kDimSizes);
  value = *dimSize;
  return std::nullopt;
}

std::optional<SettingError> ParseInitialDist(std::string_view text, InitialDist& value) {
  // A colon picks the form, as no decimal contains one; from there the text is judged by that form
  // alone.
  if (text.find(':') != std::string_view::npos) return ParsePairShares(text, value);
  const std::optional<double> t = ReadDecimal(text);
  if (!t || !IsProbability(*t)) return Refuse("initial-dist", text, kInitialDists);
  value = InitialDist::Threshold(*t);
  return std::nullopt;
}

std::optional<SettingError> ParseDistancePar(std::string_view text, DistancePar& value) {
  if (text == "nb") {
    value = DistancePar::Nb();
    return std::nullopt;
  }
  const std::optional<int> e = ReadSmallWhole(text);
  if (e && !CheckDistancePar(DistancePar::Exponent(*e))) {
    value = DistancePar::Exponent(*e);
    return std::nullopt;
  }
  // The text is already refused, and this second reading only picks the message: "2.5" gets the
  // reason real exponents are not taken, "9" the plain list of allowed values.
  if (const std::optional<double> real = ReadDecimal(text); real && *real != std::floor(*real)) {
    return Refuse("distance", text,
                  std::string(kDistances) +
                      " (real exponents are refused: d^e could not be formed to the same bits "
                      "on every platform)");
  }
  return Refuse("distance", text, kDistances);
}

std::string InitialDistText(const InitialDist& dist) {
  if (dist.kind == InitialDist::Kind::PairShares) {
    const auto& s = dist.shares;
    return std::to_string(s[0]) + ':' + std::to_string(s[1]) + ':' + std::to_string(s[2]) + ':' + std::to_string(s[3]);
  }
  char text[32];
  // Without a precision to_chars writes the shortest digits that read back to the same double, at
  // most 24 characters, so the buffer suffices.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, dist.threshold);
  return std::string(text, ec == std::errc() ? end : text);
}

std::string DistanceParText(const DistancePar& distance) {
  return distance.nb ? "nb" : std::to_string(distance.exponent);
}

}  // namespace quillmere
