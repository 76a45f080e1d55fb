// SPDX-License-Identifier: MIT
// The measures of a population given as an array: the region-size
// distribution and the spatial correlation, as the runner's long tables
// without their round or file column.

#include <memory>

#include "experiments/tables/table_schema.h"
#include "model/initial_population.h"
#include "python/bindings.h"
#include "python/setting_values.h"
#include "python/table_columns.h"
#include "python/world_array.h"
#include "stats/correlation.h"
#include "stats/region_sizes.h"

namespace quillmere::python {
namespace {

using namespace pybind11::literals;

// The DimSize read as run() reads it: 2.9 is refused, never taken for 2.
std::unique_ptr<Model> ModelOf(const py::handle& world, const py::object& dimSizeValue) {
  const int dimSize = experiments::FirstSettings(ReadSettings(py::dict("dimsize"_a = dimSizeValue), false)).dimSize;
  auto model = std::make_unique<Model>();
  model->World = *WorldFromArray(world, dimSize);
  SetUpStrategySpaceOf(*model, dimSize);
  return model;
}

py::dict RegionSizes(const py::handle& world, const py::object& dimSize) {
  const std::unique_ptr<Model> model = ModelOf(world, dimSize);
  RegionCounter counter;
  TableColumns<RegionSizeCount> columns(experiments::RegionSizesTable());
  for (const RegionSizeCount& entry : MeasureRegionSizes(counter, *model).byStrategy) columns.Add(entry);
  return columns.Take();
}

// The distance as the runner's --correlation-distance takes it.
py::dict Correlation(const py::handle& world, const py::object& dimSize, const py::object& distanceValue) {
  const auto distance = static_cast<int>(ReadWholeNumber("distance", distanceValue, 1, 100000));
  const std::unique_ptr<Model> model = ModelOf(world, dimSize);
  CorrelationCounter counter;
  TableColumns<experiments::CorrelationPoint> columns(experiments::CorrelationTable());
  for (const auto& point : experiments::CorrelationPoints(counter.Measure(*model, distance))) columns.Add(point);
  return columns.Take();
}

}  // namespace

// The argument names let Python callers use keywords and must stay in the order of the C++
// parameters. Neither function releases the interpreter lock, so other Python threads wait while a
// measure is taken.
void BindMeasures(py::module_& module) {
  module.def("region_sizes", &RegionSizes, "world"_a, "dimsize"_a);
  module.def("correlation", &Correlation, "world"_a, "dimsize"_a, "distance"_a);
}

}  // namespace quillmere::python
