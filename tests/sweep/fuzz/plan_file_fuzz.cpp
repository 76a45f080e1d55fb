// SPDX-License-Identifier: MIT
// Any bytes as a folder's sweep.txt, read as resume and merge read it
// (ReadPlanFile). A refusal names the file and stays on one line; an accepted
// plan holds only what its runs can be made with, and its text (as a resume
// writes it back) reads back to the same plan, written the same again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "experiments/sweep/sweep_folder.h"
#include "tests/sweep/fuzz/scratch_folder.h"
#include "tests/sweep/fuzz/sound_lists.h"

namespace {

using namespace quillmere::experiments;

bool SoundPlan(const PlanRecord& record) {
  const std::uint64_t runs = record.Plan().RunCount();
  return quillmere::fuzz::SoundLists(record.lists) && quillmere::fuzz::RadiiFitSides(record.lists) &&
         record.replicates >= 1 && record.replicates <= kMaxReplicates && runs >= 1 && runs <= kMaxRuns &&
         record.shard.k >= 1 && record.shard.k <= record.shard.n && record.worldFile.find('\n') == std::string::npos &&
         (record.worldDigest.has_value() || record.worldFile.empty());
}

// The plan as a resume writes it reads back to the same plan and the same
// text (the world file's name may lose a CR, which the writer replaces).
bool ReadsBack(const PlanRecord& record) {
  const std::string text = PlanText(record);
  PlanRecord again;
  std::string complaint;
  return ParsePlanText(text, again, complaint) && FirstDifference(record, again, true).empty() &&
         again.images == record.images && PlanText(again) == text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& scratch = quillmere::fuzz::Scratch();
  scratch.Write(kPlanFileName, std::string(reinterpret_cast<const char*>(data), size));
  PlanRecord record;
  std::string text;
  std::string complaint;
  switch (ReadPlanFile(scratch.Path(), record, text, complaint)) {
    case PlanFile::kMissing: __builtin_trap();
    case PlanFile::kBad: {
      const std::string named = "'" + (scratch.Path() / kPlanFileName).string() + "' is not a sweep plan: ";
      if (!complaint.starts_with(named) || complaint.size() == named.size() ||
          complaint.find('\n') != std::string::npos) {
        __builtin_trap();
      }
      break;
    }
    case PlanFile::kRead:
      if (text.size() != size || !SoundPlan(record) || !ReadsBack(record)) __builtin_trap();
      break;
  }
  return 0;
}
