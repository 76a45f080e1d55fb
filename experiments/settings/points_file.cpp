// SPDX-License-Identifier: MIT
#include "experiments/settings/points_file.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "experiments/tables/table_schema.h"

namespace quillmere::experiments {
namespace {

// Far more than kMaxPoints rows of every column take.
constexpr std::size_t kLongestPointsText = 64 * 1024 * 1024;

// The settings of the design's positional point lines: the designed ones and
// the torus's, in this order; any other setting follows as name=value where
// a point does not have its default, so that the lines (and the digests of
// designs) of points without other settings stay as they were.
constexpr std::string_view kPointLineSettings[] = {"rounds",   "pmutation", "dimsize", "initial-dist",
                                                   "distance", "size",      "radius"};

bool InPointLineOrder(const SettingAxis& axis) {
  return std::find(std::begin(kPointLineSettings), std::end(kPointLineSettings), axis.name) !=
         std::end(kPointLineSettings);
}

// The columns of a runs.csv that are no settings (its run, replicate, seed
// and results), passed over so that its rows run again as a design.
bool IsRunsTableColumn(std::string_view name) {
  const auto& columns = RunsTable(kLargestDimSize);
  return std::any_of(columns.begin(), columns.end(), [name](const auto& column) { return column.name == name; });
}

std::string ColumnList() {
  std::string list;
  for (const SettingAxis& axis : SettingAxes()) list += (list.empty() ? "" : ", ") + std::string(axis.name);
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

// The settings named by a header line (null for a column of runs.csv passed
// over), or a complaint.
std::string ReadHeader(std::string_view line, std::vector<const SettingAxis*>& columns) {
  for (const std::string& name : Fields(line)) {
    // A setting by its name or its runs table column ("initial_dist").
    const SettingAxis* axis = FindSettingAxis(name);
    if (axis == nullptr && IsRunsTableColumn(name)) {
      columns.push_back(nullptr);
      continue;
    }
    if (axis == nullptr) {
      return "'" + name + "' is not a setting (the columns are " + ColumnList() + ", and those of a runs.csv)";
    }
    if (std::find(columns.begin(), columns.end(), axis) != columns.end())
      return "names " + std::string(axis->name) + " twice";
    columns.push_back(axis);
  }
  return {};
}

// One row's point; empty when read, else the complaint.
std::string ReadRow(std::string_view line, const std::vector<const SettingAxis*>& columns, Settings& point) {
  const std::vector<std::string> fields = Fields(line);
  if (fields.size() != columns.size()) {
    return "has " + std::to_string(fields.size()) + " fields; the header names " + std::to_string(columns.size());
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c] == nullptr) continue;
    if (std::string complaint = columns[c]->read(fields[c], point); !complaint.empty()) {
      return std::string(columns[c]->name) + ": " + complaint;
    }
  }
  if (const auto problem = CheckCombination(point)) return problem->Line();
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
  std::vector<const SettingAxis*> read;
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
  for (const SettingAxis* axis : read) {
    if (axis != nullptr) columns.names.emplace_back(axis->name);
  }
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
  const Settings resolved = WithRadiusResolved(point);
  std::string line;
  for (const std::string_view name : kPointLineSettings) {
    line += (line.empty() ? "" : ",") + FindSettingAxis(name)->write(resolved);
  }
  for (const SettingAxis& axis : SettingAxes()) {
    if (!InPointLineOrder(axis) && !SameSetting(axis, resolved, DefaultSettings())) {
      line += "," + std::string(axis.name) + "=" + axis.write(resolved);
    }
  }
  return line;
}

std::string ReadPointLine(std::string_view line, Settings& point) {
  point = DefaultSettings();
  std::vector<const SettingAxis*> positional;
  for (const std::string_view name : kPointLineSettings) positional.push_back(FindSettingAxis(name));
  std::vector<std::string> fields = Fields(line);
  if (fields.size() < positional.size()) {
    return "has " + std::to_string(fields.size()) + " fields; a point has " + std::to_string(positional.size());
  }
  for (std::size_t k = positional.size(); k < fields.size(); ++k) {
    const std::size_t equals = fields[k].find('=');
    const SettingAxis* axis = equals == std::string::npos ? nullptr : FindSettingAxis(fields[k].substr(0, equals));
    if (axis == nullptr || InPointLineOrder(*axis)) return "'" + fields[k] + "' is not a setting=value";
    if (std::string complaint = axis->read(fields[k].substr(equals + 1), point); !complaint.empty()) {
      return std::string(axis->name) + ": " + complaint;
    }
  }
  fields.resize(positional.size());
  std::string first;
  for (const std::string& field : fields) first += (first.empty() ? "" : ",") + field;
  return ReadRow(first, positional, point);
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
