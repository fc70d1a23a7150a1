// The extension module kovre._kovre: the old programs run in memory and the
// converged averages, for the pure-Python package around it. Results cross
// as small bound classes with named read-only fields (numbers, bytes and
// numpy arrays); the package turns them into its objects and exceptions.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "integrals/transmission.h"
#include "python/control_cases.h"
#include "python/interruptible.h"
#include "python/layer_binding.h"
#include "python/legacy_run.h"

namespace py = pybind11;

namespace kovre_python {
namespace {

// Copies the fixed-size array into a new 1-D numpy array of N elements. N comes from the type, so
// RAT always has kMaxAngles entries, evaluated or not.
template <typename T, std::size_t N>
py::array_t<T> to_array(const std::array<T, N>& values) {
  return py::array_t<T>(N, values.data());
}

// Only the two exact lowercase names are accepted; any other name raises ValueError quoting it.
memory_run::ProgramName program_name(const std::string& program) {
  if (program == "kovren") return memory_run::ProgramName::kovren;
  if (program == "kovret") return memory_run::ProgramName::kovret;
  throw py::value_error("program must be 'kovren' or 'kovret', not '" +
                        program + "'");
}

// The run keeps the global interpreter lock: the record layer has one active
// run at a time.
LegacyRun legacy_run(const std::string& program, const py::bytes& control,
                     const std::vector<std::string>& folders) {
  // The py::bytes converts to a std::string of the raw bytes, NULs included, and the run holds the
  // interpreter lock throughout.
  return run_legacy(program_name(program), control, folders);
}

// The file's bytes go to the reader as they are, with no decoding.
ControlCases control_cases(const std::string& name, const py::bytes& bytes) {
  return read_control_cases(name, bytes);
}

// The averages at every angle, read a column at a time by the field names
// of integrals::Averages.
struct AverageColumns {
  // The columns are not stored; each property gathers one member from every row when it is read.
  std::vector<integrals::Averages> rows;
};

using AverageField = double integrals::Averages::*;
// This order is the order of AVERAGE_FIELDS, and each name serves both as the Python property and
// as the tuple entry. Exposing another member of Averages takes one more pair here.
const std::pair<const char*, AverageField> kAverageFields[] = {
    {"inner_both", &integrals::Averages::inner_both},
    {"inner_only", &integrals::Averages::inner_only},
    {"ring_both", &integrals::Averages::ring_both},
    {"ring_only", &integrals::Averages::ring_only},
    {"kovret", &integrals::Averages::kovret},
    {"kovren", &integrals::Averages::kovren},
    {"error", &integrals::Averages::error},
};

py::array_t<double> column(const AverageColumns& c, AverageField field) {
  py::array_t<double> values(static_cast<py::ssize_t>(c.rows.size()));
  double* out = values.mutable_data();
  // Gathers one member from each row through the member pointer. With &Averages::kovret, for
  // example, it collects every angle's kovret value into one array.
  for (const integrals::Averages& a : c.rows) *out++ = a.*field;
  return values;
}

// The values are those of one call of the engine on all the angles.
AverageColumns transmission(
    double r1, double r2, double sts, double stc,
    const py::array_t<double, py::array::c_style | py::array::forcecast>&
        angles,
    double rtol, unsigned threads) {
  const integrals::Geometry g{r1, r2, sts, stc};
  const std::vector<double> angle(angles.data(), angles.data() + angles.size());
  // The geometry, the tolerance and the angles are all checked first, and the first problem is
  // raised as ValueError, so the engine never starts on refused input.
  for (const std::string& p :
       {integrals::geometry_problem(g), integrals::rtol_problem(rtol),
        integrals::angles_problem(angle)}) {
    if (!p.empty()) throw py::value_error(p);
  }
  // Unlike legacy_run, the engine runs off the interpreter lock through interruptible, and r1 to
  // stc are already packed into g.
  return AverageColumns{interruptible(
      [&] { return integrals::transmission(g, angle, rtol, threads); })};
}

// integrals::NotConverged becomes the package's kovre.NotConverged. The
// pointer comes by value: pybind11's translators are functions of that type.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void translate_not_converged(std::exception_ptr thrown) {
  // Rethrows to learn the type. Any exception other than NotConverged leaves this function, and
  // pybind11 passes it on to its other translators.
  try {
    if (thrown) std::rethrow_exception(thrown);
  } catch (const integrals::NotConverged& e) {
    // The Python class is looked up at each translation, so kovre.errors must import when a
    // NotConverged reaches Python. The instance is built from the angle, the reached value and the
    // message.
    py::object type = py::module_::import("kovre.errors").attr("NotConverged");
    py::object error = type(e.angle_deg(), e.reached(), e.what());
    // Setting the error with an instance makes Python raise that very object, with its fields.
    PyErr_SetObject(type.ptr(), error.ptr());
  }
}

void bind_results(py::module_& m) {
  // The numbers are plain read-only attributes; each array property makes a new numpy copy at
  // every access.
  py::class_<CaseTables>(m, "CaseTables",
                         "One case as the program wrote it: the five reals "
                         "it held, and its grid and table as arrays.")
      .def_readonly("R1", &CaseTables::R1)
      .def_readonly("R2", &CaseTables::R2)
      .def_readonly("STS", &CaseTables::STS)
      .def_readonly("STC", &CaseTables::STC)
      .def_readonly("TET0", &CaseTables::TET0)
      .def_property_readonly(
          "evaluated",
          [](const CaseTables& c) { return to_array(c.evaluated); })
      .def_property_readonly(
          "RAT", [](const CaseTables& c) { return to_array(c.RAT); })
      .def_property_readonly(
          "OUT", [](const CaseTables& c) { return to_array(c.OUT); });
  // cases is converted to a Python list of CaseTables by pybind11's stl support; report is given
  // as bytes, with no decoding.
  py::class_<LegacyRun>(m, "LegacyRun",
                        "A whole run: the cases written, the exit status and "
                        "what the program wrote to standard error.")
      .def_readonly("cases", &LegacyRun::cases)
      .def_readonly("status", &LegacyRun::status)
      .def_property_readonly(
          "report", [](const LegacyRun& r) { return py::bytes(r.report); });
  // The texts go out as bytes with their blank fill kept, the length of the programs' fields.
  py::class_<ControlCase>(m, "ControlCase",
                          "The records of one case, the texts as the "
                          "programs' blank-filled fields (bytes).")
      .def_property_readonly(
          "file_name",
          [](const ControlCase& c) { return py::bytes(c.file_name); })
      .def_property_readonly(
          "title", [](const ControlCase& c) { return py::bytes(c.title); })
      .def_property_readonly(
          "comment", [](const ControlCase& c) { return py::bytes(c.comment); })
      .def_readonly("R1", &ControlCase::R1)
      .def_readonly("R2", &ControlCase::R2)
      .def_readonly("STS", &ControlCase::STS)
      .def_readonly("STC", &ControlCase::STC)
      .def_readonly("TET0", &ControlCase::TET0);
  py::class_<ControlCases>(m, "ControlCases",
                           "The cases read in full, and the failure report of "
                           "a bad record (empty when every record read).")
      .def_readonly("cases", &ControlCases::cases)
      .def_property_readonly(
          "report", [](const ControlCases& c) { return py::bytes(c.report); });
  py::class_<AverageColumns> columns(
      m, "AverageColumns",
      "The converged averages, one float64 array per field, an entry per "
      "angle.");
  py::list names;
  for (const auto& [name, field] : kAverageFields) {
    // field is copied into the lambda, so each property keeps its own member pointer after the
    // loop moves on.
    columns.def_property_readonly(
        name,
        [field = field](const AverageColumns& c) { return column(c, field); });
    names.append(name);
  }
  // The names in kAverageFields order, for the package to walk the columns.
  m.attr("AVERAGE_FIELDS") = py::tuple(names);
}

}  // namespace
}  // namespace kovre_python

PYBIND11_MODULE(_kovre, m) {
  using namespace kovre_python;
  // The result classes are bound before the functions that return them, so the functions'
  // signatures name those classes.
  m.doc() = "The compiled part of kovre; use the functions of kovre itself.";
  bind_results(m);
  m.def("legacy_run", &legacy_run, py::arg("program"), py::arg("control"),
        py::arg("folders"),
        "Runs kovren or kovret in memory on the control file bytes; output "
        "files can be made in the given folders.");
  m.def("control_cases", &control_cases, py::arg("name"), py::arg("bytes"),
        "Reads the cases of a control file with the programs' readers.");
  m.def("transmission", &transmission, py::arg("r1"), py::arg("r2"),
        py::arg("sts"), py::arg("stc"), py::arg("angles"), py::arg("rtol"),
        py::arg("threads"),
        "The converged averages at each angle (degrees); a signal to the "
        "interpreter stops the call.");
  // The same accuracy check that transmission and layer_averages make, so the package can test
  // rtol before a call.
  m.def("rtol_problem", &integrals::rtol_problem, py::arg("rtol"),
        "Why kovint would refuse the accuracy, or an empty string.");
  m.attr("GRID_ANGLES") = driver::kMaxAngles;
  m.attr("TABLE_VALUES") = driver::kOutValues;
  // sizeof of the fixed-length fields gives their character counts, 40 and 80, which
  // control_cases.h also uses for the records.
  m.attr("NAME_LENGTH") = sizeof(driver::CaseState::FNAME);
  m.attr("TITLE_LENGTH") = sizeof(driver::CaseState::TITLE);
  bind_layers(m);
  // pybind11 tries translators from the last registered to the first, so this one sees an engine
  // exception first.
  py::register_exception_translator(&translate_not_converged);
}
