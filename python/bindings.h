// SPDX-License-Identifier: MIT
#pragma once
// The parts of the extension module `quillmere._quillmere`, each adding its
// functions; the package's Python files build the public API on them.

#include <pybind11/pybind11.h>

namespace quillmere::python {

namespace py = pybind11;

// run(settings, seed, world, keep_worlds) -> dict; the run's pictures by replay.
void BindRun(py::module_& module);

// sweep(settings, replicates, seed, threads, world, on_run) -> (runs, rounds, base seed);
// on_run(done, total) is called before the first run and after each.
void BindSweep(py::module_& module);

// Simulation(settings, seed, world): a run stepped from Python.
void BindSimulation(py::module_& module);

// region_sizes(world, dimsize), correlation(world, dimsize, distance) -> dict of columns.
void BindMeasures(py::module_& module);

}  // namespace quillmere::python
