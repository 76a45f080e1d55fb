// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine_fixtures.h"
#include "model/world_text.h"

namespace quillmere {
namespace {

// FNV-1a, 64 bit.
class Hash {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001b3ULL;
  }
  void Add(const std::string& text) { Add(text.data(), text.size()); }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// Logs, final worlds and every agent's score over a sweep of seeds and all
// settings. The pinned value was taken from the plain implementation; any
// change to the arithmetic, the order of random draws or the run's steps
// shows up here.
TEST(Determinism, SweepOfSeedsAndSettingsReproducesThePinnedHash) {
  Hash hash;
  std::uint64_t seed = 1000;
  for (int distancePar = 0; distancePar < 6; ++distancePar) {
    for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
      Settings s;
      s.maxRounds = 2;
      s.distancePar = scenarios::kWindowDistances[static_cast<std::size_t>(distancePar)];
      s.dimSize = scenarios::kWindowDimSizes[static_cast<std::size_t>(dimSizeItem)];
      s.initialDist = scenarios::kWindowInitialDists[static_cast<std::size_t>(static_cast<int>(seed % 4))];
      s.pMutation = scenarios::kWindowPMutations[seed % 3];
      auto model = std::make_unique<Model>();
      const auto outcome = testing::RunOnce(*model, s, seed++);
      for (const auto& line : outcome.log) hash.Add(line + "\n");
      std::ostringstream world;
      WriteWorldText(*model, world);
      hash.Add(world.str());
      for (int X = 1; X <= kGridSize; ++X) {
        for (int Y = 1; Y <= kGridSize; ++Y) hash.Add(&model->World(X, Y).Score, sizeof(double));
      }
    }
  }
  EXPECT_EQ(hash.value(), 0xd1085695b0ebc3c9ULL);
}

}  // namespace
}  // namespace quillmere
