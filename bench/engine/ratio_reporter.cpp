// SPDX-License-Identifier: MIT
#include "ratio_reporter.h"

#include <cstdio>

namespace quillmere::bench {
namespace {

// Splits "<family>/<engine>/<scenario>"; false for other names.
bool SplitName(const std::string& name, std::string& key, std::string& engine) {
  const auto first = name.find('/');
  const auto second = first == std::string::npos ? first : name.find('/', first + 1);
  if (second == std::string::npos) return false;
  // "WholeRun/fast/defaults" gives the engine "fast" and the key "WholeRun/defaults", so both
  // engines' runs of a scenario share one key.
  engine = name.substr(first + 1, second - first - 1);
  key = name.substr(0, first) + name.substr(second);
  return engine == "reference" || engine == "fast";
}

}  // namespace

// Results gather in pairs_ across calls, since a scenario's two engines may be reported
// separately; Finalize prints them.
void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    std::string key;
    std::string engine;
    if (run.error_occurred || !SplitName(run.run_name.function_name, key, engine)) continue;
    // With repetitions the median stands for the scenario; without, the one run does.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (!median && run.run_type != Run::RT_Iteration) continue;
    // This lookup must come before pairs_[key], which inserts the key. order_ keeps first-seen
    // order, which the sorted map would lose.
    if (pairs_.find(key) == pairs_.end()) order_.push_back(key);
    Pair& pair = pairs_[key];
    bool& fromMedian = engine == "reference" ? pair.referenceFromMedian : pair.fastFromMedian;
    // A median replaces any single run's time and is never replaced by one; among single runs the
    // last wins.
    if (fromMedian && !median) continue;
    fromMedian = median;
    (engine == "reference" ? pair.reference : pair.fast) = run.GetAdjustedCPUTime();
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  bool header = false;
  for (const std::string& key : order_) {
    const Pair& pair = pairs_[key];
    // Zero means that engine reported no time, so the pair has no ratio.
    if (pair.reference <= 0.0 || pair.fast <= 0.0) continue;
    if (!header) {
      std::printf("\n%-32s %14s %14s %9s\n", "reference / fast (CPU time)", "reference", "fast", "ratio");
      header = true;
    }
    // Times of 12 and 3 print 4.0x; both engines must use the same time unit.
    std::printf("%-32s %14.3f %14.3f %8.1fx\n", key.c_str(), pair.reference, pair.fast, pair.reference / pair.fast);
  }
}

}  // namespace quillmere::bench
