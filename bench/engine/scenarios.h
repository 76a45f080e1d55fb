#pragma once
// The settings the engine benchmarks measure: the window's defaults, then one
// choice changed at a time (every other Distance Par item, every other DimSize,
// and values beyond the window's items).

#include <array>
#include <string_view>

#include "model/settings.h"

namespace quillmere::bench {

struct Scenario {
  std::string_view name;
  Settings settings;
};

inline Settings With(int distanceParItem, int dimSizeItem) {
  Settings s;
  s.distanceParItem = distanceParItem;
  s.dimSizeItem = dimSizeItem;
  return s;
}

// A value beyond the window's items: a DimSize or a distance exponent.
inline Settings WithDimSize(int dimSize) {
  Settings s;
  s.dimSize = dimSize;
  return s;
}
inline Settings WithExponent(int exponent) {
  Settings s;
  s.distancePar = DistancePar::Exponent(exponent);
  return s;
}

inline const std::array<Scenario, 11> kScenarios{{
    {"defaults", Settings{}},
    {"distance_nb", With(0, kDefaultDimSizeItem)},
    {"distance_0", With(1, kDefaultDimSizeItem)},
    {"distance_1", With(2, kDefaultDimSizeItem)},
    {"distance_2", With(3, kDefaultDimSizeItem)},
    {"distance_3", With(4, kDefaultDimSizeItem)},
    {"dimsize_1", With(kDefaultDistanceParItem, 0)},
    {"dimsize_4", With(kDefaultDistanceParItem, 2)},
    {"dimsize_3", WithDimSize(3)},
    {"dimsize_8", WithDimSize(8)},
    {"distance_8", WithExponent(8)},
}};

}  // namespace quillmere::bench
