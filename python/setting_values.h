// SPDX-License-Identifier: MIT
#pragma once
// The settings of run() and sweep() from Python values: a Python number or
// the runner's spelling ("nb", "3:1:1:3"), for a sweep also a list of them.
// They are read by the runner's own checks, so both accept the same values;
// anything else raises ValueError naming the setting and what it allows.

#include <cstdint>
#include <optional>
#include <string>

#include <pybind11/pybind11.h>

#include "experiments/settings/settings_lists.h"
#include "experiments/settings/sweep_plan.h"

namespace quillmere::python {

namespace py = pybind11;

// Reads the settings from `values` (keyed rounds, pmutation, dimsize,
// initial_dist, distance, and where given size and radius). With `lists`,
// each may be one value or a sequence of them; without, each must be one value.
experiments::SettingsLists ReadSettings(const py::dict& values, bool lists);

// A world array gives the side; a size given beside it must be that side.
void UseWorldSide(experiments::SettingsLists& settings, const py::dict& values, int side);

// Raises ValueError unless every radius fits every side.
void CheckRadii(const experiments::SettingsLists& settings);

// The points of a design (a list of dicts, each naming the same settings),
// read as the runner reads a points file, the one value of each setting in
// `settings` for the settings they lack; raises ValueError naming the point
// (from 0) and the setting that is wrong.
experiments::Points ReadPoints(const py::handle& records, const experiments::SettingsLists& settings);

// A whole number from `low` to `high` (a Python int or NumPy integer, not a
// bool); raises ValueError naming `name` otherwise.
std::uint64_t ReadWholeNumber(const char* name, const py::handle& value, std::uint64_t low, std::uint64_t high);

// The runner's spelling of one Python value: text as it is, a whole number in
// decimal, another number as the shortest decimal of its double.
std::string SpellingOf(const py::handle& value);

// A seed from 0 to 2^64-1, or nothing for None.
std::optional<std::uint64_t> ReadSeed(const py::handle& value);

}  // namespace quillmere::python
