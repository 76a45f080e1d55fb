// SPDX-License-Identifier: MIT
#include "experiments/tables/table_scan.h"

#include <filesystem>
#include <fstream>

#include "experiments/files/line_reader.h"
#include "experiments/tables/table_schema.h"
#include "gzip/gzip_member.h"

namespace quillmere::experiments {
namespace {

std::string NotARow(const TableScan& scan, std::uint64_t number, const std::string& why) {
  return scan.path + " line " + std::to_string(number) + " is not a row of " + why;
}

// The reader's limit, which is the longest line the plan's table can hold.
std::string TooLong(const TableScan& scan, std::uint64_t number) {
  return scan.path + " line " + std::to_string(number) + " is longer than any line of this table (at most " +
         std::to_string(LongestLineOf(scan.kind, scan.largestDimSize)) + " bytes)";
}

// A file shorter than the header: true when it is a start of it, cut while it was written.
bool IsCutHeader(const TableScan& scan) {
  std::ifstream in(scan.path, std::ios::binary);
  std::string start(static_cast<std::size_t>(scan.size), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  return in && HeaderOf(scan.kind, scan.largestDimSize).compare(0, start.size(), start) == 0;
}

// The run index of a complete row, checked; false with a complaint.
bool CheckRow(const PlanRows& plan, const TableScan& scan, std::string_view line, std::uint64_t number,
              std::uint64_t& index, std::string& complaint) {
  bool readable = false;
  std::string why;
  if (scan.kind == TableKind::kRuns) {
    RunsRowKey key;
    readable = ReadRunsRow(line, scan.largestDimSize, key);
    if (readable) why = plan.CheckRunsRow(line, key);
    index = key.index;
  } else {
    RoundsRowKey key;
    readable = ReadRunRoundRow(scan.kind, line, scan.largestDimSize, key);
    if (readable) why = plan.CheckRun(key.index);
    index = key.index;
  }
  if (!readable) complaint = NotARow(scan, number, "this table");
  if (!why.empty()) complaint = NotARow(scan, number, "this sweep: " + why);
  return readable && why.empty();
}

bool ScanRows(LineReader& reader, const PlanRows& plan, TableScan& scan, std::string& complaint) {
  std::uint64_t previous = 0;
  for (;;) {
    std::string_view line;
    switch (reader.Next(line)) {
      case LineReader::Status::kEnd:
        if (!scan.stretches.empty()) scan.stretches.back().end = scan.rowsEnd;
        return true;
      case LineReader::Status::kFailed: complaint = reader.Failure(); return false;
      case LineReader::Status::kTooLong: complaint = TooLong(scan, reader.LineNumber() + 1); return false;
      case LineReader::Status::kLine: break;
    }
    std::uint64_t index = 0;
    if (!CheckRow(plan, scan, line, reader.LineNumber(), index, complaint)) return false;
    // A runs row per run, several rows in the others: a stretch ends where the order falls back.
    const bool fallsBack = scan.kind == TableKind::kRuns ? index <= previous : index < previous;
    if (scan.stretches.empty() || fallsBack) {
      if (!scan.stretches.empty()) scan.stretches.back().end = reader.LineOffset();
      scan.stretches.push_back(Stretch{reader.LineOffset(), reader.LineNumber(), 0});
    }
    previous = index;
    scan.rowsEnd = reader.NextOffset();
  }
}

}  // namespace

std::string AsWritten(std::string_view rows, bool compressed) {
  return compressed ? gzip::Member(rows) : std::string(rows);
}

namespace {

// `of` of the table of that kind, for runs of DimSize up to `largestDimSize`.
template <class Of>
auto OfTable(TableKind kind, int largestDimSize, Of of) {
  switch (kind) {
    case TableKind::kRuns: return of(RunsTable(largestDimSize));
    case TableKind::kRounds: return of(SweepRoundsTable(largestDimSize));
    case TableKind::kRegionSizes: return of(SweepRegionSizesTable());
    case TableKind::kCorrelation: break;
  }
  return of(SweepCorrelationTable());
}

}  // namespace

std::size_t LongestLineOf(TableKind kind, int largestDimSize) {
  return OfTable(kind, largestDimSize, [](const auto& table) { return LongestLine(table); });
}

std::string HeaderOf(TableKind kind, int largestDimSize) {
  return OfTable(kind, largestDimSize, [](const auto& table) { return HeaderLine(table); });
}

bool ScanTable(TableKind kind, const std::string& path, bool compressed, const PlanRows& plan, TableScan& scan,
               std::string& complaint) {
  scan = TableScan{};
  scan.kind = kind;
  scan.path = path;
  scan.compressed = compressed;
  scan.largestDimSize = plan.LargestDimSize();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  scan.exists = true;
  LineReader reader;
  if (!reader.Open(path, LongestLineOf(kind, scan.largestDimSize), compressed)) {
    complaint = reader.Failure();
    return false;
  }
  scan.size = reader.Size();
  const std::string header = HeaderOf(kind, scan.largestDimSize);
  if (!compressed && scan.size < header.size() && IsCutHeader(scan)) return true;
  std::string_view line;
  const LineReader::Status status = reader.Next(line);
  if (status == LineReader::Status::kFailed) {
    complaint = reader.Failure();
    return false;
  }
  // The header's member cut short while it was written (or none yet).
  if (compressed && status == LineReader::Status::kEnd && header.starts_with(reader.CutMemberText())) return true;
  if (status == LineReader::Status::kTooLong) {
    complaint = TooLong(scan, 1);
    return false;
  }
  if (status != LineReader::Status::kLine || line != header) {
    // A folder's plan says its form, so a header of another form is damage.
    complaint = path + " does not start with the header of this table";
    return false;
  }
  scan.headerWhole = true;
  scan.headerEnd = scan.rowsEnd = reader.NextOffset();
  return ScanRows(reader, plan, scan, complaint);
}

}  // namespace quillmere::experiments
