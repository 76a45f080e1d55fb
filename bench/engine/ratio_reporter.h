// SPDX-License-Identifier: MIT
#pragma once
// Console output as usual, then one table: for every scenario measured by both
// engines in this run, the reference's CPU time over the fast engine's (the
// medians when the runs are repeated). Benchmarks take part when named
// "<family>/reference/<scenario>" and "<family>/fast/<scenario>".

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace quillmere::bench {

class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

 private:
  struct Pair {
    double reference = 0.0;
    double fast = 0.0;
    bool referenceFromMedian = false;
    bool fastFromMedian = false;
  };
  std::map<std::string, Pair> pairs_;  // by "<family>/<scenario>"
  std::vector<std::string> order_;
};

}  // namespace quillmere::bench
