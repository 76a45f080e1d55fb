// SPDX-License-Identifier: MIT
#pragma once
// How a sweep meets its output folder. It locks the folder first, so no
// other process writes it meanwhile. A new sweep then writes its plan and
// empty tables. A resumed one needs a sweep.txt that parses: it takes that
// plan when the command gives no settings, and otherwise refuses a plan other
// than the command's; then it checks every row against the plan (its run,
// settings and seed) and cuts the tables down to their finished runs.

#include <ostream>

#include "cli/sweep_command.h"
#include "experiments/files/world_file.h"
#include "experiments/settings/plan_file.h"
#include "experiments/sweep/folder_lock.h"
#include "experiments/tables/kept_runs.h"

namespace quillmere::cli {

struct SweepSetup {
  experiments::FolderLock lock;  // held until the sweep's end
  experiments::PlanRecord record;
  experiments::StartingWorlds worlds;
  experiments::FolderTables tables;  // as tidied: every runs row a finished run
  experiments::KeptRuns kept;
};

// Reads --points into options.points, the lists giving the settings the file
// lacks; fails when the file or the options do not make a design.
// `in` is read for "-".
experiments::Status LoadSweepDesign(SweepOptions& options, std::istream& in);

// Fails when the sweep cannot go on; a seed drawn from the clock is said on
// err. `in` is read for a world or points file given as "-".
experiments::Status SetUpSweep(const SweepOptions& options, SweepSetup& setup, std::istream& in, std::ostream& err);

}  // namespace quillmere::cli
