// SPDX-License-Identifier: MIT
#pragma once
// A table a run writes as it goes: to standard output for "-", or to a file
// under its working name (see WorkingPath), which takes the file's name once
// the table is complete. Until then an earlier file of that name is kept,
// and a killed run leaves the rows so far in the working file.

#include <string>
#include <string_view>
#include <vector>

#include "experiments/failure.h"
#include "experiments/files/append_file.h"
#include "experiments/files/checked_stream.h"

namespace quillmere::experiments {

class StreamedTable {
 public:
  // `what` names the table in a failure ("the table of rounds").
  StreamedTable(std::string path, CheckedStream& out, std::string what);
  ~StreamedTable();  // removes the working file of a table never finished
  StreamedTable(const StreamedTable&) = delete;
  StreamedTable& operator=(const StreamedTable&) = delete;

  // Creates the working file and writes the header; a failure names the file.
  Status Open(std::string_view header);
  // Does nothing once writing has failed (Finish says so).
  void Write(std::string_view text);
  // Gives the complete table its name; `keep` false: the table is abandoned,
  // the earlier file kept. Standard output is checked by its own output.
  void Finish(bool keep, std::vector<Failure>& failures);

 private:
  Failure Failed() const;

  std::string path_;
  std::string working_;
  CheckedStream& out_;
  std::string what_;
  AppendFile file_;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace quillmere::experiments
