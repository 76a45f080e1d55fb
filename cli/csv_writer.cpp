/*
 * Builds the header lines and rows of the CSV tables as text; writing them to a file is left to
 * the caller. The census and region pieces begin with a comma, so they can follow any row start,
 * and the rounds and runs tables share them. Headers and rows are put together separately, so a
 * column added, moved or removed in one has to change in the other too.
 */
#include "cli/csv_writer.h"

#include <charconv>

#include "stats/run_log.h"

namespace quillmere::cli {

std::string CensusHeader() {
  std::string header;
  for (int s = 1; s <= kMaxStrategies; ++s) header += ",freq" + std::to_string(s);
  return header;
}

std::string RegionsHeader() { return ",regions,largest_region,boundary,strategies_present"; }

void AppendCensus(std::string& out, const Census& freq) {
  for (const std::int32_t count : freq) {
    out += ',';
    out += std::to_string(count);
  }
}

void AppendRegions(std::string& out, const RegionStats& regions) {
  out += ',' + std::to_string(regions.regions) + ',' + std::to_string(regions.largestRegion) + ',' +
         ShortestText(regions.boundary) + ',' + std::to_string(regions.strategiesPresent);
}

// Freq is indexed by the strategy's number, from 1, and Census from 0, so strategy 1 lands in
// census[0].
Census CensusOf(const Model& model) {
  Census census{};
  for (int s = 1; s <= kMaxStrategies; ++s) census[static_cast<std::size_t>(s - 1)] = model.Freq[s];
  return census;
}

// to_chars without a precision gives the shortest text that reads back exactly, and ignores the
// locale, so the decimal mark is never a comma that would split the field. Should the conversion
// fail, the text is empty.
std::string ShortestText(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, ec == std::errc() ? end : text);
}

// Each rule is a bit of its own, so several can hold at once: the round limit together with
// uniform gives "round-limit+uniform", and no bit gives an empty field.
std::string StopReasonText(unsigned stopReasons) {
  std::string text;
  const auto add = [&text](const char* name) {
    if (!text.empty()) text += '+';
    text += name;
  };
  if (stopReasons & kStopRoundLimit) add("round-limit");
  if (stopReasons & kStopNoChange) add("no-change");
  if (stopReasons & kStopUniform) add("uniform");
  return text;
}

std::string RoundsHeader() { return "round,improved,entropy,entropy4" + CensusHeader() + RegionsHeader() + "\n"; }

std::string SweepRoundsHeader() { return "run," + RoundsHeader(); }

// rounds_performed is the eleventh name, index 10 from 0, which kRoundsPerformedColumn has to
// match when columns change.
std::string RunsHeader() {
  return "run,rounds,pmutation,dimsize,initial_dist,distance,size,radius,replicate,seed,rounds_performed,stop_reason,"
         "entropy,entropy4" +
         CensusHeader() + RegionsHeader() + "\n";
}

void AppendRoundRow(std::string& out, const RoundRow& row) {
  out += std::to_string(row.round);
  out += ',';
  // Without a value the field stays empty but keeps its commas, so the row for round 0 starts
  // "0,," and the later columns stay in place.
  if (row.improved) out += std::to_string(*row.improved);
  out += ',' + ShortestText(row.entropy) + ',' + FixedPoint4(row.entropy);
  AppendCensus(out, row.freq);
  AppendRegions(out, row.regions);
  out += '\n';
}

void AppendSweepRoundRow(std::string& out, std::uint64_t runIndex, const RoundRow& row) {
  out += std::to_string(runIndex);
  out += ',';
  AppendRoundRow(out, row);
}

// The item fields index the name lists with no range check here, so they must be valid. The radius
// is worked out from the settings.
std::string RunsRowStart(const PlannedRun& run) {
  const Settings& s = run.settings;
  return std::to_string(run.index) + ',' + std::to_string(s.maxRounds) + ',' + PMutationText(s.pMutation) + ',' +
         DimSizeNames()[static_cast<std::size_t>(s.dimSizeItem)] + ',' +
         InitialDistNames()[static_cast<std::size_t>(s.initialDistItem)] + ',' +
         DistanceNames()[static_cast<std::size_t>(s.distanceParItem)] + ',' + std::to_string(s.side) + ',' +
         std::to_string(FixedSettings(s).Radius()) + ',' + std::to_string(run.replicate) + ',' +
         std::to_string(run.seed) + ',';
}

void AppendRunRow(std::string& out, const RunRow& row) {
  out += RunsRowStart(row.run) + std::to_string(row.result.rounds) + ',' + StopReasonText(row.result.stopReasons) +
         ',' + ShortestText(row.result.finalEntropy) + ',' + FixedPoint4(row.result.finalEntropy);
  AppendCensus(out, row.finalFreq);
  AppendRegions(out, row.finalRegions);
  out += '\n';
}

}  // namespace quillmere::cli
