#include "cli/merge_command.h"

#include <charconv>

#include <CLI/CLI.hpp>

#include "cli/cli_main.h"
#include "cli/sweep_folder.h"

namespace quillmere::cli {
namespace {

void Complain(std::ostream& err, const std::string& what) { err << "quillmere-cli: error: " << what << '\n'; }

// The merged plan: the shards' plan as a whole sweep.
std::string WholePlan(const std::string& planText) {
  std::string whole = ComparablePlan(planText, false);
  if (const auto worldFile = PlanValue(planText, "world-file")) {
    const std::size_t runs = whole.find("\nruns=");
    whole.insert(runs + 1, "world-file=" + *worldFile + "\n");
  }
  return whole + "shard=1/1\n";
}

// Adds the runs of `folder` to `merged`; false, with a complaint, when a run is
// in both.
bool AddRuns(SweepFolder& merged, SweepFolder&& folder, const std::string& name, std::string& complaint) {
  for (auto& [index, run] : folder.runs) {
    if (!merged.runs.emplace(index, std::move(run)).second) {
      complaint = "run " + std::to_string(index) + " is in '" + name + "' and in a folder before it";
      return false;
    }
  }
  return true;
}

}  // namespace

void AddMergeCommand(CLI::App& app, MergeOptions& options) {
  CLI::App* merge = app.add_subcommand("merge", "Joins the output folders of a sweep's shards into one");
  merge->add_option("folders", options.inputs, "Output folders of the shards")->required()->type_name("DIR");
  merge->add_option("--out", options.outDir, "Folder for the merged sweep (must not hold a sweep)")
      ->required()
      ->type_name("DIR");
}

int ExecuteMerge(const MergeOptions& options, std::ostream& /*out*/, std::ostream& err) {
  if (HoldsSweep(options.outDir)) {
    Complain(err, "'" + options.outDir + "' already holds a sweep");
    return kExitUsage;
  }
  SweepFolder merged;
  std::string complaint;
  for (const std::string& input : options.inputs) {
    SweepFolder folder;
    if (!ReadSweepFolder(input, folder, complaint)) {
      Complain(err, complaint);
      return kExitUsage;
    }
    if (folder.planText.empty()) {
      Complain(err, "'" + input + "' holds no " + kPlanFileName);
      return kExitUsage;
    }
    if (merged.planText.empty()) {
      merged.planText = WholePlan(folder.planText);
    } else if (ComparablePlan(folder.planText, false) != ComparablePlan(merged.planText, false)) {
      Complain(err, "'" + input + "' holds runs of another sweep (its " + kPlanFileName + " differs)");
      return kExitUsage;
    }
    if (!AddRuns(merged, std::move(folder), input, complaint)) {
      Complain(err, complaint);
      return kExitUsage;
    }
  }
  if (!WriteSweepFolder(options.outDir, merged, complaint)) {
    Complain(err, complaint);
    return kExitIoError;
  }
  std::uint64_t runCount = 0;
  const std::string runs = PlanValue(merged.planText, "runs").value_or("0");
  std::from_chars(runs.data(), runs.data() + runs.size(), runCount);
  if (merged.runs.size() < runCount) {
    err << "quillmere-cli: merge: " << runCount - merged.runs.size() << " of " << runCount
        << " runs are missing; `sweep --resume --out " << options.outDir << "` with the sweep's settings adds them\n";
    return kExitIncomplete;
  }
  return kExitOk;
}

}  // namespace quillmere::cli
