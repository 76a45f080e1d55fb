// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine_fixtures.h"
#include "model/checkpoint_file.h"
#include "model/crc32.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::StringLog;

// Everything a run shows after its start, round by round, and its checkpoints.
class RunRecord final : public RunObserver {
 public:
  void RunStarted(const RunStart& /*start*/) override {
    // These three entries appear at the start of a continued run as well, which is why the
    // comparisons of display skip the first 3.
    for (const char* step : {"clear", "map", "frame"}) display.emplace_back(step);
  }
  void RoundBegun(std::int32_t round) override {
    display.push_back("round " + std::to_string(round));
    // Starting from zero each round makes a column's number depend on that round alone, so a
    // continued run can reproduce it without knowing earlier rounds.
    drawn = 0;
  }
  bool WantsTrials() const override { return true; }
  // An order-sensitive rolling hash: swapping two trials or changing one agent alters the result.
  // Unsigned arithmetic wraps on overflow, which is well defined and harmless to the comparison.
  void TrialStarting(const TrialRecord& t) override { drawn = drawn * 31 + static_cast<std::uint64_t>(t.Iteration); }
  void TrialEnded(const TrialRecord& t) override { drawn = drawn * 131 + static_cast<std::uint64_t>(t.agent); }
  // Adds one entry to display and one to rounds. With the entry from RoundBegun, display grows by
  // two per round.
  void RoundEnded(const RoundRecord& r) override {
    display.push_back("column " + std::to_string(r.Round) + " " + std::to_string(drawn));
    std::string freq;
    for (int s = 1; s <= r.model.StrategyCount; ++s) freq += " " + std::to_string(r.model.Freq[s]);
    rounds.push_back(std::to_string(r.Round) + " " + std::to_string(r.Improved) + " " + std::to_string(r.Entropy) +
                     freq);
  }
  // Adds the second entry of the round to rounds, which AfterRound counts on, and keeps the state
  // under its round number so that a split run can be compared at any round.
  void RoundSettled(const SettledRound& settled) override {
    checkpoints.emplace(settled.Round, settled.run.Checkpoint());
    rounds.push_back("settled " + std::to_string(settled.Round) + " " + std::to_string(settled.stopReasons));
  }

  std::vector<std::string> display;
  std::vector<std::string> rounds;
  std::map<std::int32_t, RunCheckpoint> checkpoints;
  std::uint64_t drawn = 0;
};

// Holds what outlives Play: the Model, the Run and the log writer are local to it, so anything a
// test compares later must end up here.
struct Outcome {
  std::vector<std::string> log;
  RunRecord record;
  RunResult result;
  RunCheckpoint end;  // the state the run ended in
};

// A whole run from a seed, or (when `from` is given) the run going on from it.
std::unique_ptr<Outcome> Play(const Settings& s, std::uint64_t seed, const RunCheckpoint* from = nullptr) {
  auto out = std::make_unique<Outcome>();
  Model model;
  StringLog log;
  LogWriter writer(log);
  Run run(model, s, seed);
  run.Observe(writer);
  run.Observe(out->record);
  // Comes after the observers are attached and before Execute, so that the continued rounds are
  // recorded like those of a whole run.
  if (from != nullptr) run.ContinueFrom(*from);
  out->result = run.Execute();
  out->log = log.lines;
  out->end = run.Checkpoint();
  return out;
}

// The tail of a list from index first on. The index is clamped to the size, so asking for item 7
// of a list of 5 gives an empty list.
template <class T>
std::vector<T> From(const std::vector<T>& items, std::size_t first) {
  return {items.begin() + static_cast<std::ptrdiff_t>(std::min(first, items.size())), items.end()};
}

// Index just past the entry of round k in a record of rounds (two entries per round).
std::size_t AfterRound(std::int32_t k) { return 2 * static_cast<std::size_t>(k); }

struct Case {
  const char* name;
  Settings settings;
  std::uint64_t seed;
};

// The cases differ in torus size, reach, distance kind, trait count and the way they end. Each
// seed is fixed, since the round at which a run stops depends on it.
std::vector<Case> Cases() {
  Settings defaults;
  defaults.maxRounds = 30;
  Settings wide;  // a larger torus, a shorter reach, "nb", four traits
  wide.maxRounds = 20;
  wide.side = 64;
  wide.radius = 9;
  wide.distancePar = scenarios::kWindowDistances[0];
  wide.dimSize = scenarios::kWindowDimSizes[2];
  wide.initialDist = scenarios::kWindowInitialDists[2];
  Settings one;  // one trait, "nb", rare flips: three rounds without a change end it at round 69
  one.maxRounds = 500;
  one.dimSize = scenarios::kWindowDimSizes[0];
  one.distancePar = scenarios::kWindowDistances[0];
  one.initialDist = scenarios::kWindowInitialDists[0];
  one.pMutation = 0.1;
  return {{"defaults", defaults, 7}, {"side 64 radius 9 nb dimsize 4", wide, 11}, {"dimsize 1", one, 5}};
}

class CheckpointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's address and GoogleTest's random seed go into the name to keep fixtures from
    // sharing a folder; TearDown removes it with everything inside.
    dir = fs::temp_directory_path() /
          ("quillmere_checkpoint_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

// Run to round k (a run of k rounds), keep its end in a file, read it back and
// go on with the whole run's limit: every output after round k is the whole run's.
TEST_F(CheckpointTest, ASplitRunEqualsTheWholeRunAtEverySplitPoint) {
  for (const Case& c : Cases()) {
    const auto whole = Play(c.settings, c.seed);
    const std::int32_t stop = whole->result.rounds;
    // With fewer than two rounds, stop / 2 or stop - 1 would be 0, and a split needs at least one
    // round played.
    ASSERT_GE(stop, 3) << c.name;
    // A stop at round 69 gives splits after 1, 34, 68 and 69. The last leaves no round to play, so
    // the continuation has only its ending to report.
    for (const std::int32_t k : {1, stop / 2, stop - 1, stop}) {
      SCOPED_TRACE(std::string(c.name) + ", split after round " + std::to_string(k));
      Settings first = c.settings;
      first.maxRounds = k;
      const auto part = Play(first, c.seed);
      ASSERT_EQ(part->result.rounds, k);
      // The log has a line for round 0 and one for each round, so k rounds fill k + 1 lines. The
      // closing line of the shorter run has no counterpart there and is dropped below.
      const std::vector<std::string> upToK(whole->log.begin(), whole->log.begin() + k + 1);
      EXPECT_EQ(std::vector<std::string>(part->log.begin(), part->log.end() - 1), upToK);
      RunCheckpoint expected = whole->record.checkpoints.at(k);
      // The checkpoint taken inside the whole run carries that run's limit, the shorter run's
      // carries k. Only this field may differ, so it is levelled before comparing the rest.
      expected.settings.maxRounds = k;
      EXPECT_EQ(part->end, expected);

      const std::string path = Path("run.checkpoint");
      ASSERT_EQ(WriteCheckpointFile(path, part->end, "test 1.0"), std::nullopt);
      CheckpointContents read;
      ASSERT_EQ(ReadCheckpointFile(path, read), std::nullopt);
      EXPECT_EQ(read.program, "test 1.0");
      const RunCheckpoint checkpoint = read.checkpoint;
      // The seed differs on purpose: the results can match only if the generator's state comes
      // from the checkpoint and not from the seed passed here.
      const auto rest = Play(ContinuationSettings(checkpoint, c.settings.maxRounds), c.seed + 1, &checkpoint);

      EXPECT_EQ(rest->log, From(whole->log, static_cast<std::size_t>(k) + 1));
      EXPECT_EQ(rest->record.rounds, From(whole->record.rounds, AfterRound(k)));
      // Three start entries, then two per round: for k = 5 the whole run's display is compared
      // from index 13. The continued run has start entries of its own, skipped with the 3 below.
      const std::size_t afterColumnK = 3 + AfterRound(k);
      EXPECT_EQ(From(rest->record.display, 3), From(whole->record.display, afterColumnK));
      // Walks the continued run's checkpoints, each of which must equal the whole run's state for
      // the same round; at() throws if the whole run has none.
      for (const auto& [round, state] : rest->record.checkpoints) EXPECT_EQ(state, whole->record.checkpoints.at(round));
      EXPECT_EQ(rest->end, whole->end);  // the final population, censuses, history and generator
      EXPECT_EQ(rest->result.rounds, whole->result.rounds);
      EXPECT_EQ(rest->result.finalEntropy, whole->result.finalEntropy);
      EXPECT_EQ(rest->result.stopReasons, whole->result.stopReasons);
    }
  }
}

// A run stopped by its limit goes on under a larger one as the run made whole with it.
TEST_F(CheckpointTest, ALargerLimitGoesOnPastTheCheckpointsLimit) {
  Settings s;
  s.maxRounds = 12;
  const auto whole = Play(s, 21);
  ASSERT_EQ(whole->result.stopReasons, kStopRoundLimit);
  s.maxRounds = 5;
  const auto part = Play(s, 21);
  const auto rest = Play(ContinuationSettings(part->end, 12), 0, &part->end);
  EXPECT_EQ(rest->log, From(whole->log, 6));
  EXPECT_EQ(rest->end, whole->end);
}

TEST_F(CheckpointTest, SettingsThatWouldChangeTheRunAreRefused) {
  Settings s;
  s.maxRounds = 6;
  const auto part = Play(s, 3);
  Settings other = ContinuationSettings(part->end);
  other.dimSize = scenarios::kWindowDimSizes[2];
  EXPECT_EQ(ContinuationProblem(part->end, other), "the checkpoint's run has dimsize=2, not 4");
  // The run has already played 6 rounds, so a limit of 5 could not be kept.
  other = ContinuationSettings(part->end, 5);
  EXPECT_EQ(ContinuationProblem(part->end, other), "the checkpoint is at round 6, past a round limit of 5");
  // What ContinuationProblem returns as text, an attempt to play on with the same settings raises
  // as an exception.
  EXPECT_THROW(Play(other, 0, &part->end), std::invalid_argument);
  // A limit equal to the round already reached is accepted; it is the boundary next to the refused
  // 5.
  EXPECT_EQ(ContinuationProblem(part->end, ContinuationSettings(part->end, 6)), std::nullopt);
}

// The bytes with their checksum line made again: refusals past the checksum.
std::string Resealed(std::string bytes) {
  // The checksum line is 15 bytes: "crc32=", eight hex digits and a newline. The buffer below has
  // 16 for the terminating null. The new sum covers all bytes before that line, and the input must
  // be at least 15 bytes long.
  bytes.resize(bytes.size() - 15);
  char sum[16];
  std::snprintf(sum, sizeof sum, "crc32=%08x\n", Crc32(bytes));
  return bytes + sum;
}

// Changes the first occurrence only. The expectation names the text that was not found, before
// replace throws on the invalid position.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return bytes.replace(at, from.size(), to);
}

TEST_F(CheckpointTest, DamagedForeignNewerOrInconsistentFilesAreRefusedWithTheirReason) {
  Settings s;
  s.maxRounds = 4;
  const RunCheckpoint checkpoint = Play(s, 9)->end;
  const std::string good = EncodeCheckpoint(checkpoint, "test");
  RunCheckpoint censusOff = checkpoint;
  // Moves one agent between two counts, leaving their total unchanged, so only a recount of the
  // population can reveal it.
  --censusOff.freq[0];
  ++censusOff.freq[1];
  const std::size_t population = good.find("population-bytes=");
  std::string flippedHeader = good;
  // Flipping the lowest bit turns a digit into its neighbour, such as '9' into '8'. The header
  // still reads as well formed, and only the checksum shows the change.
  flippedHeader[good.find("seed=") + 5] ^= 0x01;
  std::string flippedPopulation = good;
  flippedPopulation[good.size() - 100] ^= 0x10;
  // The expected reasons also fix the order of the checks. The foreign and newer-format files are
  // not resealed, yet must be refused for their first line or format and not for their checksum.
  // The inconsistent ones carry a valid checksum, so decoding gets as far as the fields. In the
  // side case, 64 * 64 agents at 2 bits take 1024 bytes, while 50 * 50 take 625.
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"empty", "", "truncated checkpoint: it ends inside its first line"},
      {"cut in the header", good.substr(0, population), "truncated checkpoint: it does not end with its checksum line"},
      {"cut in the population", good.substr(0, good.size() - 200),
       "truncated checkpoint: it does not end with its checksum line"},
      {"last byte missing", good.substr(0, good.size() - 1),
       "truncated checkpoint: it does not end with its checksum line"},
      {"a header bit flipped", flippedHeader, "damaged checkpoint: its checksum does not match its contents"},
      {"a population bit flipped", flippedPopulation, "damaged checkpoint: its checksum does not match its contents"},
      {"foreign", "P6\n50 50\n255\n" + good, "not a checkpoint file (it does not begin with \"quillmere-checkpoint\")"},
      {"newer format", Replaced(good, "format=1\n", "format=" + std::to_string(kCheckpointFormat + 1) + "\n"),
       "checkpoint of format " + std::to_string(kCheckpointFormat + 1) + ", newer than this program reads (" +
           std::to_string(kCheckpointFormat) + ")"},
      {"other side", Resealed(Replaced(good, "side=50\n", "side=64\n")),
       "inconsistent checkpoint: population-bytes=625 is not the 1024 of side=64 at 2 bits per agent"},
      {"radius too large for the side", Resealed(Replaced(good, "radius=24\n", "radius=25\n")),
       "inconsistent checkpoint: 'radius' is '25'"},
      {"census off", EncodeCheckpoint(censusOff, "test"),
       "inconsistent checkpoint: 'freq' is not the census of the population"},
      {"unknown field", Resealed(Replaced(good, "\nseed=", "\ncolour=red\nseed=")),
       "inconsistent checkpoint: unknown field 'colour'"},
      {"field missing", Resealed(Replaced(good, "\nseed=", "\nsee=")), "inconsistent checkpoint: no field 'seed'"},
  };
  // Holds a different valid run, so a decoder that stored a few fields before refusing would
  // change it and be noticed.
  const CheckpointContents untouched{Play(s, 1)->end, "earlier"};
  for (const auto& c : cases) {
    CheckpointContents out = untouched;
    EXPECT_EQ(DecodeCheckpoint(c.bytes, out), c.reason) << c.name;
    EXPECT_EQ(out.checkpoint, untouched.checkpoint) << c.name << ": half loaded";
  }
  CheckpointContents out;
  // The unedited bytes decode, so the refusals above come from the edits and not from the base
  // they share.
  EXPECT_EQ(DecodeCheckpoint(good, out), std::nullopt);
}

TEST_F(CheckpointTest, AWriteCutShortLeavesTheEarlierCheckpoint) {
  Settings s;
  s.maxRounds = 3;
  const RunCheckpoint earlier = Play(s, 2)->end;
  const std::string path = Path("run.checkpoint");
  ASSERT_EQ(WriteCheckpointFile(path, earlier, "test"), std::nullopt);
  // Writing goes through path + ".tmp", and a finished write must leave no such file behind.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // Killed while writing the next: its temporary file holds part of it, no rename happened.
  s.maxRounds = 6;
  const std::string later = EncodeCheckpoint(Play(s, 2)->end, "test");
  // The stream is a temporary, closed at the end of this statement, so the half file is on disk
  // before the read below.
  std::ofstream(path + ".tmp", std::ios::binary) << later.substr(0, later.size() / 2);
  CheckpointContents read;
  ASSERT_EQ(ReadCheckpointFile(path, read), std::nullopt);
  EXPECT_EQ(read.checkpoint, earlier);
  // The next write goes over the leftover.
  ASSERT_EQ(WriteCheckpointFile(path, Play(s, 2)->end, "test"), std::nullopt);
  ASSERT_EQ(ReadCheckpointFile(path, read), std::nullopt);
  // Reading round 6 instead of 3 shows that the new checkpoint replaced the earlier one despite
  // the leftover.
  EXPECT_EQ(read.checkpoint.round, 6);
}

TEST_F(CheckpointTest, FileErrorsNameTheFileAndTheSystemsReason) {
  const std::string missing = Path("no/such/folder/run.checkpoint");
  // The write error names the .tmp file because that is the one being created, whereas the read
  // error names the path itself. A default checkpoint is enough, as the failure concerns the
  // folder and not the contents.
  EXPECT_EQ(WriteCheckpointFile(missing, RunCheckpoint{}, "test"),
            "cannot create checkpoint " + missing + ".tmp: No such file or directory");
  CheckpointContents read;
  EXPECT_EQ(ReadCheckpointFile(missing, read), "cannot open checkpoint " + missing + ": No such file or directory");
}

}  // namespace
}  // namespace quillmere
