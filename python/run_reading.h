// SPDX-License-Identifier: MIT
#pragma once
// What a run of the Python module starts from, read from Python values: its
// settings and seed (and a population to start from), or a checkpoint to go
// on from. run() and Simulation read them alike.

#include <memory>
#include <string>

#include <pybind11/pybind11.h>

#include "experiments/settings/sweep_plan.h"
#include "model/checkpoint_file.h"

namespace quillmere::python {

namespace py = pybind11;

// The run's settings and seed as given into `planned` (a seed drawn when
// None), and the population it starts from (null: a random one).
std::unique_ptr<TWorld> ReadRun(const py::dict& values, const py::object& seedValue, const py::object& worldValue,
                                experiments::PlannedRun& planned);

// A checkpoint to go on from: its settings and seed into `planned`, with
// `rounds` as the limit when given. Raises ValueError naming from_checkpoint.
std::unique_ptr<CheckpointContents> ReadFrom(const std::string& path, const py::object& rounds,
                                             experiments::PlannedRun& planned);

}  // namespace quillmere::python
