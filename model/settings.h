#pragma once
// The five run settings. The window offers each as a fixed list of items; the
// engine asks for a setting at the moment it needs it (rounds and mutation
// probability once per run, DimSize and Initial Dist at every seeding,
// Distance Par at every trial), never caching across runs. The runner adds
// the side of the torus and the radius of the score (read at every seeding),
// which the window keeps at 50 and 24, and values beyond the window's items
// (model/setting_values.h); every item is one of those values.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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

// Where the engine reads the settings from: the window's choices, or fixed
// values for the headless runner and the tests.
class SettingsSource {
 public:
  virtual ~SettingsSource() = default;
  virtual std::int32_t MaxRounds() const = 0;
  virtual double PMutation() const = 0;
  virtual int DimSizeItem() const = 0;      // 0..2
  virtual int InitialDistItem() const = 0;  // 0..3
  virtual int DistanceParItem() const = 0;  // 0..5
  // The values the engine runs with: the selected items' unless a runner
  // gives values beyond them.
  virtual int DimSize() const { return DimSizeOfItem(DimSizeItem()); }
  virtual InitialDist InitialDistribution() const { return InitialDistOfItem(InitialDistItem()); }
  virtual DistancePar Distance() const { return DistanceParOfItem(DistanceParItem()); }
  // The torus and the reach of the score: the window's unless a runner says otherwise.
  virtual int Side() const { return kGridSize; }
  virtual int Radius() const { return LargestRadius(Side()); }
};

struct Settings {
  std::int32_t maxRounds = kRoundsValues[kDefaultRoundsItem];
  double pMutation = kPMutationValues[kDefaultPMutationItem];
  int dimSizeItem = kDefaultDimSizeItem;
  int initialDistItem = kDefaultInitialDistItem;
  int distanceParItem = kDefaultDistanceParItem;
  int side = kGridSize;
  int radius = 0;  // 0: the largest the side allows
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

// Give a value (a valid one): as the window's item where it offers it, else
// beyond the items, so that settings of equal values compare equal.
void SetDimSize(Settings& s, int dimSize);
void SetInitialDist(Settings& s, const InitialDist& dist);
void SetDistance(Settings& s, const DistancePar& distance);

class FixedSettings final : public SettingsSource {
 public:
  explicit FixedSettings(Settings s = {}) : s_(s) {}
  std::int32_t MaxRounds() const override { return s_.maxRounds; }
  double PMutation() const override { return s_.pMutation; }
  int DimSizeItem() const override { return s_.dimSizeItem; }
  int InitialDistItem() const override { return s_.initialDistItem; }
  int DistanceParItem() const override { return s_.distanceParItem; }
  int Side() const override { return s_.side; }
  int Radius() const override { return s_.radius > 0 ? s_.radius : LargestRadius(s_.side); }
  int DimSize() const override { return DimSizeOf(s_); }
  InitialDist InitialDistribution() const override { return InitialDistOf(s_); }
  DistancePar Distance() const override { return DistanceOf(s_); }

 private:
  Settings s_;
};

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
