// The extension module kovre._kovre: the old programs run in memory and the
// converged averages, for the pure-Python package around it. Values cross as
// numpy arrays and plain tuples; the package turns them into its objects and
// exceptions.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "integrals/transmission.h"
#include "python/control_cases.h"
#include "python/legacy_run.h"

namespace py = pybind11;

namespace kovre_python {
namespace {

template <typename T, std::size_t N>
py::array_t<T> to_array(const std::array<T, N>& values) {
  return py::array_t<T>(N, values.data());
}

memory_run::ProgramName program_name(const std::string& program) {
  if (program == "kovren") return memory_run::ProgramName::kovren;
  if (program == "kovret") return memory_run::ProgramName::kovret;
  throw py::value_error("program must be 'kovren' or 'kovret', not '" +
                        program + "'");
}

// The run keeps the global interpreter lock: the record layer has one active
// run at a time.
// (cases, status, report): each case a tuple (R1, R2, STS, STC, TET0,
// evaluated, RAT, OUT) of Python numbers and float32 arrays; the report as
// bytes.
py::tuple legacy_run(const std::string& program, const py::bytes& control,
                     const std::vector<std::string>& folders) {
  LegacyRun run = run_legacy(program_name(program), control, folders);
  py::list cases;
  for (const CaseTables& c : run.cases) {
    cases.append(py::make_tuple(c.R1, c.R2, c.STS, c.STC, c.TET0,
                                to_array(c.evaluated), to_array(c.RAT),
                                to_array(c.OUT)));
  }
  return py::make_tuple(cases, run.status, py::bytes(run.report));
}

// (cases, report): each case a tuple (file_name, title, comment, R1, R2, STS,
// STC, TET0) with the texts as bytes; the report empty when every record
// read.
py::tuple control_cases(const std::string& name, const py::bytes& bytes) {
  ControlCases read = read_control_cases(name, bytes);
  py::list cases;
  for (const ControlCase& c : read.cases) {
    cases.append(py::make_tuple(py::bytes(c.file_name), py::bytes(c.title),
                                py::bytes(c.comment), c.R1, c.R2, c.STS, c.STC,
                                c.TET0));
  }
  return py::make_tuple(cases, py::bytes(read.report));
}

// The seven columns (inner_both, inner_only, ring_both, ring_only, kovret,
// kovren, error) at each angle, as float64 arrays.
py::tuple transmission(
    double r1, double r2, double sts, double stc,
    const py::array_t<double, py::array::c_style | py::array::forcecast>&
        angles,
    double rtol, unsigned threads) {
  const integrals::Geometry g{r1, r2, sts, stc};
  std::span<const double> angle_span(angles.data(),
                                     static_cast<std::size_t>(angles.size()));
  std::vector<integrals::Averages> averages;
  {
    py::gil_scoped_release unlocked;
    averages = integrals::transmission(g, angle_span, rtol, threads);
  }
  double integrals::Averages::*const columns[] = {
      &integrals::Averages::inner_both, &integrals::Averages::inner_only,
      &integrals::Averages::ring_both,  &integrals::Averages::ring_only,
      &integrals::Averages::kovret,     &integrals::Averages::kovren,
      &integrals::Averages::error};
  py::list result;
  for (auto column : columns) {
    py::array_t<double> values(static_cast<py::ssize_t>(averages.size()));
    double* out = values.mutable_data();
    for (const integrals::Averages& a : averages) *out++ = a.*column;
    result.append(values);
  }
  return py::tuple(result);
}

// integrals::NotConverged becomes the package's kovre.NotConverged.
void translate_not_converged(std::exception_ptr thrown) {
  try {
    if (thrown) std::rethrow_exception(thrown);
  } catch (const integrals::NotConverged& e) {
    py::object type = py::module_::import("kovre.errors").attr("NotConverged");
    py::object error = type(e.angle_deg(), e.reached(), e.what());
    PyErr_SetObject(type.ptr(), error.ptr());
  }
}

}  // namespace
}  // namespace kovre_python

PYBIND11_MODULE(_kovre, m) {
  using namespace kovre_python;
  m.doc() = "The compiled part of kovre; use the functions of kovre itself.";
  m.def("legacy_run", &legacy_run, py::arg("program"), py::arg("control"),
        py::arg("folders"),
        "Runs kovren or kovret in memory on the control file bytes; output "
        "files can be made in the given folders.");
  m.def("control_cases", &control_cases, py::arg("name"), py::arg("bytes"),
        "Reads the cases of a control file with the programs' readers.");
  m.def("transmission", &transmission, py::arg("r1"), py::arg("r2"),
        py::arg("sts"), py::arg("stc"), py::arg("angles"), py::arg("rtol"),
        py::arg("threads"), "The converged averages at each angle (degrees).");
  m.def("rtol_problem", &integrals::rtol_problem, py::arg("rtol"),
        "Why kovint would refuse the accuracy, or an empty string.");
  m.attr("GRID_ANGLES") = driver::kMaxAngles;
  m.attr("TABLE_VALUES") = driver::kOutValues;
  py::register_exception_translator(&translate_not_converged);
}
