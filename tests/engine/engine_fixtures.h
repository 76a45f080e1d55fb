// SPDX-License-Identifier: MIT
#pragma once
// Recording sinks and one-call runs shared by the engine tests; the small
// populations are the scenarios' (scenarios/engine_scenarios.h).

#include <memory>
#include <string>
#include <vector>

#include "dynamics/log_writer.h"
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

// One whole run; from `start` when given, else a random seeding.
// The log is heard first, then the display, then the observer.
inline RunOutcome RunOnce(Model& model, const Settings& s, std::uint64_t seed, const TWorld* start = nullptr,
                          RunObserver* display = nullptr, RunObserver* observer = nullptr) {
  StringLog log;
  LogWriter writer(log);
  Run run(model, s, seed);
  run.Observe(writer);
  if (display != nullptr) run.Observe(*display);
  if (observer != nullptr) run.Observe(*observer);
  if (start != nullptr) run.StartFrom(*start);
  const RunResult result = run.Execute();
  return {log.lines, result};
}

}  // namespace quillmere::testing
