// SPDX-License-Identifier: MIT
// Any bytes as the values of one setting, read as the Python module reads
// them through the runner's own checks: the first line names the setting,
// each further line is one value's spelling (a Python value as the module
// spells it). Every value passes its check, then the values joined by commas
// are read as a list; the text after the name is also read as one list, as
// a command line or sweep.txt gives it. What a list reading accepts holds
// only sound values, each once, and its values spelled anew read back to
// the same list; values that each pass the check fail as a list only when
// one is listed twice.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "experiments/settings/setting_spellings.h"
#include "tests/sweep/fuzz/sound_lists.h"

namespace {

using namespace quillmere::experiments;
namespace fuzz = quillmere::fuzz;

template <class T>
struct Setting {
  std::function<std::string(const std::string&)> check;
  std::function<std::string(const std::string&, std::vector<T>&)> read;
  std::function<std::string(T)> spell;
  std::function<bool(T)> sound;
};

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

template <class T>
void CheckAccepted(const Setting<T>& setting, const std::vector<T>& values) {
  if (!fuzz::SoundList(values, setting.sound)) __builtin_trap();
  std::string spelled;
  for (const T& value : values) spelled += (spelled.empty() ? "" : ",") + setting.spell(value);
  std::vector<T> again;
  if (!setting.read(spelled, again).empty() || again != values) __builtin_trap();
}

template <class T>
void Fuzz(const Setting<T>& setting, std::string_view text) {
  std::vector<T> values;
  if (setting.read(std::string(text), values).empty()) CheckAccepted(setting, values);

  // The Python module's way: each value checked, then the list they make read.
  std::string list;
  for (const std::string& value : Lines(text)) {
    if (!setting.check(value).empty()) return;
    list += (list.empty() ? "" : ",") + value;
  }
  if (list.empty()) return;
  const std::string complaint = setting.read(list, values);
  if (complaint.empty()) {
    CheckAccepted(setting, values);
  } else if (!complaint.ends_with("is listed twice") || list.find(',') == std::string::npos) {
    __builtin_trap();
  }
}

std::string Decimal(int value) { return std::to_string(value); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  if (end == std::string_view::npos) return 0;
  const std::string_view name = input.substr(0, end);
  const std::string_view text = input.substr(end + 1);
  if (name == "rounds") {
    Fuzz<std::int32_t>({CheckRounds, ReadRoundsList, Decimal, fuzz::SoundRounds}, text);
  } else if (name == "pmutation") {
    Fuzz<double>({CheckPMutation, ReadPMutationList, PMutationText, fuzz::SoundPMutation}, text);
  } else if (name == "dimsize") {
    Fuzz<int>({CheckDimSize, ReadDimSizeList, Decimal, fuzz::SoundDimSize}, text);
  } else if (name == "initial_dist") {
    Fuzz<quillmere::InitialDist>(
        {CheckInitialDist, ReadInitialDistList, quillmere::InitialDistText, fuzz::SoundInitialDist}, text);
  } else if (name == "distance") {
    Fuzz<quillmere::DistancePar>({CheckDistance, ReadDistanceList, quillmere::DistanceParText, fuzz::SoundDistance},
                                 text);
  } else if (name == "size") {
    Fuzz<int>({CheckSize, ReadSizeList, Decimal, fuzz::SoundSide}, text);
  } else if (name == "radius") {
    Fuzz<int>({CheckRadius, ReadRadiusList, RadiusText, fuzz::SoundRadius}, text);
  }
  return 0;
}
