#pragma once
// The run settings as a value: a run reads them when it is made, a seeding
// when it draws. The window offers each of the five designed settings as a
// fixed list of items and reads its choices at the moment of use (at Start
// and at every seeding); the runner adds the side of the torus and the radius
// of the score, which the window keeps at 50 and 24, and values beyond the
// window's items (model/setting_values.h); every item is one of those values.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "model/network.h"
#include "model/setting_values.h"
#include "model/world.h"

namespace quillmere {

enum class InitialDistItem : int { Half = 0, FourTenths = 1, ThreeOneOneThree = 2, OneOneThreeThree = 3 };
enum class DistanceParItem : int { Nb = 0, E0 = 1, E1 = 2, E2 = 3, E3 = 4, E4 = 5 };

// Items as the window lists them, with the value each stands for.
inline constexpr std::array<std::string_view, 4> kRoundsItems{"50", "100", "150", "500"};
inline constexpr std::array<std::int32_t, 4> kRoundsValues{50, 100, 150, 500};
inline constexpr std::array<std::string_view, 3> kPMutationItems{"0.1", "0.2", "0.5"};
inline constexpr std::array<double, 3> kPMutationValues{0.1, 0.2, 0.5};
inline constexpr std::array<std::string_view, 3> kDimSizeItems{" 1", " 2", " 4"};
inline constexpr std::array<int, 3> kDimSizeValues{1, 2, 4};
inline constexpr std::array<std::string_view, 4> kInitialDistItems{"0.5", "0.4", "3:1:1:3", "1:1:3:3"};
inline constexpr std::array<std::string_view, 6> kDistanceParItems{"nb", " 0", " 1", " 2", " 3", " 4"};

// Items selected when the window opens.
inline constexpr int kDefaultRoundsItem = 0;
inline constexpr int kDefaultPMutationItem = 2;
inline constexpr int kDefaultDimSizeItem = 1;
inline constexpr int kDefaultInitialDistItem = 1;
inline constexpr int kDefaultDistanceParItem = 5;

struct Settings {
  std::int32_t maxRounds = kRoundsValues[kDefaultRoundsItem];
  double pMutation = kPMutationValues[kDefaultPMutationItem];
  int dimSizeItem = kDefaultDimSizeItem;
  int initialDistItem = kDefaultInitialDistItem;
  int distanceParItem = kDefaultDistanceParItem;
  int side = kGridSize;
  int radius = 0;  // 0: the largest the side allows (on a network: the largest distance)
  // Whom agents meet: the torus's rings, or a network over its side x side
  // agents (null: the torus). Settings compare the network by identity.
  Neighbourhood neighbourhood = Neighbourhood::Diamond;
  std::shared_ptr<const Network> network;
  // Values beyond the window's items; where given they stand in for the item.
  std::optional<int> dimSize;
  std::optional<InitialDist> initialDist;
  std::optional<DistancePar> distancePar;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The values a run of `s` runs with: the item's, or the one given beyond the items.
inline int DimSizeOf(const Settings& s) { return s.dimSize.value_or(DimSizeOfItem(s.dimSizeItem)); }
inline InitialDist InitialDistOf(const Settings& s) {
  return s.initialDist.value_or(InitialDistOfItem(s.initialDistItem));
}
inline DistancePar DistanceOf(const Settings& s) {
  return s.distancePar.value_or(DistanceParOfItem(s.distanceParItem));
}
// The radius of the score: the one given, or the largest the side allows
// (on a network the largest distance from any agent, found once per network).
inline int RadiusOf(const Settings& s) {
  if (s.radius > 0) return s.radius;
  return s.network ? s.network->LargestDistance() : LargestRadius(s.side);
}

// Give a value (a valid one): as the window's item where it offers it, else
// beyond the items, so that settings of equal values compare equal.
void SetDimSize(Settings& s, int dimSize);
void SetInitialDist(Settings& s, const InitialDist& dist);
void SetDistance(Settings& s, const DistancePar& distance);

// The clock that every seeding re-seeds the generator from.
class SeedClock {
 public:
  virtual ~SeedClock() = default;
  virtual std::uint64_t Read() = 0;
};

// The time of day in milliseconds, as the window seeds.
class TimeOfDayClock final : public SeedClock {
 public:
  std::uint64_t Read() override;
};

// Always the same seed: reproducible runs.
class FixedClock final : public SeedClock {
 public:
  explicit FixedClock(std::uint64_t seed) : seed_(seed) {}
  std::uint64_t Read() override { return seed_; }

 private:
  std::uint64_t seed_;
};

}  // namespace quillmere
