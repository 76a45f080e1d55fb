/*
 * Reads trait bytes as a binary number, counted from 1.
 */
#include "model/world.h"

namespace quillmere {

int StrategyNumberOf(const TStrategy& strategy, int dimSize) {
  int n = 1;
  int w = 1;
  for (int i = dimSize; i >= 1; --i) {
    // Bytes 1, 0 give 1 + 2 = 3.
    if (strategy[i] != 0) n += w;
    w *= 2;
  }
  return n;
}

}  // namespace quillmere
