// SPDX-License-Identifier: MIT
#pragma once
// The pieces every space's score is written with: the match count of two
// trait vectors, the weight d^e as repeated double products, a coordinate
// wrapped once onto the torus.

#include "model/world.h"

namespace quillmere::reference {

inline int MatchCount(const TStrategy& a, const TStrategy& b, int dimSize) {
  int m = 0;
  for (int i = 1; i <= dimSize; ++i) m += a[i] == b[i] ? 1 : 0;
  return m;
}

inline double Weight(int d, int exponent) {
  double w = 1.0;
  for (int i = 0; i < exponent; ++i) w *= d;
  return w;
}

inline int WrapCoordinate(int c, int side) {
  if (c < 1) return c + side;
  if (c > side) return c - side;
  return c;
}

}  // namespace quillmere::reference
