// SPDX-License-Identifier: MIT
#include "differential.h"

#include <bit>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "reference/reference_run.h"
#include "scenarios/engine_scenarios.h"

namespace quillmere::testing {
namespace {

// Runs the engine and the plain reference on separate models with the same settings, seed and
// optional starting world, and turns their first disagreement into a test failure. The engine's
// log is collected in memory through an observer, while the reference returns its log with its
// outcome. Logs are compared first, then the final models, and each comparison returns an empty
// string for agreement, so the first non-empty text ends the search. A second part maps a plain
// index to one combination of choices and that to Settings, so tests can walk all combinations
// with a loop.
class LinesLog final : public RunLog {
 public:
  void Append(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// The shared prefix is checked before the lengths, so when one run diverges and also stops
// earlier, the message shows the first differing line (counted from 0) and not just two lengths.
std::string FirstLogDifference(const std::vector<std::string>& engine, const std::vector<std::string>& reference) {
  for (std::size_t i = 0; i < engine.size() && i < reference.size(); ++i) {
    if (engine[i] != reference[i]) {
      return "log line " + std::to_string(i) + ": '" + engine[i] + "' vs '" + reference[i] + "'";
    }
  }
  if (engine.size() != reference.size()) {
    return "log lengths " + std::to_string(engine.size()) + " vs " + std::to_string(reference.size());
  }
  return {};
}

std::string FirstWorldDifference(const TWorld& engine, const TWorld& reference) {
  if (engine.Side() != reference.Side()) return "the sides differ";
  for (int X = 1; X <= engine.Side(); ++X) {
    for (int Y = 1; Y <= engine.Side(); ++Y) {
      const TAgent& a = engine(X, Y);
      const TAgent& b = reference(X, Y);
      std::ostringstream where;
      where << "agent (" << X << ", " << Y << ")";
      if (a.Strategy != b.Strategy) return where.str() + ": strategy bytes differ";
      // Comparing bits is stricter than ==: 0.0 and -0.0 count as different, and NaNs agree only
      // with the same payload. Seventeen significant digits are enough to print two unequal finite
      // doubles differently.
      if (std::bit_cast<std::uint64_t>(a.Score) != std::bit_cast<std::uint64_t>(b.Score)) {
        where.precision(17);
        where << ": score " << a.Score << " vs " << b.Score;
        return where.str();
      }
    }
  }
  return {};
}

std::string FirstStateDifference(const Model& engine, const Model& reference) {
  if (engine.Freq != reference.Freq) return "Freq differs";
  if (engine.PrevFreq != reference.PrevFreq) return "PrevFreq differs";
  if (engine.ImproveHistory != reference.ImproveHistory) return "ImproveHistory differs";
  if (engine.DimSize != reference.DimSize || engine.StrategyCount != reference.StrategyCount) {
    return "strategy space differs";
  }
  return FirstWorldDifference(engine.World, reference.World);
}

// A network takes precedence over the neighbourhood shape; the diamond adds no text.
std::string SpaceText(const Settings& settings) {
  if (settings.network) return ", a network of " + std::to_string(settings.network->EdgeCount()) + " edges";
  return settings.neighbourhood == Neighbourhood::Square ? ", square rings" : "";
}

}  // namespace

::testing::AssertionResult EngineMatchesReference(const Settings& settings, std::uint64_t seed, const TWorld* start) {
  auto engineModel = std::make_unique<Model>();
  LinesLog log;
  LogWriter writer(log);
  Run run(*engineModel, settings, seed);
  run.Observe(writer);
  if (start != nullptr) run.StartFrom(*start);
  run.Execute();

  auto referenceModel = std::make_unique<Model>();
  const reference::RunOutcome expected = reference::ExecuteRun(*referenceModel, settings, seed, start);

  std::string difference = FirstLogDifference(log.lines, expected.log);
  if (difference.empty()) difference = FirstStateDifference(*engineModel, *referenceModel);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "seed " << seed << ", distance " << DistanceParText(DistanceOf(settings))
                                       << ", DimSize " << DimSizeOf(settings) << ", initial dist "
                                       << InitialDistText(InitialDistOf(settings)) << ", PMutation "
                                       << settings.pMutation << ", side " << settings.side << ", radius "
                                       << settings.radius << SpaceText(settings) << ": " << difference;
}

// Reads the index as mixed-radix digits, PMutation fastest and Distance Par slowest. Index 100
// gives PMutation 100 % 3 = 1, then 33 % 4 = 1, 8 % 3 = 2 and 8 / 3 % 6 = 2. Indices 0 to 215 each
// give a different combination; 216 wraps round to the first.
Combination CombinationAt(int index) {
  Combination c{};
  c.pMutationItem = index % 3;
  index /= 3;
  c.initialDistItem = index % 4;
  index /= 4;
  c.dimSizeItem = index % 3;
  c.distanceParItem = index / 3 % 6;
  return c;
}

// Side, radius and space keep their Settings defaults, so a test for another torus sets them on
// the result. The items index the lists unchecked and must be in range.
Settings SettingsFor(const Combination& c, std::int32_t maxRounds) {
  Settings s;
  s.maxRounds = maxRounds;
  s.distancePar = scenarios::kWindowDistances[static_cast<std::size_t>(c.distanceParItem)];
  s.dimSize = scenarios::kWindowDimSizes[static_cast<std::size_t>(c.dimSizeItem)];
  s.initialDist = scenarios::kWindowInitialDists[static_cast<std::size_t>(c.initialDistItem)];
  s.pMutation = scenarios::kWindowPMutations[static_cast<std::size_t>(c.pMutationItem)];
  return s;
}

}  // namespace quillmere::testing
