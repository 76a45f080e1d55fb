#include "python/recorded_run.h"

#include "experiments/round_recorder.h"
#include "experiments/run_assembly.h"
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
  void RunStarted(const RunStart& start) override { AppendStrategyNumbers(start.round0.model, worlds_); }
  void RoundEnded(const RoundRecord& record) override { AppendStrategyNumbers(record.model, worlds_); }

 private:
  std::vector<std::uint16_t>& worlds_;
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
  if (request.worlds) run.Observe(keeper);
  if (recorded.pictures) run.Observe(*recorded.pictures);
  if (request.log) run.Log(log);
  run.StartFrom(request.start);
  run.StopWhen(request.stop);
  const RunResult result = run.Execute();
  recorded.row = recorder.RowOf(request.planned, result);
  AppendStrategyNumbers(model, recorded.finalWorld);
  return recorded;
}

}  // namespace quillmere::python
