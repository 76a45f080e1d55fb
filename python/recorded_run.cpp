#include "python/recorded_run.h"

#include "dynamics/run.h"
#include "experiments/round_recorder.h"
#include "python/world_array.h"

namespace quillmere::python {
namespace {

class LineLog final : public RunLog {
 public:
  explicit LineLog(std::vector<std::string>* lines) : lines_(lines) {}
  void Append(std::string_view line) override {
    if (lines_ != nullptr) lines_->emplace_back(line);
  }

 private:
  std::vector<std::string>* lines_;
};

// Keeps every round's population, round 0 first.
class WorldKeeper final : public RunObserver {
 public:
  explicit WorldKeeper(std::vector<std::uint8_t>& worlds) : worlds_(worlds) {}
  void RunStarted(const RunStart& start) override { AppendStrategyNumbers(start.round0.model, worlds_); }
  void RoundEnded(const RoundRecord& record) override { AppendStrategyNumbers(record.model, worlds_); }

 private:
  std::vector<std::uint8_t>& worlds_;
};

}  // namespace

RecordedRun ExecuteRecorded(const RunRequest& request) {
  RecordedRun recorded;
  recorded.model = std::make_unique<Model>();
  experiments::RoundRecorder recorder(
      [&recorded](const experiments::RoundRow& row) { recorded.rounds.push_back(row); });
  WorldKeeper keeper(recorded.worlds);
  if (request.pictures) {
    std::string why;
    recorded.pictures.reset(experiments::LoadPictureModule(why)->makePictures(*recorded.model));
  }
  FixedSettings settings(request.planned.settings);
  FixedClock clock(request.planned.seed);
  NoDisplay display;
  LineLog log(request.log ? &recorded.log : nullptr);
  Run run(*recorded.model, settings, clock, display, log);
  run.Observe(recorder);
  if (request.worlds) run.Observe(keeper);
  if (recorded.pictures) run.Observe(*recorded.pictures);
  if (request.start != nullptr) run.StartFrom(*request.start);
  const RunResult result = run.Execute();
  recorded.row =
      experiments::RunRow{request.planned, result, experiments::CensusOf(*recorded.model), recorder.LatestRegions()};
  AppendStrategyNumbers(*recorded.model, recorded.finalWorld);
  return recorded;
}

}  // namespace quillmere::python
