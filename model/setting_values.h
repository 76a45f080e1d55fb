// SPDX-License-Identifier: MIT
#pragma once
// The values behind the settings, beyond the window's items: any mutation
// probability, 1 to 10 traits, an initial trait threshold or pair shares in
// eighths, and "nb" or a whole distance exponent 0..8. Every item the window
// offers is one of these values, with the same bits, so a run given the value
// is the run given the item. Front-ends parse text here and print the
// refusal's one line as it is.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

inline constexpr int kMinDimSize = 1;
inline constexpr int kLargestDimSize = 10;  // the ten trait bytes every agent holds
inline constexpr int kLargestExponent = 8;

// How the initial traits are drawn. A threshold t draws every trait as 1 when
// a real draw is below t ("0.5" and "0.4"); pair shares give the pairs of
// traits 1 and 2 in eighths, in the order 11, 10, 01, 00, from one integer
// draw 0..7, the other traits fair coins ("3:1:1:3" and "1:1:3:3").
struct InitialDist {
  enum class Kind { Threshold, PairShares };
  Kind kind = Kind::Threshold;
  double threshold = 0.0;       // Threshold: 0 <= t <= 1
  std::array<int, 4> shares{};  // PairShares: 11, 10, 01, 00; each 0..8, summing to 8
  static InitialDist Threshold(double t) { return {Kind::Threshold, t, {}}; }
  static InitialDist PairShares(int a, int b, int c, int d) { return {Kind::PairShares, 0.0, {a, b, c, d}}; }
  friend bool operator==(const InitialDist&, const InitialDist&) = default;
};

// The score's reach and weights: "nb" (ring 1 alone, the four adjacent
// cells on the window's torus, no self term) or an exponent e (weights d^e,
// self divisor 0.84^e).
struct DistancePar {
  bool nb = false;
  int exponent = 0;  // 0..kLargestExponent; 0 with nb
  static DistancePar Nb() { return {true, 0}; }
  static DistancePar Exponent(int e) { return {false, e}; }
  friend bool operator==(const DistancePar&, const DistancePar&) = default;
};

// Who is near whom on the torus: the diamond, cells at |dx| + |dy| = d in
// ring d (4d cells, the window's), or the square, cells at
// max(|dx|, |dy|) = d (8d cells); each difference the shorter way round.
enum class Neighbourhood { Diamond, Square };

// A refused value: the setting's name and what it allows, for one line.
struct SettingError {
  std::string setting;    // "pmutation", "dimsize", "initial-dist" or "distance"
  std::string complaint;  // "'11' is not a whole number from 1 to 10"
  std::string Line() const { return setting + ": " + complaint; }
};

// The whole text as a decimal to its nearest double: one too small for a
// double reads as 0, as it is nearest, and "-0" as 0; nothing for anything
// else, a number too large included.
std::optional<double> ReadDecimal(std::string_view text);

// Checks of values given as numbers (the front-ends' Python path).
std::optional<SettingError> CheckPMutation(double p);
std::optional<SettingError> CheckDimSize(int dimSize);
std::optional<SettingError> CheckInitialDist(const InitialDist& dist);
std::optional<SettingError> CheckDistancePar(const DistancePar& distance);

// Text as the runner and the module take it; `value` is written only on success.
// pmutation and thresholds: a decimal, read as its nearest double ("0.1" is
// the window's item); dimsize: a whole number; initial-dist: a threshold or
// "a:b:c:d"; distance: "nb" or a whole exponent.
std::optional<SettingError> ParsePMutation(std::string_view text, double& value);
std::optional<SettingError> ParseDimSize(std::string_view text, int& value);
std::optional<SettingError> ParseInitialDist(std::string_view text, InitialDist& value);
std::optional<SettingError> ParseDistancePar(std::string_view text, DistancePar& value);

// The shortest text that parses back to the same value: "0.4", "3:1:1:3", "nb", "4".
std::string InitialDistText(const InitialDist& dist);
std::string DistanceParText(const DistancePar& distance);

}  // namespace quillmere
