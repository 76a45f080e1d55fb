// SPDX-License-Identifier: MIT
#pragma once
// The outputs of a single run besides its pictures: its log and the world
// dump on a checked stream or in files, and its table of rounds. Each is
// finished once after the run (see run_assembly.h); failures name the file.

#include <string>
#include <string_view>
#include <vector>

#include "experiments/files/append_file.h"
#include "experiments/files/checked_stream.h"
#include "experiments/outputs/run_assembly.h"
#include "experiments/outputs/streamed_table.h"
#include "experiments/tables/round_recorder.h"
#include "experiments/tables/table_schema.h"

namespace quillmere::experiments {

// The log's lines on a stream (standard output), every line checked; its
// finish reports a failure of the stream, whatever else was written to it.
class StreamLog final : public RunOutput, public RunLog {
 public:
  explicit StreamLog(CheckedStream& out) : out_(out) {}
  void Append(std::string_view line) override;
  void Finish(const RunResult& result, std::vector<Failure>& failures) override;

 private:
  CheckedStream& out_;
};

// The table of rounds (`run --csv`) of a run of DimSize `dimSize`: to the
// file `path`, or to the stream for "-".
class RoundsTableFile final : public RunOutput {
 public:
  // `changed`: the settings the run's changes change, each a last column.
  RoundsTableFile(std::string path, CheckedStream& out, int dimSize, const std::vector<const SettingAxis*>& changed);
  // Creates the file under a working name (see StreamedTable) and writes the
  // header; a failure names the file. An existing file is replaced only by a
  // complete table.
  Status Open();

  void RunStarted(const RunStart& start) override { recorder_.RunStarted(start); }
  void RoundEnded(const RoundRecord& record) override { recorder_.RoundEnded(record); }
  // Rows of whole rounds only, so an interrupted run's table is whole too.
  void Finish(const RunResult& result, std::vector<Failure>& failures) override;

 private:
  StreamedTable table_;
  Table<RoundRow> columns_;
  RoundRecorder recorder_;
};

// The final population in the --dump-world form: to the file `path`, or to
// the stream for "-". Not written for an interrupted run, which has none.
class WorldDump final : public RunOutput {
 public:
  WorldDump(const Model& model, std::string path, CheckedStream& out)
      : model_(model), path_(std::move(path)), out_(out) {}
  void Finish(const RunResult& result, std::vector<Failure>& failures) override;

 private:
  const Model& model_;
  std::string path_;
  CheckedStream& out_;
};

}  // namespace quillmere::experiments
