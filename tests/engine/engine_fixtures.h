#pragma once
// Recording sinks and one-call runs shared by the engine tests; the small
// populations are the scenarios' (scenarios/engine_scenarios.h).

#include <memory>
#include <string>
#include <vector>

#include "dynamics/run.h"
#include "model/initial_population.h"
#include "scenarios/engine_scenarios.h"

namespace quillmere::testing {

class StringLog final : public RunLog {
 public:
  void Append(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

using scenarios::MakeWorld;
using scenarios::ModelWith;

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
