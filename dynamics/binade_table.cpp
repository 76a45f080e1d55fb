// SPDX-License-Identifier: MIT
#include "dynamics/binade_table.h"

#include <bit>

namespace quillmere {
namespace {

constexpr std::uint64_t kMantissaMask = kUnitLimit / 2 - 1;
constexpr int kExponentBias = 1023;
constexpr std::uint64_t kTieRemainder = 1024;  // half a unit in 1/2048 units

// t in units of 2^grid, rounded to nearest even; t below 2^(grid + 64).
std::uint64_t RoundToGrid(Extended t, int grid) {
  const int shift = grid - t.exponent;
  if (shift <= 0) return t.significand << -shift;
  if (shift > 64) return 0;
  if (shift == 64) return t.significand > kSignificandTopBit ? 1 : 0;
  const std::uint64_t dropped = t.significand << (64 - shift);
  return RoundToNearestEven(t.significand >> shift, 0, (dropped & kSignificandTopBit) != 0, (dropped << 1) != 0)
      .significand;
}

}  // namespace

RunningTotal RunningTotal::Of(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int binade = static_cast<int>(bits >> 52) - kExponentBias;
  if (x == 0.0 || binade < kLowestBinade || binade > kHighestBinade) return {false, 0, 0, x};
  return {true, binade, (bits & kMantissaMask) | (kUnitLimit / 2), 0.0};
}

double RunningTotal::Value() const {
  if (!inTable) return value;
  const auto biased = static_cast<std::uint64_t>(binade + kExponentBias);
  return std::bit_cast<double>((biased << 52) | (units & kMantissaMask));
}

// Once the exact sum reaches 2^(k+1), the first rounding is to the next binade's
// extended grid, on which N * 1024 lies; so the term may be rounded to that grid
// on its own, and the second rounding is of an integer to a multiple of 2048.
// When the first rounding is what lifts the sum to 2^(k+1), both ways give 2^(k+1).
bool RunningTotal::StepAcross(const BinadeStep& step) {
  if (step.crossing == kNoCrossing) return false;
  const std::uint64_t fine = units * 1024 + step.crossing;  // below 2^63 + 2^63
  std::uint64_t next = fine >> 11;
  const std::uint64_t remainder = fine & 2047;
  if (remainder > kTieRemainder || (remainder == kTieRemainder && (next & 1u) != 0)) ++next;
  if (next < kUnitLimit / 2 || next >= kUnitLimit) return false;
  ++binade;
  units = next;
  return true;
}

BinadeStep StepOf(Extended t, int binade) {
  if (t.significand == 0) return {};
  const bool belowNext = t.exponent + 63 < binade + 1 && binade < kHighestBinade;
  const std::uint64_t crossing = belowNext ? RoundToGrid(t, binade - 62) : kNoCrossing;
  // A term of 2^k or more takes any total of this binade out of it.
  if (t.exponent + 63 >= binade) return {kUnitLimit, ~std::uint64_t{0}, crossing};
  const std::uint64_t fine = RoundToGrid(t, binade - 63);  // in 1/2048 units: the extended grid here
  const std::uint64_t units = fine >> 11;
  const std::uint64_t remainder = fine & 2047;
  if (remainder < kTieRemainder) return {units, ~std::uint64_t{0}, crossing};
  if (remainder > kTieRemainder) return {units + 1, ~std::uint64_t{0}, crossing};
  return {units + 1, ~std::uint64_t{1}, crossing};  // (N + units + 1) & ~1: to the even one
}

void BinadeTable::Build(const ScoreTerms& terms) {
  rings_ = static_cast<std::size_t>(terms.maxDistance) + 1;
  row_ = static_cast<std::size_t>(terms.dimSize) + 1;
  steps_.assign(kBinades * rings_ * row_, BinadeStep{});
  for (int k = kLowestBinade; k <= kHighestBinade; ++k) {
    for (int d = 1; d <= terms.maxDistance; ++d) {
      for (int m = 0; m <= terms.dimSize; ++m) {
        steps_[Entry(k, d) + static_cast<std::size_t>(m)] =
            StepOf(terms.cell[static_cast<std::size_t>(d)][static_cast<std::size_t>(m)], k);
      }
    }
  }
}

}  // namespace quillmere
