// SPDX-License-Identifier: MIT
#include "experiments/sweep/sweep_run.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>

#include "experiments/files/file_output.h"
#include "experiments/files/stream_text.h"
#include "experiments/outputs/run_assembly.h"
#include "experiments/outputs/run_checkpoints.h"
#include "experiments/outputs/run_images.h"
#include "experiments/outputs/run_movie.h"
#include "experiments/tables/round_recorder.h"
#include "experiments/tables/table_scan.h"
#include "experiments/tables/table_schema.h"
#include "model/checkpoint_file.h"
#include "model/crc32.h"
#include "stats/correlation.h"
#include "stats/region_sizes.h"

namespace quillmere::experiments {

std::string ImagePath(const std::string& imageDir, std::uint64_t index, const char* what) {
  char name[64];
  // Pads the index to six digits, so run 42 with "map" gives "/run-000042-map.png"; a longer index
  // is written in full.
  std::snprintf(name, sizeof name, "/run-%06llu-%s.png", static_cast<unsigned long long>(index), what);
  return imageDir + name;
}

// Used both to make the movie and to remove it after an interruption, so both must pass the same
// folder, index and format.
std::string MoviePath(const std::string& movieDir, std::uint64_t index, MovieFormat format) {
  char name[64];
  std::snprintf(name, sizeof name, "/run-%06llu.", static_cast<unsigned long long>(index));
  return movieDir + name + std::string(ExtensionOf(format));
}

std::string CheckpointPath(const std::string& checkpointDir, std::uint64_t index) {
  char name[64];
  std::snprintf(name, sizeof name, "/run-%06llu.checkpoint", static_cast<unsigned long long>(index));
  return checkpointDir + name;
}

std::string CheckpointRowsPath(const std::string& checkpointDir, std::uint64_t index) {
  char name[64];
  // Same stem as the checkpoint's name, so that the two files of a run are found by its index
  // alone.
  std::snprintf(name, sizeof name, "/run-%06llu.rounds", static_cast<unsigned long long>(index));
  return checkpointDir + name;
}

namespace {

constexpr std::string_view kRowsRoundKey = "round=";
constexpr std::string_view kRowsSumKey = " crc32=";

// A kept run's checkpoint and its rounds rows, when both are there and belong
// to the planned run at the same round.
struct KeptRun {
  CheckpointContents contents;
  // The rows alone, without the first line that guards them in the file.
  std::string roundsRows;
};

// The first line of a kept run's rows: the checkpoint's round and the
// CRC-32 of the rows after it, so that damage to them is seen.
std::string RowsFirstLine(std::int32_t round, std::string_view rows) {
  char sum[16];
  // Always eight hex digits, so the line's length depends on the round only; ReadKeptRun counts on
  // that when it sizes the line with empty rows.
  std::snprintf(sum, sizeof sum, "%08x", static_cast<unsigned>(Crc32(rows)));
  return std::string(kRowsRoundKey) + std::to_string(round) + std::string(kRowsSumKey) + sum + "\n";
}

// Any mismatch or read problem gives nothing and no complaint: the run is then simply made from
// its start.
std::optional<KeptRun> ReadKeptRun(const PlannedRun& planned, const std::string& checkpointDir, int largestDimSize) {
  KeptRun kept;
  if (ReadCheckpointFile(CheckpointPath(checkpointDir, planned.index), kept.contents)) return std::nullopt;
  const RunCheckpoint& checkpoint = kept.contents.checkpoint;
  // The seed ties the checkpoint to this very run of the plan; a folder reused with another base
  // seed or numbering would otherwise continue the wrong run.
  if (checkpoint.seed != planned.seed || ContinuationProblem(checkpoint, planned.settings)) {
    return std::nullopt;
  }
  // No more than the rows of rounds 0 to the checkpoint's can be, and a byte
  // more to tell a longer file.
  const std::size_t most =
      RowsFirstLine(checkpoint.round, "").size() +
      (static_cast<std::size_t>(checkpoint.round) + 1) * LongestLineOf(TableKind::kRounds, largestDimSize) + 1;
  std::ifstream in(CheckpointRowsPath(checkpointDir, planned.index), std::ios::binary);
  std::string text;
  // The longest valid file is one byte short of `most`, so a text that fills it is too long.
  if (!in || !ReadStreamText(in, most, "", text).Ok() || text.size() == most) return std::nullopt;
  // When there is no newline, find gives npos and adding 1 wraps to 0, which the next line tests.
  const std::size_t rowsStart = text.find('\n') + 1;
  if (rowsStart == 0) return std::nullopt;
  // Taken out first because the expected first line is built from them: comparing that line whole
  // checks the round and the checksum without parsing either.
  kept.roundsRows = text.substr(rowsStart);
  // Rows of another round, cut short or changed are passed over.
  if (text.compare(0, rowsStart, RowsFirstLine(checkpoint.round, kept.roundsRows)) != 0) return std::nullopt;
  return kept;
}

// Writes the rows made so far, which end with the round being checkpointed.
std::optional<std::string> WriteRows(const std::string& path, std::int32_t round, const std::string& rows) {
  std::string failure;
  // The whole file is written anew each time, as the checksum in its first line covers all the
  // rows.
  const std::string text = RowsFirstLine(round, rows) + rows;
  if (!WriteWholeFile(path, text, false, failure)) return failure;
  return std::nullopt;
}

// Adds the output that keeps the run's checkpoint and rows in `dir`.
void KeepCheckpoints(AssembledRun& run, const PlannedRun& planned, const SweepRunInputs& inputs,
                     const std::optional<KeptRun>& kept, const std::int32_t& lastRound, const FinishedRun& finished) {
  const std::string rowsPath = CheckpointRowsPath(inputs.checkpointDir, planned.index);
  // The callback copies the path but refers to lastRound and finished, so it sees their values at
  // the time of each checkpoint. Both belong to ExecuteSweepRun and are declared before the run,
  // so they outlive it. The checkpoint and the rows are separate files; if a stop leaves them at
  // different rounds, ReadKeptRun passes them over.
  CheckpointSchedule schedule{inputs.checkpointEvery, false, [rowsPath, &lastRound, &finished] {
                                return WriteRows(rowsPath, lastRound, finished.roundsRows);
                              }};
  run.Output(std::make_unique<CheckpointOutput>(CheckpointPath(inputs.checkpointDir, planned.index),
                                                std::move(schedule),
                                                kept ? std::optional(kept->contents.checkpoint) : std::nullopt));
}

// The measures' rows of the population after the run's last round.
void MeasureFinalPopulation(const Model& model, std::uint64_t index, std::int32_t round, const SweepRunInputs& inputs,
                            FinishedRun& finished) {
  // A measure that was not asked for leaves its rows empty. Each row carries the run's index and
  // last round as its key.
  if (inputs.regionSizes) {
    RegionCounter counter;
    for (const RegionSizeCount& entry : MeasureRegionSizes(counter, model).byStrategy) {
      AppendRow(finished.regionSizesRows, SweepRegionSizesTable(),
                RunRoundKeyed<RegionSizeCount>{index, {round, entry}});
    }
  }
  if (inputs.correlationDistance != 0) {
    CorrelationCounter counter;
    for (const CorrelationPoint& point : CorrelationPoints(counter.Measure(model, inputs.correlationDistance))) {
      AppendRow(finished.correlationRows, SweepCorrelationTable(),
                RunRoundKeyed<CorrelationPoint>{index, {round, point}});
    }
  }
}

}  // namespace

// Makes one planned run, continuing it from its kept checkpoint when ReadKeptRun finds a fitting
// one, and returns its table rows as text. It writes no table itself; the recorder appends rounds
// rows as the run goes, while the measures' rows and the runs row follow only after a full finish.
FinishedRun ExecuteSweepRun(const PlannedRun& planned, const SweepRunInputs& inputs) {
  FinishedRun finished;
  finished.index = planned.index;
  std::optional<KeptRun> kept;
  if (!inputs.checkpointDir.empty()) kept = ReadKeptRun(planned, inputs.checkpointDir, inputs.largestDimSize);
  // The kept rows go in first, so that new rounds are appended after them and the text reads as if
  // the run had never stopped. Only the rows are moved out; the checkpoint in `kept` is still
  // needed below.
  if (kept) finished.roundsRows = std::move(kept->roundsRows);
  // Starts at the checkpoint's round, so the number is right even if no further round is recorded.
  std::int32_t lastRound = kept ? kept->contents.checkpoint.round : 0;
  RoundRecorder recorder([&](const RoundRow& row) {
    lastRound = row.round;
    AppendRow(finished.roundsRows, SweepRoundsTable(inputs.largestDimSize), SweepRoundRow{planned.index, row});
    // Round 0 is the starting population and not work done, so it is not counted. Only roundsDone
    // is tested: agentRoundsDone must be given along with it.
    if (inputs.roundsDone != nullptr && row.round > 0) {
      inputs.roundsDone->fetch_add(1, std::memory_order_relaxed);
      // Widened before multiplying: a side of 50,000 gives 2,500,000,000, more than a 32-bit int
      // holds.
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
    MovieRequest request = inputs.movie;
    request.path = MoviePath(inputs.movieDir, planned.index, request.format);
    run.Output(std::make_unique<RunMovieFile>(run.Population(), request));
  }
  // Indexed directly by DimSize, so `starts` needs an entry at that position for every DimSize the
  // sweep uses.
  run.StartFrom(inputs.starts[static_cast<std::size_t>(DimSizeOf(planned.settings))]);
  // Points into `kept`, which lives until this function returns and so through the whole of
  // Execute.
  if (kept) run.ContinueFrom(&kept->contents.checkpoint);
  if (!inputs.checkpointDir.empty()) KeepCheckpoints(run, planned, inputs, kept, lastRound, finished);
  run.StopWhen(inputs.stop);
  const RunResult result = run.Execute();
  // The stop reasons are bits, so an interruption is seen even when another reason is set with it.
  finished.interrupted = (result.stopReasons & kStopInterrupted) != 0;
  finished.failures = run.Finish(result);
  // An interrupted run is made again by the resume: its part of a movie
  // would stand for a finished run.
  if (finished.interrupted && !inputs.movieDir.empty()) {
    std::remove(MoviePath(inputs.movieDir, planned.index, inputs.movie.format).c_str());
  }
  // An interrupted run keeps its rows file for ReadKeptRun to pick up. Once a finished run's rows
  // file is gone, a checkpoint left beside it is passed over.
  if (!finished.interrupted && !inputs.checkpointDir.empty()) {
    std::remove(CheckpointRowsPath(inputs.checkpointDir, planned.index).c_str());
  }
  // An interrupted run returns with an empty runs row and no measures' rows, though its rounds
  // rows so far are present; callers must look at `interrupted` before they use them.
  if (!finished.interrupted) {
    MeasureFinalPopulation(run.Population(), planned.index, lastRound, inputs, finished);
    AppendRow(finished.runsRow, RunsTable(inputs.largestDimSize), recorder.RowOf(planned, result));
  }
  return finished;
}

}  // namespace quillmere::experiments
