// SPDX-License-Identifier: MIT
#pragma once
// Reporters of your own (on_round): the call with the round's population and
// census, and a sweep's values collected by run. Everything here runs with
// the interpreter lock held, which the reporters take themselves.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <vector>

#include <pybind11/pybind11.h>

#include "model/model_state.h"

namespace quillmere::python {

namespace py = pybind11;

// on_round(round, world, counts): a fresh array of the population and one of
// the census (agents per strategy number, strategy 1 first) each call. Call
// with the lock held.
py::object CallOnRound(const py::object& onRound, std::int32_t round, const Model& model);

// A sweep's on_round values, by run. The first exception a call raises sets
// the stop flag, so every run ends between two trials, and is raised from
// Check; StopRun is refused there, since a sweep's runs end by their own
// stop rules.
class SweepReports {
 public:
  SweepReports(py::object onRound, py::object stopRun) : onRound_(std::move(onRound)), stopRun_(std::move(stopRun)) {}

  // The reporter of run `index` (a RunRequest's onRound); it takes the lock.
  std::function<bool(std::int32_t, const Model&)> For(std::uint64_t index, std::atomic<bool>& stop);

  // With the lock held: raises the first exception of any call.
  void Check() const;

  // With the lock held: the values of the runs in `order`, each run's rounds
  // in turn, as one NumPy object array (each value kept whole).
  py::object Column(const std::vector<std::uint64_t>& order);

 private:
  py::object onRound_;
  py::object stopRun_;
  std::map<std::uint64_t, py::list> byRun_;
  std::exception_ptr failure_;
};

}  // namespace quillmere::python
