// SPDX-License-Identifier: MIT
#include "experiments/settings/points_file.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "experiments/settings/setting_spellings.h"

namespace quillmere::experiments {
namespace {

// Far more than kMaxPoints rows of every column take.
constexpr std::size_t kLongestPointsText = 64 * 1024 * 1024;

// One setting as a column: its name, the check of a value and how the value is set.
struct PointSetting {
  std::string_view name;
  std::string (*check)(const std::string&);
  void (*set)(const std::string&, Settings&);
};

const std::array<PointSetting, 7>& PointSettings() {
  static const std::array<PointSetting, 7> settings{{
      {"rounds", CheckRounds,
       [](const std::string& v, Settings& s) { s.maxRounds = static_cast<std::int32_t>(WholeNumberOf(v)); }},
      {"pmutation", CheckPMutation, [](const std::string& v, Settings& s) { s.pMutation = PMutationOf(v); }},
      {"dimsize", CheckDimSize,
       [](const std::string& v, Settings& s) {
         int d = 0;
         ParseDimSize(v, d);
         SetDimSize(s, d);
       }},
      {"initial-dist", CheckInitialDist,
       [](const std::string& v, Settings& s) {
         InitialDist dist;
         ParseInitialDist(v, dist);
         SetInitialDist(s, dist);
       }},
      {"distance", CheckDistance,
       [](const std::string& v, Settings& s) {
         DistancePar distance;
         ParseDistancePar(v, distance);
         SetDistance(s, distance);
       }},
      {"size", CheckSize, [](const std::string& v, Settings& s) { s.side = static_cast<int>(WholeNumberOf(v)); }},
      {"radius", CheckRadius, [](const std::string& v, Settings& s) { s.radius = RadiusOf(v); }},
  }};
  return settings;
}

std::string ColumnList() {
  std::string list;
  for (const PointSetting& setting : PointSettings()) list += (list.empty() ? "" : ", ") + std::string(setting.name);
  return list;
}

// A field without the blanks around it and the quotes CSV may put round it.
std::string FieldText(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r'))
    field.remove_suffix(1);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
  return std::string(field);
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(FieldText(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// The settings named by a header line, or a complaint.
std::string ReadHeader(std::string_view line, std::vector<const PointSetting*>& columns) {
  for (std::string name : Fields(line)) {
    if (name == "initial_dist") name = "initial-dist";  // the runs table's spelling
    const auto& all = PointSettings();
    const auto found = std::find_if(all.begin(), all.end(), [&](const PointSetting& s) { return s.name == name; });
    if (found == all.end()) return "'" + name + "' is not a setting (the columns are " + ColumnList() + ")";
    if (std::find(columns.begin(), columns.end(), &*found) != columns.end()) return "names " + name + " twice";
    columns.push_back(&*found);
  }
  return {};
}

// One row's point; empty when read, else the complaint.
std::string ReadRow(std::string_view line, const std::vector<const PointSetting*>& columns, Settings& point) {
  const std::vector<std::string> fields = Fields(line);
  if (fields.size() != columns.size()) {
    return "has " + std::to_string(fields.size()) + " fields; the header names " + std::to_string(columns.size());
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (std::string complaint = columns[c]->check(fields[c]); !complaint.empty()) {
      return std::string(columns[c]->name) + ": " + complaint;
    }
    columns[c]->set(fields[c], point);
  }
  if (point.radius > LargestRadius(point.side)) {
    return "radius: " + std::to_string(point.radius) + " does not fit a side of " + std::to_string(point.side) +
           " (at most " + std::to_string(LargestRadius(point.side)) + ")";
  }
  return {};
}

}  // namespace

bool PointColumns::Has(std::string_view name) const {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string ReadPointsText(const std::string& name, std::string_view text, const Settings& defaults, Points& points,
                           PointColumns& columns) {
  points.clear();
  columns = PointColumns{};
  // The byte-order mark that spreadsheets put before a UTF-8 file's text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<const PointSetting*> read;
  std::size_t number = 0;
  bool header = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (FieldText(line).empty()) continue;  // blank lines, as editors leave them
    const std::string where = name + " line " + std::to_string(number) + ": ";
    if (!header) {
      if (std::string complaint = ReadHeader(line, read); !complaint.empty()) return where + complaint;
      header = true;
      continue;
    }
    if (points.size() == kMaxPoints) return where + "more than " + std::to_string(kMaxPoints) + " points";
    Settings point = defaults;
    if (std::string complaint = ReadRow(line, read, point); !complaint.empty()) return where + complaint;
    points.push_back(point);
  }
  if (points.empty()) return name + " holds no points: a header line naming settings, then one row per point";
  for (const PointSetting* setting : read) columns.names.emplace_back(setting->name);
  return {};
}

Status LoadPointsFile(const std::string& path, std::istream& standardInput, const Settings& defaults, Points& points,
                      PointColumns& columns) {
  const std::string name = path == "-" ? "standard input" : path;
  std::ifstream file;
  if (path != "-") file.open(path, std::ios::binary);
  std::istream& in = path == "-" ? standardInput : file;
  if (!in) return UsageFailure("cannot read the points file '" + name + "'");
  std::string text;
  for (char chunk[65536]; text.size() <= kLongestPointsText && in.read(chunk, sizeof chunk).gcount() > 0;) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return UsageFailure("cannot read the points file '" + name + "'");
  if (text.size() > kLongestPointsText) {
    return UsageFailure("'" + name + "' is longer than any points file of " + std::to_string(kMaxPoints) + " points");
  }
  if (std::string complaint = ReadPointsText(name, text, defaults, points, columns); !complaint.empty()) {
    return UsageFailure(complaint);
  }
  return {};
}

std::string PointLine(const Settings& point) {
  return std::to_string(point.maxRounds) + ',' + PMutationText(point.pMutation) + ',' +
         std::to_string(DimSizeOf(point)) + ',' + InitialDistText(InitialDistOf(point)) + ',' +
         DistanceParText(DistanceOf(point)) + ',' + std::to_string(point.side) + ',' + RadiusText(point.radius);
}

std::string ReadPointLine(std::string_view line, Settings& point) {
  std::vector<const PointSetting*> all;
  for (const PointSetting& setting : PointSettings()) all.push_back(&setting);
  point = Settings{};
  return ReadRow(line, all, point);
}

std::uint64_t PointsDigest(const Points& points) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const Settings& point : points) {
    for (const char c : PointLine(point) + '\n') {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ULL;
    }
  }
  return hash;
}

}  // namespace quillmere::experiments
