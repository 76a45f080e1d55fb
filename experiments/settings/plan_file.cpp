// SPDX-License-Identifier: MIT
#include "experiments/settings/plan_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "experiments/outputs/movie_format.h"
#include "experiments/settings/points_file.h"
#include "experiments/settings/setting_spellings.h"
#include "model/world.h"

namespace quillmere::experiments {
namespace {

// The parts besides the settings' lists (whose keys are their axes' names).
constexpr std::string_view kKeys[] = {"format",       "replicates",  "seed",        "world",         "world-file",
                                      "runs",         "shard",       "images",      "movies",        "movie-fps",
                                      "movie-every",  "points",      "points-file", "movie-caption", "version",
                                      "region-sizes", "correlation", "tables",      "compress"};

// The key of each point of a design: one line per point, in order.
constexpr std::string_view kPointKey = "point";

// "point" is not among these keys, because its lines may repeat; SplitLines takes them before it
// asks here.
bool IsKey(std::string_view key) {
  return FindSettingAxis(key) != nullptr || std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

// Parts that a plan may lack, with what they stand for: the settings' lists
// that are written only where they are not the default, and parts that
// folders of older versions lack.
bool Optional(std::string_view key) {
  // An axis that PlanText writes in every plan must be present when one is read; the others may be
  // missing and then keep their defaults.
  if (const SettingAxis* axis = FindSettingAxis(key)) return axis->shown != AxisShown::kAlways;
  return key == "world-file" || key == "images" || key == "movies" || key == "movie-fps" || key == "movie-every" ||
         key == "points" || key == "points-file" || key == "movie-caption" || key == "version" ||
         key == "region-sizes" || key == "correlation" || key == "tables" || key == "compress";
}

std::string JoinList(const std::vector<std::string>& values) {
  std::string joined;
  for (const std::string& v : values) joined += (joined.empty() ? "" : ",") + v;
  return joined;
}

// The whole text must be digits: "12x" fails because parsing stops at the x, and a sign, a space
// or a number past 64 bits fails too. `n` may have changed even on failure ("12x" leaves 12), so
// use it only after true.
bool ReadWhole(std::string_view text, std::uint64_t& n) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A file's name is a note for people (digests are what resumes compare); a
// line break in it would end the line and leave a plan that cannot be read.
std::string OneLine(std::string name) {
  // Each line break is replaced by one character, so the name keeps its length.
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }, '?');
  return name;
}

std::string DigestText(std::uint64_t digest) {
  // Sixteen digits and the terminating zero. Leading zeros are kept, so 255 becomes
  // 00000000000000ff, the fixed width that ReadDigest demands.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  return hex;
}

bool ReadDigest(const std::string& text, std::uint64_t& digest) {
  // Only the exact form DigestText writes is taken, so capitals and shorter texts are refused.
  // Sixteen hex digits always fit 64 bits, so the parse below cannot overflow or stop early.
  if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), digest, 16);
  return ec == std::errc();
}

using Lines = std::map<std::string, std::pair<std::string, int>>;
using PointLines = std::vector<std::pair<std::string, int>>;

// The key=value lines of a plan text, each with its line number; the point
// lines apart, in order.
bool SplitLines(std::string_view text, Lines& values, PointLines& points, std::string& complaint) {
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string line(text.substr(0, end));
    // A last line without a newline is taken whole, and the loop then ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank lines and comments are skipped, so complaints give the number an editor
    // shows.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t equals = line.find('=');
    const std::string key = line.substr(0, equals);
    // Point lines are taken before the check for known keys and for repeats, both of which would
    // refuse them.
    if (equals != std::string::npos && key == kPointKey) {
      points.emplace_back(line.substr(equals + 1), number);
      continue;
    }
    // An unknown key refuses the whole plan instead of being passed over, so a misspelled setting
    // cannot silently fall back to its default.
    if (equals == std::string::npos || !IsKey(key)) {
      complaint = "line " + std::to_string(number) + " is not a part of a sweep plan";
      return false;
    }
    // emplace leaves an existing entry alone and returns false in `second`, which is how a
    // repeated key is found.
    if (!values.emplace(key, std::pair{line.substr(equals + 1), number}).second) {
      complaint = "line " + std::to_string(number) + " gives " + key + "= a second time";
      return false;
    }
  }
  return true;
}

// Why a plan is not of this version's form: an earlier one, whose tables lack
// columns this one writes or name them otherwise, or a newer one; empty when it is.
std::string FormatProblem(const Lines& values) {
  int format = 1;  // earlier plans had no format= line
  if (const auto line = values.find("format"); line != values.end()) {
    std::uint64_t n = 0;
    if (!ReadWhole(line->second.first, n) || n < 1) {
      return "line " + std::to_string(line->second.second) + ": '" + line->second.first + "' is not a format";
    }
    // Held to one past the current format before narrowing to int. A cast alone could turn
    // 4294967297 into 1 and make a newer plan look like an old one.
    format = n > static_cast<std::uint64_t>(kPlanFormat) ? kPlanFormat + 1 : static_cast<int>(n);
  }
  if (format < kPlanFormat) {
    return "it was begun by an earlier version, whose tables lack columns this one writes (trait shares, region "
           "statistics, size and radius) or name otherwise (region_size); finish that sweep with the version that "
           "began it, or start a new folder";
  }
  if (format > kPlanFormat)
    return "it was begun by a newer version (its format is past " + std::to_string(kPlanFormat) + ")";
  return {};
}

bool ReadWholeIn(std::string_view text, std::uint64_t low, std::uint64_t high, int& into) {
  std::uint64_t n = 0;
  // `into` is left as it was on failure. `high` must fit an int, as the value is narrowed after
  // the check.
  if (!ReadWhole(text, n) || n < low || n > high) return false;
  into = static_cast<int>(n);
  return true;
}

template <class Value>
std::string ReadMovies(const std::map<std::string, std::pair<std::string, int>>& values, PlanRecord& record,
                       const Value& value) {
  // The movie parts are gathered in a local MoviePlan and stored only at the end, so a complaint
  // leaves record.movies unset.
  if (!values.contains("movies")) {
    for (const char* key : {"movie-fps", "movie-every", "movie-caption"}) {
      if (values.contains(key)) {
        (void)value(key);  // the complaint names its line
        return "a movie timing without a movies= line";
      }
    }
    return {};
  }
  MoviePlan movies;
  movies.format = value("movies");
  if (!MovieFormatNamed(movies.format)) return "'" + movies.format + "' is not one of mp4|webm|gif|mkv";
  // Asked before their values are read, since value() throws for a missing key. The last key read
  // is still "movies", so the complaint gives that line.
  if (!values.contains("movie-fps") || !values.contains("movie-every")) {
    return "movies without their movie-fps= and movie-every= lines";
  }
  if (!ReadWholeIn(value("movie-fps"), 1, kMaxMovieFps, movies.fps)) {
    return "'" + value("movie-fps") + "' is not a whole number from 1 to " + std::to_string(kMaxMovieFps);
  }
  // The cast makes the product 64 bits wide. It is the number of agents in a square world of the
  // longest side.
  constexpr std::uint64_t kMostTrials = static_cast<std::uint64_t>(kMaxSide) * kMaxSide;
  if (!ReadWholeIn(value("movie-every"), 0, kMostTrials, movies.every)) {
    return "'" + value("movie-every") + "' is not a whole number from 0 to " + std::to_string(kMostTrials);
  }
  if (values.contains("movie-caption")) {
    // PlanText writes this line only for captions, so its absence means none and "no" is not
    // accepted.
    if (value("movie-caption") != "yes") return "'" + value("movie-caption") + "' is not yes";
    movies.caption = true;
  }
  record.movies = movies;
  return {};
}

// Reads the values into `record`; complaints of the values themselves, without the line.
// The design's points, checked against their digest.
template <class Value>
std::string ReadPoints(const Lines& values, const PointLines& lines, PlanRecord& record, const Value& value,
                       int& badLine) {
  // Point lines are not in `values`, so a complaint about one sets badLine itself; other
  // complaints leave it 0 and are placed by the last key read.
  if (!values.contains("points")) {
    if (lines.empty()) return {};
    badLine = lines.front().second;
    return "a point without a points= line";
  }
  std::uint64_t digest = 0;
  if (!ReadDigest(value("points"), digest)) return "'" + value("points") + "' is not 16 hex digits";
  if (lines.empty() || lines.size() > kMaxPoints) return "a design of points without 1 to 100000 point= lines";
  auto points = std::make_shared<Points>();
  for (const auto& [line, number] : lines) {
    Settings point;
    if (std::string complaint = ReadPointLine(line, point); !complaint.empty()) {
      badLine = number;
      return complaint;
    }
    points->push_back(point);
  }
  // The digest is taken over the settings as read, not over the text of the lines. It catches a
  // point that was changed, lost or moved, even when each line is valid by itself.
  if (PointsDigest(*points) != digest) return "the points are not those of the digest " + value("points");
  record.points = std::move(points);
  if (values.contains("points-file")) record.pointsFile = value("points-file");
  return {};
}

std::string ReadValues(const Lines& values, const PointLines& pointLines, PlanRecord& record, std::string& key,
                       int& badLine) {
  // Every read goes through here so that `key` names the part last looked at, from which
  // ParsePlanText finds the line of a complaint. The name must be present, as at() throws
  // otherwise.
  const auto value = [&](const std::string& name) -> const std::string& {
    key = name;
    return values.at(name).first;
  };
  for (const SettingAxis& axis : SettingAxes()) {
    // A list without a line keeps the default of the fresh record.
    if (!values.contains(std::string(axis.name))) continue;
    if (auto c = record.lists.Read(axis, value(std::string(axis.name))); !c.empty()) return c;
  }
  // A design's points are checked one by one.
  if (auto problem = CheckCombinations(record.lists); problem && !values.contains("points")) {
    key = problem->setting;
    return problem->complaint;
  }
  if (!ReadWhole(value("replicates"), record.replicates) || record.replicates < 1 ||
      record.replicates > kMaxReplicates) {
    return "'" + value("replicates") + "' is not a whole number from 1 to 1000000";
  }
  if (!ReadWhole(value("seed"), record.seed)) return "'" + value("seed") + "' is not a seed from 0 to 2^64-1";
  // A population is known by its digest, and the file's name must come with it.
  if (value("world") != "none") {
    std::uint64_t digest = 0;
    if (!ReadDigest(value("world"), digest)) return "'" + value("world") + "' is neither none nor 16 hex digits";
    record.worldDigest = digest;
    if (!values.contains("world-file")) return "a population without its world-file= line";
    record.worldFile = value("world-file");
  }
  // Read before runs= is checked, because the count compared there comes from the record as filled
  // so far.
  if (auto c = ReadPoints(values, pointLines, record, value, badLine); !c.empty()) return c;
  if (values.contains("version")) record.version = value("version");
  std::uint64_t runs = 0;
  // The count follows from the other parts and is stored as a cross-check: a plan whose lists were
  // edited without it is refused.
  if (!ReadWhole(value("runs"), runs) || runs != record.Plan().RunCount() || runs > kMaxRuns) {
    return "'" + value("runs") + "' is not the number of runs of the lists and replicates";
  }
  // Checked first, so ParseShard gets only a spelling that has passed.
  if (auto c = CheckShard(value("shard")); !c.empty()) return c;
  record.shard = ParseShard(value("shard"));
  if (values.contains("images")) {
    // Both answers are stored, because record.images also has a third state, unset, for a plan
    // without the line.
    if (value("images") != "yes" && value("images") != "no") return "'" + value("images") + "' is neither yes nor no";
    record.images = value("images") == "yes";
  }
  if (values.contains("region-sizes")) {
    if (value("region-sizes") != "yes") return "'" + value("region-sizes") + "' is not yes";
    record.regionSizes = true;
  }
  // The line cannot say 0: in the record that stands for no correlation, and PlanText then leaves
  // the line out.
  if (values.contains("correlation") &&
      !ReadWholeIn(value("correlation"), 1, kMaxCorrelationDistance, record.correlationDistance)) {
    return "'" + value("correlation") + "' is not a whole number from 1 to " + std::to_string(kMaxCorrelationDistance);
  }
  if (values.contains("tables")) {
    if (value("tables") != "runs") return "'" + value("tables") + "' is not runs";
    record.tables = TableChoice::kRuns;
  }
  if (values.contains("compress")) {
    if (value("compress") != "gzip") return "'" + value("compress") + "' is not gzip";
    record.compress = true;
  }
  return ReadMovies(values, record, value);
}

}  // namespace

// What is written here must be readable by ParsePlanText: a part left out has to be one that
// Optional allows, and a new key must be added to kKeys as well.
std::string PlanText(const PlanRecord& record) {
  const SettingsLists& lists = record.lists;
  std::ostringstream text;
  text << "# quillmere-cli sweep plan; runs.csv and rounds.csv hold its finished runs\n"
       << (record.version.empty() ? "" : "version=" + OneLine(record.version) + "\n");
  for (const SettingAxis& axis : SettingAxes()) {
    // The counterpart of Optional: a list is left out only when its axis is not always shown and
    // it holds the default.
    if (axis.shown == AxisShown::kAlways || !lists.AtDefault(axis)) {
      text << axis.name << '=' << JoinList(lists.Of(axis)) << '\n';
    }
  }
  text << "replicates=" << record.replicates << '\n' << "seed=" << record.seed << '\n';
  if (record.worldDigest) {
    text << "world=" << DigestText(*record.worldDigest) << '\n' << "world-file=" << OneLine(record.worldFile) << '\n';
  } else {
    text << "world=none\n";
  }
  // The run count is worked out anew from the record, which is what ReadValues compares it with.
  text << "runs=" << record.Plan().RunCount() << '\n' << "shard=" << record.shard.k << '/' << record.shard.n << '\n';
  if (record.images) text << "images=" << (*record.images ? "yes" : "no") << '\n';
  if (record.movies) {
    text << "movies=" << record.movies->format << '\n'
         << "movie-fps=" << record.movies->fps << '\n'
         << "movie-every=" << record.movies->every << '\n';
    if (record.movies->caption) text << "movie-caption=yes\n";
  }
  if (record.regionSizes) text << "region-sizes=yes\n";
  if (record.correlationDistance != 0) text << "correlation=" << record.correlationDistance << '\n';
  if (record.tables == TableChoice::kRuns) text << "tables=runs\n";
  if (record.compress) text << "compress=gzip\n";
  if (record.points) {
    // The digest is computed from the very points written below it, so the two agree when the plan
    // is read back.
    text << "points=" << DigestText(PointsDigest(*record.points)) << '\n'
         << "points-file=" << OneLine(record.pointsFile) << '\n';
    for (const Settings& point : *record.points) text << kPointKey << '=' << PointLine(point) << '\n';
  }
  // Last, so that the lines of earlier plans keep their numbers.
  text << "format=" << kPlanFormat << '\n';
  return text.str();
}

bool ParsePlanText(std::string_view text, PlanRecord& record, std::string& complaint) {
  if (text.empty()) {
    complaint = "it is empty";
    return false;
  }
  Lines values;
  PointLines pointLines;
  if (!SplitLines(text, values, pointLines, complaint)) return false;
  // Comes before the search for missing parts, so that a plan of another format is told so and not
  // that it lacks some line.
  if (std::string why = FormatProblem(values); !why.empty()) {
    complaint = why;
    return false;
  }
  std::vector<std::string_view> keys;
  for (const SettingAxis& axis : SettingAxes()) keys.push_back(axis.name);
  keys.insert(keys.end(), std::begin(kKeys), std::end(kKeys));
  // ReadValues relies on this check: it reads the required parts without asking whether they are
  // there.
  for (const std::string_view key : keys) {
    if (!values.contains(std::string(key)) && !Optional(key)) {
      complaint = "it has no " + std::string(key) + "= line";
      return false;
    }
  }
  // Until here a failure leaves the caller's record untouched; a complaint from ReadValues leaves
  // it partly filled.
  record = PlanRecord{};
  std::string key;
  int badLine = 0;
  if (std::string why = ReadValues(values, pointLines, record, key, badLine); !why.empty()) {
    complaint = "line " + std::to_string(badLine != 0 ? badLine : values.at(key).second) + ": " + why;
    return false;
  }
  return true;
}

std::optional<std::uint64_t> PointsDigestOf(const PlanRecord& record) {
  // No points is kept apart from every digest, so a plan with points always differs from one
  // without.
  if (!record.points) return std::nullopt;
  return PointsDigest(*record.points);
}

std::vector<std::string> Differences(const PlanRecord& a, const PlanRecord& b, bool withShard) {
  std::vector<std::string> keys;
  for (const SettingAxis& axis : SettingAxes()) {
    if (a.lists.Of(axis) != b.lists.Of(axis)) keys.emplace_back(axis.name);
  }
  // The version, the file names and the run count are not compared: two plans may differ in these
  // and still count as the same. An unset images= counts as no.
  const std::pair<bool, const char*> parts[] = {
      {a.replicates != b.replicates, "replicates"},
      {a.seed != b.seed, "seed"},
      {a.worldDigest != b.worldDigest, "world"},
      {withShard && a.shard != b.shard, "shard"},
      {a.images.value_or(false) != b.images.value_or(false), "images"},
      {a.movies != b.movies, "movies"},
      {PointsDigestOf(a) != PointsDigestOf(b), "points"},
      {a.regionSizes != b.regionSizes, "region-sizes"},
      {a.correlationDistance != b.correlationDistance, "correlation"},
      {a.tables != b.tables, "tables"},
      {a.compress != b.compress, "compress"},
  };
  for (const auto& [differs, key] : parts) {
    if (differs) keys.emplace_back(key);
  }
  return keys;
}

std::string FirstDifference(const PlanRecord& a, const PlanRecord& b, bool withShard) {
  const std::vector<std::string> keys = Differences(a, b, withShard);
  // The order of Differences decides: a differing settings list is named before any other part.
  return keys.empty() ? std::string() : keys.front();
}

std::string PlanLine(const PlanRecord& record, const std::string& key) {
  // PlanText writes no line for these parts when they are unset or at their default, so their text
  // is made here. Without that the search at the end would find nothing and return an empty text.
  if (key == "images" && !record.images) return "images=no";
  if (key == "points" && !record.points) return "no points";
  if (key == "movies" && !record.movies) return "movies=no";
  if (key == "region-sizes" && !record.regionSizes) return "region-sizes=no";
  if (key == "correlation" && record.correlationDistance == 0) return "correlation=no";
  if (key == "tables" && record.tables == TableChoice::kAll) return "tables=all";
  if (key == "compress" && !record.compress) return "compress=no";
  if (const SettingAxis* axis = FindSettingAxis(key); axis != nullptr && record.lists.AtDefault(*axis)) {
    if (key == "radius") return "the default radius (24, or the largest a smaller side allows)";
    return key + "=" + record.lists.Of(*axis).front();
  }
  // Differences reports any change to the movies under this one key, so the text shows the format,
  // timing and captions together.
  if (key == "movies") {
    return "movies=" + record.movies->format + " (movie-fps=" + std::to_string(record.movies->fps) +
           ", movie-every=" + std::to_string(record.movies->every) + (record.movies->caption ? ", captions" : "") + ")";
  }
  // The newline put in front lets the first line match like the others and ties the key to a
  // line's start. In "\nseed=7\n" the match is at 0 and the next newline at 7, so 6 characters are
  // taken: "seed=7".
  const std::string text = "\n" + PlanText(record);
  const std::size_t at = text.find("\n" + key + "=");
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

}  // namespace quillmere::experiments
