// SPDX-License-Identifier: MIT
// Any bytes as the values of one setting, read as the Python module reads
// them through the runner's own axes: the first line names the setting,
// each further line is one value's spelling (a Python value as the module
// spells it). Every value passes its axis alone, then the values joined by
// commas are read as a list; the text after the name is also read as one
// list, as a command line or sweep.txt gives it. What a list reading accepts
// holds only sound values, each once, and read again it is the same list;
// values that each pass alone fail as a list only when one is listed twice.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/sweep/fuzz/sound_lists.h"

namespace {

using namespace quillmere;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

void CheckAccepted(const SettingAxis& axis, const experiments::SettingsLists& lists) {
  const std::vector<std::string>& values = lists.Of(axis);
  if (!fuzz::SoundValues(axis, values)) __builtin_trap();
  std::string spelled;
  for (const std::string& value : values) spelled += (spelled.empty() ? "" : ",") + value;
  experiments::SettingsLists again;
  if (!again.Read(axis, spelled).empty() || again.Of(axis) != values) __builtin_trap();
}

void Fuzz(const SettingAxis& axis, std::string_view text) {
  experiments::SettingsLists lists;
  if (lists.Read(axis, text).empty()) CheckAccepted(axis, lists);

  // The Python module's way: each value read alone, then the list they make.
  std::string list;
  for (const std::string& value : Lines(text)) {
    Settings scratch;
    if (!axis.read(value, scratch).empty()) return;
    list += (list.empty() ? "" : ",") + value;
  }
  if (list.empty()) return;
  experiments::SettingsLists read;
  const std::string complaint = read.Read(axis, list);
  if (complaint.empty()) {
    CheckAccepted(axis, read);
  } else if (!complaint.ends_with("is listed twice") || list.find(',') == std::string::npos) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  if (end == std::string_view::npos) return 0;
  if (const SettingAxis* axis = FindSettingAxis(input.substr(0, end))) Fuzz(*axis, input.substr(end + 1));
  return 0;
}
