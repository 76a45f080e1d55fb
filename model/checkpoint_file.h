// SPDX-License-Identifier: MIT
#pragma once
// The checkpoint file: a text header of key=value lines that says what it
// holds, the population packed as DimSize bits per agent, and a CRC-32 line
// over everything before it.
//
//   quillmere-checkpoint
//   format=1
//   program=<the version that wrote it: shown, never required to match>
//   side= radius= dimsize= initial-dist= distance= pmutation= max-rounds=
//   seed= round= entropy= generator=<state> <increment> (hex)
//   history=<5 counts, latest first> freq=<counts> prev-freq=<counts>
//   changes=<R:setting=value ...>                           format 2: the run's changes between rounds
//   population-bits=<DimSize> population-bytes=<n>
//   <n bytes: each agent's strategy number - 1, most significant bit first,
//    rows from the top, each from the left; the last byte padded with zeros>
//   crc32=<8 hex digits>
//
// Reading refuses, with one line saying why, a file that is not a checkpoint,
// of a newer format, truncated, damaged (checksum) or inconsistent with
// itself, and then fills nothing.

#include <optional>
#include <string>
#include <string_view>

#include "model/run_checkpoint.h"

namespace quillmere {

// Format 2 adds what a run has beyond the designed model (its changes between
// rounds); a run without any is written in format 1, byte for byte as before.
inline constexpr int kCheckpointFormat = 2;

struct CheckpointContents {
  RunCheckpoint checkpoint;
  std::string program;  // the version that wrote it
};

std::string EncodeCheckpoint(const RunCheckpoint& checkpoint, std::string_view program);

// The reason the bytes are refused, or none and `out` filled.
std::optional<std::string> DecodeCheckpoint(std::string_view bytes, CheckpointContents& out);

// Writes `path`.tmp, then renames it to `path`: a write cut short leaves the
// earlier file whole. Returns a one-line reason on failure.
std::optional<std::string> WriteCheckpointFile(const std::string& path, const RunCheckpoint& checkpoint,
                                               std::string_view program);

// Reads and decodes `path`; a one-line reason naming the file on failure.
std::optional<std::string> ReadCheckpointFile(const std::string& path, CheckpointContents& out);

}  // namespace quillmere
