// SPDX-License-Identifier: MIT
// Any bytes as a --world file, read as the runner reads it: for one run
// (LoadWorldFile, with the side found or given) and for a sweep over every
// DimSize (StartingWorlds). A refusal is one line naming the file, a line and
// a column within a population's reach; an accepted file reads back exactly
// (writing the population gives the input's digits again); both ways agree.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "experiments/files/world_file.h"
#include "model/initial_population.h"
#include "model/world_text.h"
#include "tests/sweep/fuzz/scratch_folder.h"

namespace {

using quillmere::TWorld;
using quillmere::experiments::LoadWorldFile;
using quillmere::experiments::StartingWorlds;
using quillmere::experiments::Status;

// The input as the writer would have written it: LF line ends, one final
// newline (blank lines at the end hold no digits, whether or not they are read).
std::string Canonical(const std::string& text) {
  std::string lf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  while (!lf.empty() && lf.back() == '\n') lf.pop_back();
  return lf.empty() ? lf : lf + '\n';
}

std::string Written(const TWorld& world, int dimSize) {
  quillmere::Model model;
  quillmere::SetUpStrategySpaceOf(model, dimSize);
  model.World = world;
  std::ostringstream out;
  quillmere::WriteWorldText(model, out);
  return out.str();
}

// Reads a number from 1 to the reach of a population's text (kMaxSide + 1)
// followed by `after`; false when it is not there.
bool TakePlace(std::string_view& text, std::string_view after) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || n < 1 || n > quillmere::kMaxSide + 1) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (!text.starts_with(after)) return false;
  text.remove_prefix(after.size());
  return true;
}

// "FILE:LINE:COLUMN: what", on one line.
bool SoundRefusal(const std::string& path, const Status& status) {
  std::string_view message = status.Why().message;
  if (message.find_first_of("\r\n") != std::string_view::npos || !message.starts_with(path + ':')) return false;
  message.remove_prefix(path.size() + 1);
  return TakePlace(message, ":") && TakePlace(message, ": ") && !message.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = quillmere::fuzz::Scratch().Write("world.txt", text);
  bool everyRead = true;
  int side = 0;
  for (const int item : {1, 2, 4}) {  // the DimSizes of the window
    TWorld world;
    if (const Status status = LoadWorldFile(path, item, world); !status.Ok()) {
      if (!SoundRefusal(path, status)) __builtin_trap();
      everyRead = false;
      continue;
    }
    if (Written(world, item) != Canonical(text)) __builtin_trap();
    side = world.Side();
    // Told its own side the file reads the same; told another, it is refused.
    TWorld again;
    if (!LoadWorldFile(path, item, again, side).Ok() || !(again == world)) __builtin_trap();
    const int otherSide = side == quillmere::kMaxSide ? side - 1 : side + 1;
    if (const Status status = LoadWorldFile(path, item, again, otherSide); status.Ok() || !SoundRefusal(path, status)) {
      __builtin_trap();
    }
  }
  StartingWorlds worlds;
  std::istringstream noInput;  // a file is read, not standard input
  if (worlds.Load(path, noInput, {1, 2, 4}).Ok() != everyRead || (everyRead && worlds.Side() != side)) {
    __builtin_trap();
  }
  return 0;
}
