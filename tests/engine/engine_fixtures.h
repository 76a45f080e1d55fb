#pragma once
// Small populations, recording sinks and one-call runs shared by the engine tests.

#include <memory>
#include <string>
#include <vector>

#include "dynamics/run.h"
#include "model/initial_population.h"

namespace quillmere::testing {

class StringLog final : public RunLog {
 public:
  void Append(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// A world whose first four traits come from traitsOf(X, Y) (bit 3 = trait 1);
// the other trait bytes are 0.
template <class TraitsOf>
std::unique_ptr<TWorld> MakeWorld(TraitsOf traitsOf) {
  auto world = std::make_unique<TWorld>();
  for (int X = 1; X <= kGridSize; ++X) {
    for (int Y = 1; Y <= kGridSize; ++Y) {
      const unsigned bits = traitsOf(X, Y);
      for (int i = 1; i <= 4; ++i) (*world)(X, Y).Strategy[i] = (bits >> (4 - i)) & 1u;
    }
  }
  return world;
}

// A model whose strategy space is set for dimSizeItem and whose world is given.
inline std::unique_ptr<Model> ModelWith(const TWorld& world, int dimSizeItem) {
  auto model = std::make_unique<Model>();
  model->World = world;
  SetUpStrategySpace(*model, dimSizeItem);
  return model;
}

struct RunOutcome {
  std::vector<std::string> log;
  RunResult result;
};

// One whole run without display; from `start` when given, else a random seeding.
inline RunOutcome RunOnce(Model& model, const Settings& s, std::uint64_t seed, const TWorld* start = nullptr,
                          RunDisplay* display = nullptr, RunObserver* observer = nullptr) {
  FixedSettings settings(s);
  FixedClock clock(seed);
  NoDisplay none;
  StringLog log;
  Run run(model, settings, clock, display != nullptr ? *display : none, log);
  if (observer != nullptr) run.Observe(*observer);
  if (start != nullptr) run.StartFrom(*start);
  const RunResult result = run.Execute();
  return {log.lines, result};
}

}  // namespace quillmere::testing
