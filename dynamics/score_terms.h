// SPDX-License-Identifier: MIT
#pragma once
// The values the score adds, formed once per distance parameter, DimSize and
// radius: the self term for each number of unchanged traits (already rounded
// to the double that starts the total) and the cell term m / DimSize / d^e for
// each ring distance d and match count m, in extended precision.

#include <array>
#include <vector>

#include "model/setting_values.h"
#include "model/world.h"
#include "numeric/extended.h"

namespace quillmere {

// The largest DimSize the score kernel's tables take: every DimSize a run allows.
inline constexpr int kMaxDimSize = kLargestDimSize;

struct ScoreTerms {
  int dimSize = 1;
  bool nb = false;                                          // "nb": ring 1 alone, no self term
  int exponent = 0;                                         // e of w(d) = d^e
  int maxDistance = 1;                                      // 1 with "nb", else the radius
  double self[kMaxDimSize + 1] = {};                        // by unchanged traits s
  std::vector<std::array<Extended, kMaxDimSize + 1>> cell;  // by distance d (0..maxDistance), matches m
};

// Terms for rings 1..radius (1 with "nb").
ScoreTerms MakeScoreTerms(const DistancePar& distance, int dimSize, int radius);

// The weight w(d) = d^e: e products in double arithmetic, each rounded to
// nearest. Exact while d^e stays below 2^53 (always with the window's radius
// of 24 and e up to 8); beyond that the roundings are part of the model.
double DistanceWeight(int d, int exponent);

// The self divisor c = 0.84^e: repeated products in extended precision, rounded once.
double SelfDivisor(int exponent);

}  // namespace quillmere
