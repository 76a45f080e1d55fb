#pragma once
// The values the score adds, formed once per Distance Par item and DimSize:
// the self term for each number of unchanged traits (already rounded to the
// double that starts the total) and the cell term m / DimSize / d^e for each
// ring distance d and match count m, in extended precision.

#include "numeric/extended.h"

namespace quillmere {

inline constexpr int kMaxRingDistance = 24;
inline constexpr int kMaxDimSize = 4;

struct ScoreTerms {
  int dimSize = 1;
  bool nb = false;                                            // "nb": four adjacent cells, no self term
  int exponent = 0;                                           // e of w(d) = d^e
  int maxDistance = 1;                                        // 1 with "nb", else 24
  double self[kMaxDimSize + 1] = {};                          // by unchanged traits s
  Extended cell[kMaxRingDistance + 1][kMaxDimSize + 1] = {};  // by distance d, matches m
};

ScoreTerms MakeScoreTerms(int distanceParItem, int dimSize);

// The self divisor c = 0.84^e: repeated products in extended precision, rounded once.
double SelfDivisor(int exponent);

}  // namespace quillmere
