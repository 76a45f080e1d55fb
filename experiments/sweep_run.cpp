/*
 * Makes one planned run from start to finish and gathers its table rows as text in a FinishedRun,
 * leaving it to the caller to store them. A recorder turns rounds into rows while the run
 * executes, and optional image and movie outputs are attached beforehand. The outputs are finished
 * after execution, and then the stop reasons decide whether a runs row is added or the movie
 * removed.
 */
#include "experiments/sweep_run.h"

#include <cstdio>

#include "experiments/round_recorder.h"
#include "experiments/run_assembly.h"
#include "experiments/run_images.h"
#include "experiments/run_movie.h"
#include "experiments/table_schema.h"

namespace quillmere::experiments {

std::string ImagePath(const std::string& imageDir, std::uint64_t index, const char* what) {
  char name[64];
  // The index is padded to six digits, and a longer one is written in full. Even a 20-digit index
  // leaves 33 characters for `what` before the name would be cut.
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
  // The callback writes into `finished` by reference, so that object must outlive the execution of
  // the run.
  RoundRecorder recorder([&](const RoundRow& row) {
    AppendRow(finished.roundsRows, SweepRoundsTable(inputs.largestDimSize), SweepRoundRow{planned.index, row});
    // Round 0 gets a row but is not counted as done. Whoever sets roundsDone must set
    // agentRoundsDone too, as only the first is tested.
    if (inputs.roundsDone != nullptr && row.round > 0) {
      inputs.roundsDone->fetch_add(1, std::memory_order_relaxed);
      // Widened before multiplying, so the product is formed in 64 bits: side 100 adds 10000.
      // Relaxed order is enough for plain counters that guard no other data.
      const auto side = static_cast<std::uint64_t>(planned.settings.side);
      inputs.agentRoundsDone->fetch_add(side * side, std::memory_order_relaxed);
    }
  });

  AssembledRun run(planned.settings, planned.seed);
  run.Observe(recorder);
  if (!inputs.imageDir.empty()) {
    run.Output(
        std::make_unique<RunImages>(run.Population(), ImagePaths{ImagePath(inputs.imageDir, planned.index, "map"),
                                                                 ImagePath(inputs.imageDir, planned.index, "chart")}));
  }
  if (!inputs.movieDir.empty()) {
    // The inputs are const, so the request is copied to give this run its own path.
    MovieRequest request = inputs.movie;
    request.path = MoviePath(inputs.movieDir, planned.index, request.format);
    run.Output(std::make_unique<RunMovieFile>(run.Population(), request));
  }
  run.StartFrom(inputs.starts[static_cast<std::size_t>(DimSizeOf(planned.settings))]);
  run.StopWhen(inputs.stop);
  const RunResult result = run.Execute();
  // stopReasons is a set of bits, so an interruption is noticed even when another reason holds as
  // well.
  finished.interrupted = (result.stopReasons & kStopInterrupted) != 0;
  finished.failures = run.Finish(result);
  // An interrupted run is made again by the resume: its part of a movie
  // would stand for a finished run.
  if (finished.interrupted && !inputs.movieDir.empty()) {
    std::remove(MoviePath(inputs.movieDir, planned.index, inputs.movie.format).c_str());
  }
  if (!finished.interrupted) {
    AppendRow(finished.runsRow, RunsTable(inputs.largestDimSize), recorder.RowOf(planned, result));
  }
  return finished;
}

}  // namespace quillmere::experiments
