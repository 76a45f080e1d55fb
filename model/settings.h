// SPDX-License-Identifier: MIT
#pragma once
// The run settings as a value: a run reads them when it is made, a seeding
// when it draws. The window offers the five designed settings as fixed lists
// of items (app/window_items.h), each item one of these values, and reads its
// choices at the moment of use (at Start and at every seeding); the runner
// adds the side of the torus and the radius of the score, which the window
// keeps at 50 and 24, and values beyond the window's items
// (model/setting_values.h).

#include <algorithm>
#include <cstdint>
#include <memory>

#include "model/network.h"
#include "model/setting_values.h"
#include "model/world.h"

namespace quillmere {

// What a run runs with, as values. The defaults are the window's choices
// when it opens.
struct Settings {
  std::int32_t maxRounds = 50;
  double pMutation = 0.5;
  int dimSize = 2;
  InitialDist initialDist = InitialDist::Threshold(0.4);
  DistancePar distancePar = DistancePar::Exponent(4);
  int side = kGridSize;
  int radius = 0;  // 0: the largest the side allows (on a network: the largest distance); see kDefaultRadius
  // Whom agents meet: the torus's rings, or a network over its side x side
  // agents (null: the torus). Settings compare the network by identity.
  Neighbourhood neighbourhood = Neighbourhood::Diamond;
  std::shared_ptr<const Network> network;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The radius of a run that a front-end gives none: the window's reach, 24, or
// the largest a smaller side allows, so that the interaction range stays
// that of the window as the torus grows (and a large world stays cheap); 1 on
// a network.
inline constexpr int kDefaultRadius = -1;
inline constexpr int kWindowRadius = LargestRadius(kGridSize);

// The settings a front-end starts from: Settings{} with the default radius.
inline Settings DefaultSettings() {
  Settings s;
  s.radius = kDefaultRadius;
  return s;
}

// The settings with a default radius made the number it stands for on their side.
inline Settings WithRadiusResolved(Settings s);

inline int DimSizeOf(const Settings& s) { return s.dimSize; }
inline InitialDist InitialDistOf(const Settings& s) { return s.initialDist; }
inline DistancePar DistanceOf(const Settings& s) { return s.distancePar; }
// The radius of the score: the one given, or the largest the side allows
// (on a network the largest distance from any agent, found once per network).
inline int RadiusOf(const Settings& s) {
  if (s.radius > 0) return s.radius;
  if (s.radius == kDefaultRadius) return s.network ? 1 : std::min(kWindowRadius, LargestRadius(s.side));
  return s.network ? s.network->LargestDistance() : LargestRadius(s.side);
}

inline Settings WithRadiusResolved(Settings s) {
  if (s.radius == kDefaultRadius) s.radius = RadiusOf(s);
  return s;
}

inline void SetDimSize(Settings& s, int dimSize) { s.dimSize = dimSize; }
inline void SetInitialDist(Settings& s, const InitialDist& dist) { s.initialDist = dist; }
inline void SetDistance(Settings& s, const DistancePar& distance) { s.distancePar = distance; }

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
