#pragma once
// Everything that outlives a run: the population, the size of the strategy
// space, the two latest censuses, the history of accepted changes and the one
// random generator that seeding, shuffling and trials share. The program owns
// exactly one Model; tests make their own.

#include <cstdint>

#include "model/one_based.h"
#include "model/random.h"
#include "model/world.h"

namespace quillmere {

inline constexpr int kMaxStrategies = 16;

struct Model {
  TWorld World;
  std::uint8_t DimSize = 0;        // 1, 2 or 4 once seeded
  std::uint8_t StrategyCount = 0;  // 2^DimSize
  OneBased<std::int32_t, 1, kMaxStrategies> Freq{};
  OneBased<std::int32_t, 1, kMaxStrategies> PrevFreq{};
  OneBased<std::int32_t, 1, 5> ImproveHistory{};
  Pcg32 Random;

  std::uint8_t StrategyNo(int X, int Y) const {
    return static_cast<std::uint8_t>(StrategyNumberOf(World(X, Y).Strategy, DimSize));
  }
};

}  // namespace quillmere
