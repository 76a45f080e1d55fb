#include "experiments/sweep_run.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "dynamics/run.h"
#include "experiments/round_recorder.h"
#include "experiments/run_images.h"
#include "experiments/run_movie.h"
#include "experiments/table_schema.h"

namespace quillmere::experiments {
namespace {

class NoLog final : public RunLog {
 public:
  void Append(std::string_view) override {}
};

}  // namespace

std::string ImagePath(const std::string& imageDir, std::uint64_t index, const char* what) {
  char name[64];
  std::snprintf(name, sizeof name, "/run-%06llu-%s.png", static_cast<unsigned long long>(index), what);
  return imageDir + name;
}

std::string MoviePath(const std::string& movieDir, std::uint64_t index, MovieFormat format) {
  char name[64];
  std::snprintf(name, sizeof name, "/run-%06llu.", static_cast<unsigned long long>(index));
  return movieDir + name + std::string(ExtensionOf(format));
}

FinishedRun ExecuteSweepRun(const PlannedRun& planned, const SweepRunInputs& inputs) {
  FinishedRun finished;
  finished.index = planned.index;
  RoundRecorder recorder([&](const RoundRow& row) {
    AppendRow(finished.roundsRows, SweepRoundsTable(), SweepRoundRow{planned.index, row});
    if (inputs.roundsDone != nullptr && row.round > 0) {
      inputs.roundsDone->fetch_add(1, std::memory_order_relaxed);
      const auto side = static_cast<std::uint64_t>(planned.settings.side);
      inputs.agentRoundsDone->fetch_add(side * side, std::memory_order_relaxed);
    }
  });

  auto model = std::make_unique<Model>();
  FixedSettings settings(planned.settings);
  FixedClock clock(planned.seed);
  NoDisplay display;
  std::unique_ptr<RunImages> images;
  if (!inputs.imageDir.empty()) images = std::make_unique<RunImages>(*model);
  std::unique_ptr<RunMovieFile> movie;
  if (!inputs.movieDir.empty()) {
    MovieRequest request = inputs.movie;
    request.path = MoviePath(inputs.movieDir, planned.index, request.format);
    movie = std::make_unique<RunMovieFile>(*model, request);
  }
  NoLog log;
  Run run(*model, settings, clock, display, log);
  run.Observe(recorder);
  if (images) run.Observe(images->Observer());
  if (movie) run.Observe(movie->Observer());
  if (const TWorld* start = inputs.starts[static_cast<std::size_t>(planned.settings.dimSizeItem)]) {
    run.StartFrom(*start);
  }
  const RunResult result = run.Execute();

  AppendRow(finished.runsRow, RunsTable(), RunRow{planned, result, CensusOf(*model), recorder.LatestRegions()});
  if (images) {
    std::ostringstream complaint;
    const ImagePaths paths{ImagePath(inputs.imageDir, planned.index, "map"),
                           ImagePath(inputs.imageDir, planned.index, "chart")};
    if (!images->Save(paths, complaint)) finished.failure = complaint.str();
  }
  if (std::ostringstream complaint; movie && !movie->Finish(complaint)) finished.failure += complaint.str();
  return finished;
}

}  // namespace quillmere::experiments
