// SPDX-License-Identifier: MIT
#include "python/round_reports.h"

#include "python/numpy_arrays.h"
#include "python/world_array.h"

namespace quillmere::python {

// Gives a Python callable each round's population and census as fresh arrays, and gathers what a
// sweep's calls return. Reporters append to their run's list under the interpreter lock; the first
// exception is held until the caller asks for it, and the lists are joined last.
py::object CallOnRound(const py::object& onRound, std::int32_t round, const Model& model) {
  std::vector<std::uint16_t> numbers;
  AppendStrategyNumbers(model, numbers);
  const py::ssize_t side = model.World.Side();
  std::vector<std::int64_t> census;
  for (int s = 1; s <= model.StrategyCount; ++s) census.push_back(model.Freq[s]);
  return onRound(round, ArrayOf(std::move(numbers), {side, side}), ArrayOf(std::move(census)));
}

// The returned function refers to this object and to `stop`, so both must outlive the runs that
// call it.
std::function<bool(std::int32_t, const Model&)> SweepReports::For(std::uint64_t index, std::atomic<bool>& stop) {
  return [this, index, &stop](std::int32_t round, const Model& model) {
    py::gil_scoped_acquire lock;
    if (failure_) return false;  // the runs are stopping
    try {
      byRun_[index].append(CallOnRound(onRound_, round, model));
    } catch (py::error_already_set& raised) {
      failure_ = raised.matches(stopRun_)
                     ? std::make_exception_ptr(py::value_error(
                           "on_round: StopRun ends a run of quillmere.run; a sweep's runs end by their stop rules"))
                     : std::current_exception();
      stop.store(true, std::memory_order_relaxed);
    }
    // False even after a failure: the run then ends through the stop flag, not as one that asked
    // to end.
    return false;
  };
}

void SweepReports::Check() const {
  if (failure_) std::rethrow_exception(failure_);
}

py::object SweepReports::Column(const std::vector<std::uint64_t>& order) {
  std::size_t count = 0;
  for (const std::uint64_t index : order) count += byRun_[index].size();
  // Filled cell by cell, so NumPy never unpacks a value that is itself a sequence. With order {1,
  // 0} and lists of 2 and 3 values, run 1 takes cells 0 and 1, run 0 cells 2 to 4.
  py::object column = py::module_::import("numpy").attr("empty")(count, py::arg("dtype") = "object");
  std::size_t at = 0;
  for (const std::uint64_t index : order) {
    for (const py::handle value : byRun_[index]) column[py::int_(at++)] = value;
  }
  return column;
}

}  // namespace quillmere::python
