// SPDX-License-Identifier: MIT
#include "model/run_checkpoint.h"

#include <charconv>
#include <string_view>

#include "model/initial_population.h"

namespace quillmere {
namespace {

// Shortest text that reads back to the same double.
std::string ShortestText(double value) {
  // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
  // error code needs no look.
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

// The space is not spelled in the file yet: a run in memory is held to its checkpoint's.
std::optional<std::string> OtherSpace(const Settings& made, const Settings& asked) {
  if (made.neighbourhood != asked.neighbourhood) return "the checkpoint's run has other rings on the torus";
  // Networks are compared by content rather than by pointer, and having none differs from having
  // one.
  const auto digest = [](const Settings& s) { return s.network ? std::optional(s.network->Digest()) : std::nullopt; };
  if (digest(made) != digest(asked)) return "the checkpoint's run has another network";
  return std::nullopt;
}

}  // namespace

// The four lists at the end start empty. The censuses and codes are filled below; changes stays
// empty, for the caller to set.
RunCheckpoint CaptureCheckpoint(const Model& model, const Settings& settings, std::uint64_t seed, std::int32_t round,
                                double entropy) {
  RunCheckpoint checkpoint{settings, seed, round, entropy, model.Random.Save(), model.ImproveHistory, {}, {}, {}, {}};
  for (int s = 1; s <= model.StrategyCount; ++s) {
    checkpoint.freq.push_back(model.Freq[s]);
    checkpoint.prevFreq.push_back(model.PrevFreq[s]);
  }
  checkpoint.codes.reserve(static_cast<std::size_t>(model.World.AgentCount()));
  for (std::int32_t agent = 0; agent < model.World.AgentCount(); ++agent) {
    // Strategy numbers start at 1 and codes at 0; with ten traits the largest code is 1023, well
    // within 16 bits.
    checkpoint.codes.push_back(static_cast<std::uint16_t>(model.StrategyOf(agent) - 1));
  }
  return checkpoint;
}

void RestoreCheckpoint(const RunCheckpoint& checkpoint, Model& model) {
  const int side = checkpoint.settings.side;
  const int dimSize = DimSizeOf(checkpoint.settings);
  model.World = TWorld(side);
  for (std::int32_t agent = 0; agent < model.World.AgentCount(); ++agent) {
    const std::uint16_t code = checkpoint.codes[static_cast<std::size_t>(agent)];
    TStrategy& strategy = model.World[agent].Strategy;
    // Trait 1 is the highest bit in use: with 4 traits, code 5 (0101) gives 0, 1, 0, 1.
    for (int i = 1; i <= dimSize; ++i) strategy[i] = static_cast<std::uint8_t>((code >> (dimSize - i)) & 1u);
  }
  // Comes before the censuses are copied, since that loop runs up to the model's StrategyCount.
  SetUpStrategySpaceOf(model, dimSize);
  model.ImproveHistory = checkpoint.improveHistory;
  model.Freq.Fill(0);
  for (int s = 1; s <= model.StrategyCount; ++s) {
    model.Freq[s] = checkpoint.freq[static_cast<std::size_t>(s - 1)];
    model.PrevFreq[s] = checkpoint.prevFreq[static_cast<std::size_t>(s - 1)];
  }
  // Put back last, so that nothing done above can move the generator on from its saved state.
  model.Random.Restore(checkpoint.random);
}

// The keys and their order must not depend on the settings' values, because ContinuationProblem
// compares two of these lists by position.
std::vector<std::pair<std::string, std::string>> SettingSpellings(const Settings& s) {
  return {{"side", std::to_string(s.side)},
          {"radius", std::to_string(s.radius)},
          {"dimsize", std::to_string(DimSizeOf(s))},
          {"initial-dist", InitialDistText(InitialDistOf(s))},
          {"distance", DistanceParText(DistanceOf(s))},
          {"pmutation", ShortestText(s.pMutation)},
          {"max-rounds", std::to_string(s.maxRounds)}};
}

Settings ContinuationSettings(const RunCheckpoint& checkpoint, std::optional<std::int32_t> maxRounds) {
  Settings s = checkpoint.settings;
  // The new limit is taken as given; ContinuationProblem is what holds it against the checkpoint's
  // round.
  if (maxRounds) s.maxRounds = *maxRounds;
  return s;
}

std::optional<std::string> ContinuationProblem(const RunCheckpoint& checkpoint, const Settings& settings) {
  Settings resolved = settings;
  // The checkpoint keeps its radius resolved, so the asked one must be resolved too, or a 0 would
  // look like a different radius.
  resolved.radius = RadiusOf(settings);
  const auto made = SettingSpellings(checkpoint.settings);
  const auto asked = SettingSpellings(resolved);
  for (std::size_t i = 0; i < made.size(); ++i) {
    // The limit may change between the two; it has its own test below. Comparing text loses
    // nothing for pmutation, as different doubles have different shortest texts.
    if (made[i].first == "max-rounds" || made[i].second == asked[i].second) continue;
    return "the checkpoint's run has " + made[i].first + "=" + made[i].second + ", not " + asked[i].second;
  }
  if (auto problem = OtherSpace(checkpoint.settings, settings)) return problem;
  // A limit equal to the checkpoint's round passes: at round 100, 100 is accepted and 99 refused.
  if (settings.maxRounds < checkpoint.round) {
    return "the checkpoint is at round " + std::to_string(checkpoint.round) + ", past a round limit of " +
           std::to_string(settings.maxRounds);
  }
  return std::nullopt;
}

}  // namespace quillmere
