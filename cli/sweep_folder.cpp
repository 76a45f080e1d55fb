/*
 * Turns a sweep's output folder into a plan text and the stored rows of its finished runs, and
 * writes such a folder back. PlanText lays the plan out as key=value lines, which PlanValue and
 * ComparablePlan pick apart again. ReadSweepFolder checks both tables row by row and keeps a run
 * only when its rounds rows are complete, so what an interrupted command left half written drops
 * out. WriteSweepFolder rebuilds the tables from the kept runs and replaces the files one at a
 * time.
 */
#include "cli/sweep_folder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "cli/csv_writer.h"

namespace quillmere::cli {
namespace {

namespace fs = std::filesystem;

// `name` turns one value into its text. The values 100 and 200 become "100,200", and an empty list
// becomes "".
template <class T, class Name>
std::string JoinList(const std::vector<T>& values, Name name) {
  std::string joined;
  for (const T& v : values) {
    if (!joined.empty()) joined += ',';
    joined += name(v);
  }
  return joined;
}

// The whole file, or "" when it does not exist.
bool ReadFile(const fs::path& path, std::string& content) {
  content.clear();
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // An empty file sets the fail bit of `text`, not of `in`, so it still reads as "" with success.
  // A file that cannot be opened leaves `in` failed, which the return value reports.
  text << in.rdbuf();
  content = text.str();
  return static_cast<bool>(in);
}

// Writes beside the target and renames over it, so a process that ends halfway leaves the old file
// whole. The inner block closes the stream before the rename, and a failed flush returns before
// the target is touched.
bool WriteFileReplacing(const fs::path& path, const std::string& content) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  return !ec;
}

// Counts commas, with no regard for quotes: "7,0,3" has 3 fields, and an empty line has 1.
std::size_t FieldCount(std::string_view line) { return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1; }

// The whole field must be digits that fit 64 bits: "", "+5", " 5" and "5x" all give false.
bool ReadIndex(std::string_view field, std::uint64_t& n) {
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), n);
  return !field.empty() && ec == std::errc() && end == field.data() + field.size();
}

// The line must have more than `column` fields, so callers compare FieldCount first. Field 1 of
// "4,abc,9" is "abc". The last field of a row keeps its line break unless the caller cut it off.
std::string_view Field(std::string_view line, std::size_t column) {
  for (std::size_t c = 0; c < column; ++c) line.remove_prefix(line.find(',') + 1);
  return line.substr(0, line.find(','));
}

// Calls row(lineNumber, line-with-newline) for every complete row after the
// header; false with a complaint when the header is not `header`.
template <class Row>
bool ForEachRow(const std::string& content, const std::string& header, const std::string& name, std::string& complaint,
                Row row) {
  if (content.size() < header.size()) {
    // A missing or empty file takes this way as well and counts as a table without rows.
    if (header.compare(0, content.size(), content) == 0) return true;  // cut while the header was written
  } else if (content.compare(0, header.size(), header) == 0) {
    std::size_t start = header.size();
    for (std::size_t number = 2;; ++number) {
      const std::size_t end = content.find('\n', start);
      if (end == std::string::npos) return true;  // a cut last line, or none
      // `row` must have set the complaint itself when it returns false.
      if (!row(number, std::string_view(content).substr(start, end + 1 - start))) return false;
      start = end + 1;
    }
  }
  complaint = name + " does not start with the header of this table";
  return false;
}

std::string RowComplaint(const std::string& name, std::size_t number) {
  return name + " line " + std::to_string(number) + " is not a row of this table";
}

}  // namespace

std::string PlanText(const SweepPlan& plan, const Shard& shard, std::optional<std::uint64_t> worldDigest,
                     const std::string& worldFile) {
  const SettingsLists& lists = plan.Lists();
  // Makes a function that looks up an item's name. It does not check the range, so each item must
  // be a valid index into `names`, which it holds by reference only for the statement below.
  const auto name = [](const std::vector<std::string>& names) {
    return [&names](int item) { return names[static_cast<std::size_t>(item)]; };
  };
  std::ostringstream text;
  text << "# quillmere-cli sweep plan; runs.csv and rounds.csv hold its finished runs\n"
       << "rounds=" << JoinList(lists.maxRounds, [](std::int32_t r) { return std::to_string(r); }) << '\n'
       << "pmutation=" << JoinList(lists.pMutations, PMutationText) << '\n'
       << "dimsize=" << JoinList(lists.dimSizeItems, name(DimSizeNames())) << '\n'
       << "initial-dist=" << JoinList(lists.initialDistItems, name(InitialDistNames())) << '\n'
       << "distance=" << JoinList(lists.distanceParItems, name(DistanceNames())) << '\n'
       << "replicates=" << plan.Replicates() << '\n'
       << "seed=" << plan.BaseSeed() << '\n';
  if (worldDigest) {
    // 16 hexadecimal digits, padded with zeros, and the closing null character.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(*worldDigest));
    text << "world=" << hex << '\n' << "world-file=" << worldFile << '\n';
  } else {
    text << "world=none\n";
  }
  // ReadSweepFolder reads the runs= line back as the upper limit for run indexes.
  text << "runs=" << plan.RunCount() << '\n' << "shard=" << shard.k << '/' << shard.n << '\n';
  return text.str();
}

std::string ReadPlanText(const fs::path& dir) {
  std::string text;
  ReadFile(dir / kPlanFileName, text);
  return text;
}

// The first line with this key wins. Since the "=" is compared too, "world" does not match the
// world-file= line. An absent key gives nullopt, while a key with nothing after it gives "".
std::optional<std::string> PlanValue(const std::string& planText, const std::string& key) {
  std::istringstream lines(planText);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  }
  return std::nullopt;
}

// Leaves out what may differ between plans of the same sweep: the world's file name, as its digest
// is still compared, and on request the shard, so that the shards of one sweep come out equal.
std::string ComparablePlan(const std::string& planText, bool keepShard) {
  std::istringstream lines(planText);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("world-file=", 0) == 0 || (!keepShard && line.rfind("shard=", 0) == 0)) continue;
    kept += line + '\n';
  }
  return kept;
}

// One of the three files is enough, so a folder that lost its plan but still has a table counts as
// holding a sweep.
bool HoldsSweep(const fs::path& dir) {
  std::error_code ec;
  return fs::exists(dir / kPlanFileName, ec) || fs::exists(dir / kRunsFileName, ec) ||
         fs::exists(dir / kRoundsFileName, ec);
}

bool ReadSweepFolder(const fs::path& dir, SweepFolder& folder, std::string& complaint) {
  folder = SweepFolder{};
  std::string runsContent;
  std::string roundsContent;
  if (!ReadFile(dir / kPlanFileName, folder.planText) || !ReadFile(dir / kRunsFileName, runsContent) ||
      !ReadFile(dir / kRoundsFileName, roundsContent)) {
    complaint = "cannot read the sweep files in '" + dir.string() + "'";
    return false;
  }
  // Without a runs= line the limit stays at its largest value and rules out practically no index.
  std::uint64_t runCount = UINT64_MAX;
  if (const auto runs = PlanValue(folder.planText, "runs")) ReadIndex(*runs, runCount);

  const std::string runsName = (dir / kRunsFileName).string();
  const std::size_t runsFields = FieldCount(RunsHeader()) ;
  std::map<std::uint64_t, std::pair<std::string, std::uint64_t>> rowsOfRuns;  // row, rounds performed
  const bool runsRead = ForEachRow(runsContent, RunsHeader(), runsName, complaint, [&](std::size_t n, std::string_view row) {
    std::uint64_t index = 0;
    std::uint64_t performed = 0;
    // The field count comes first because Field relies on it. The row's line break is cut off so
    // that the rounds column can be read even if it is the last. A failed emplace means that the
    // index occurred before, so a duplicate run is refused.
    if (FieldCount(row) != runsFields || !ReadIndex(Field(row, 0), index) || index >= runCount ||
        !ReadIndex(Field(row.substr(0, row.size() - 1), kRoundsPerformedColumn), performed) ||
        !rowsOfRuns.emplace(index, std::pair{std::string(row), performed}).second) {
      complaint = RowComplaint(runsName, n);
      return false;
    }
    return true;
  });
  if (!runsRead) return false;

  const std::string roundsName = (dir / kRoundsFileName).string();
  const std::size_t roundsFields = FieldCount(SweepRoundsHeader());
  std::map<std::uint64_t, std::pair<std::string, std::uint64_t>> roundsOfRuns;  // rows, count
  const bool roundsRead = ForEachRow(roundsContent, SweepRoundsHeader(), roundsName, complaint,
                                     [&](std::size_t n, std::string_view row) {
    std::uint64_t index = 0;
    if (FieldCount(row) != roundsFields || !ReadIndex(Field(row, 0), index) || index >= runCount) {
      complaint = RowComplaint(roundsName, n);
      return false;
    }
    // The rows of a run are gathered in file order and need not stand together.
    auto& [rows, count] = roundsOfRuns[index];
    rows += row;
    ++count;
    return true;
  });
  if (!roundsRead) return false;

  for (auto& [index, run] : rowsOfRuns) {
    const auto rounds = roundsOfRuns.find(index);
    // A run that performed 100 rounds needs 101 rounds rows. One with fewer, more or none is left
    // out without a complaint, as are rounds rows whose run has no runs row.
    if (rounds == roundsOfRuns.end() || rounds->second.second != run.second + 1) continue;
    folder.runs.emplace(index, StoredRun{std::move(run.first), std::move(rounds->second.first)});
  }
  // Compares byte for byte with what would be written now: rows out of order, a cut last line, a
  // dropped run or a missing table all make the folder untidy.
  folder.tidy = RunsTable(folder) == runsContent && RoundsTable(folder) == roundsContent;
  return true;
}

// Each stored row still has its own line break, so the rows are simply joined after the header.
std::string RunsTable(const SweepFolder& folder) {
  std::string table = RunsHeader();
  for (const auto& [index, run] : folder.runs) table += run.runsRow;
  return table;
}

std::string RoundsTable(const SweepFolder& folder) {
  std::string table = SweepRoundsHeader();
  for (const auto& [index, run] : folder.runs) table += run.roundsRows;
  return table;
}

// The first failure ends the chain, leaving the later files as they were. The runs table comes
// last, so its rows are replaced only once the rounds rows they depend on are in place. An error
// in making the folder shows up as a failed write.
bool WriteSweepFolder(const fs::path& dir, const SweepFolder& folder, std::string& complaint) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!WriteFileReplacing(dir / kPlanFileName, folder.planText) ||
      !WriteFileReplacing(dir / kRoundsFileName, RoundsTable(folder)) ||
      !WriteFileReplacing(dir / kRunsFileName, RunsTable(folder))) {
    complaint = "cannot write the sweep files in '" + dir.string() + "'";
    return false;
  }
  return true;
}

}  // namespace quillmere::cli
