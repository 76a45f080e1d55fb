// SPDX-License-Identifier: MIT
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

// The largest strategy space the window offers (DimSize 4): the census
// columns of the tables.
inline constexpr int kMaxStrategies = 16;
// Every strategy the ten trait bytes can code (DimSize up to 10): room in Freq.
inline constexpr int kStrategySlots = 1 << kTraitSlots;

struct Model {
  TWorld World;
  std::uint8_t DimSize = 0;         // 1..10 once seeded (1, 2 or 4 in the window)
  std::uint16_t StrategyCount = 0;  // 2^DimSize
  OneBased<std::int32_t, 1, kStrategySlots> Freq{};
  OneBased<std::int32_t, 1, kStrategySlots> PrevFreq{};
  OneBased<std::int32_t, 1, 5> ImproveHistory{};
  Pcg32 Random;

  int StrategyOf(std::int32_t agent) const { return StrategyNumberOf(World[agent].Strategy, DimSize); }
  int StrategyNo(int X, int Y) const { return StrategyNumberOf(World(X, Y).Strategy, DimSize); }
};

}  // namespace quillmere
