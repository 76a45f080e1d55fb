// SPDX-License-Identifier: MIT
#include "python/recorded_run.h"

#include "experiments/outputs/run_assembly.h"
#include "experiments/outputs/run_checkpoints.h"
#include "experiments/tables/round_recorder.h"
#include "python/world_array.h"

namespace quillmere::python {
namespace {

class LineLog final : public RunLog {
 public:
  explicit LineLog(std::vector<std::string>& lines) : lines_(lines) {}
  void Append(std::string_view line) override { lines_.emplace_back(line); }

 private:
  std::vector<std::string>& lines_;
};

// Keeps every round's population, round 0 first.
class WorldKeeper final : public RunObserver {
 public:
  explicit WorldKeeper(std::vector<std::uint16_t>& worlds) : worlds_(worlds) {}
  // A run going on from a checkpoint keeps the rounds after it, as its table does.
  void RunStarted(const RunStart& start) override {
    if (!start.continued) AppendStrategyNumbers(start.round0.model, worlds_);
  }
  void RoundEnded(const RoundRecord& record) override { AppendStrategyNumbers(record.model, worlds_); }

 private:
  std::vector<std::uint16_t>& worlds_;
};

// Hands each round to the request's onRound; when that asks the run to end,
// keeps the population of the round and stops the run before the next one
// makes any change that counts (the partial round is no round of the run).
class RoundReporter final : public RunObserver {
 public:
  RoundReporter(const RunRequest& request, RecordedRun& recorded) : request_(request), recorded_(recorded) {}
  void RunStarted(const RunStart& start) override {
    if (!start.continued) Report(start.round0);
  }
  void RoundEnded(const RoundRecord& record) override { Report(record); }

 private:
  void Report(const RoundRecord& record) {
    if (recorded_.requestedAt || !request_.onRound(record.Round, record.model)) return;
    recorded_.requestedAt = record.Round;
    AppendStrategyNumbers(record.model, recorded_.finalWorld);
    request_.stopSwitch->store(true, std::memory_order_relaxed);
  }

  const RunRequest& request_;
  RecordedRun& recorded_;
};

}  // namespace

RecordedRun ExecuteRecorded(const RunRequest& request) {
  RecordedRun recorded;
  experiments::RoundRecorder recorder(
      [&recorded](const experiments::RoundRow& row) { recorded.rounds.push_back(row); });
  WorldKeeper keeper(recorded.worlds);
  LineLog log(recorded.log);
  recorded.run = std::make_unique<experiments::AssembledRun>(request.planned.settings, request.planned.seed);
  experiments::AssembledRun& run = *recorded.run;
  const Model& model = run.Population();
  if (request.pictures) {
    std::string why;
    recorded.pictures.reset(experiments::LoadPictureModule(why)->makePictures(model));
  }
  run.Observe(recorder);
  RoundReporter reporter(request, recorded);
  if (request.onRound) run.Observe(reporter);
  if (request.worlds) run.Observe(keeper);
  if (recorded.pictures) run.Observe(*recorded.pictures);
  if (request.log) run.Log(log);
  run.StartFrom(request.start);
  run.ContinueFrom(request.from);
  run.StopWhen(request.stop);
  if (!request.checkpointPath.empty()) {
    run.Output(std::make_unique<experiments::CheckpointOutput>(
        request.checkpointPath, experiments::CheckpointSchedule{request.checkpointEvery, true, {}},
        request.from != nullptr ? std::optional(*request.from) : std::nullopt));
  }
  const RunResult result = run.Execute();
  recorded.failures = run.Finish(result);
  recorded.row = recorder.RowOf(request.planned, result);
  if (!recorded.requestedAt) AppendStrategyNumbers(model, recorded.finalWorld);
  return recorded;
}

}  // namespace quillmere::python
