#include "model/settings.h"

#include <chrono>

namespace quillmere {

namespace {

// An item where the window offers the value, else the value beyond the items
// beside the default item (one form for each value).
template <class Value>
void Set(int& item, std::optional<Value>& beyond, const Value& value, std::optional<int> itemOfValue, int defaultItem) {
  item = itemOfValue.value_or(defaultItem);
  beyond = itemOfValue ? std::nullopt : std::optional<Value>(value);
}

}  // namespace

void SetDimSize(Settings& s, int dimSize) {
  Set(s.dimSizeItem, s.dimSize, dimSize, DimSizeItemOf(dimSize), kDefaultDimSizeItem);
}

void SetInitialDist(Settings& s, const InitialDist& dist) {
  Set(s.initialDistItem, s.initialDist, dist, InitialDistItemOf(dist), kDefaultInitialDistItem);
}

void SetDistance(Settings& s, const DistancePar& distance) {
  Set(s.distanceParItem, s.distancePar, distance, DistanceParItemOf(distance), kDefaultDistanceParItem);
}

std::uint64_t TimeOfDayClock::Read() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceMidnight = now - floor<days>(now);
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

}  // namespace quillmere
