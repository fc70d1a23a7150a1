/*
 * Binds the averages of a stack of layers into the extension module. Arrays from Python arrive as
 * contiguous float64 (forcecast), and stack_of packs the radii and the two coefficient arrays into
 * an integrals::StackRequest. layer_averages checks the stack, the tolerance and the angles, then
 * runs the engine through interruptible so that a signal stops it. The result is held in
 * LayerColumns and becomes a 2-D average array and a 1-D error array each time Python reads those
 * properties.
 */
#include "python/layer_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "integrals/argument_checks.h"
#include "integrals/layer_averages.h"
#include "python/interruptible.h"

namespace kovre_python {

namespace {

namespace py = pybind11;
using Reals = py::array_t<double, py::array::c_style | py::array::forcecast>;

// a.size() counts every element, so an array of more than one dimension is read flat in C order.
std::vector<double> to_vector(const Reals& a) {
  return std::vector<double>(a.data(), a.data() + a.size());
}

// The stack of the layers' radii and coefficients (one of each per layer;
// the package checks the lengths), with a beam where has_beam.
integrals::StackRequest stack_of(const Reals& radii, const Reals& mu_in,
                                 const Reals& mu_out, bool has_beam,
                                 double width, double centre,
                                 double elevation) {
  integrals::StackRequest r;
  // One layer per radius, in the order given; mu_in and mu_out are read at the same index k.
  for (py::ssize_t k = 0; k < radii.size(); ++k) {
    r.layers.push_back({radii.data()[k], mu_in.data()[k], mu_out.data()[k]});
  }
  // Without has_beam the request keeps the beam StackRequest starts with, and width and centre are
  // not used.
  if (has_beam) r.beam = integrals::Beam{width, centre};
  r.elevation_deg = elevation;
  return r;
}

// The averages at every angle: a row per angle, a column per layer.
struct LayerColumns {
  std::vector<integrals::LayerRow> rows;
  std::size_t layers = 0;
};

py::array_t<double> averages(const LayerColumns& c) {
  // A rows × layers array filled row after row. For example, 3 angles and 2 layers give six
  // values, written as each row's averages in turn.
  py::array_t<double> out({static_cast<py::ssize_t>(c.rows.size()),
                           static_cast<py::ssize_t>(c.layers)});
  double* v = out.mutable_data();
  for (const integrals::LayerRow& row : c.rows) {
    for (double x : row.average) *v++ = x;
  }
  return out;
}

py::array_t<double> errors(const LayerColumns& c) {
  // One error per angle, in the same order as the rows of average.
  py::array_t<double> out(static_cast<py::ssize_t>(c.rows.size()));
  double* v = out.mutable_data();
  for (const integrals::LayerRow& row : c.rows) *v++ = row.error;
  return out;
}

}  // namespace

void bind_layers(py::module_& m) {
  py::class_<LayerColumns>(m, "LayerColumns",
                           "The averages of a stack: `average`, a row per "
                           "angle and a column per layer; `error`, the "
                           "largest estimated relative error of each row.")
      .def_property_readonly("average", &averages)
      .def_property_readonly("error", &errors);
  m.def(
      "stack_problem",
      [](const Reals& radii, const Reals& mu_in, const Reals& mu_out,
         bool has_beam, double width, double centre, double elevation) {
        // Only reports the refusal text and does not raise, unlike layer_averages below.
        return integrals::stack_problem(
            stack_of(radii, mu_in, mu_out, has_beam, width, centre, elevation));
      },
      py::arg("radii"), py::arg("mu_in"), py::arg("mu_out"),
      py::arg("has_beam"), py::arg("width"), py::arg("centre"),
      py::arg("elevation"),
      "Why kovint would refuse the stack, or an empty string.");
  m.def(
      "layer_averages",
      [](const Reals& radii, const Reals& mu_in, const Reals& mu_out,
         bool has_beam, double width, double centre, double elevation,
         const Reals& angles, double rtol, unsigned threads) {
        const integrals::StackRequest r =
            stack_of(radii, mu_in, mu_out, has_beam, width, centre, elevation);
        const std::vector<double> angle = to_vector(angles);
        // All three checks are made, and the first non-empty text, in the order stack, tolerance,
        // angles, is raised as ValueError before the engine starts.
        for (const std::string& p :
             {integrals::stack_problem(r), integrals::rtol_problem(rtol),
              integrals::angles_problem(angle)}) {
          if (!p.empty()) throw py::value_error(p);
        }
        // r and angle are captured by reference. This holds because interruptible waits for the
        // job before it returns or throws. The column count comes from the request, so even zero
        // angles give a 0 × layers array.
        return LayerColumns{interruptible([&] {
                              return integrals::layer_averages(r, angle, rtol,
                                                               threads);
                            }),
                            r.layers.size()};
      },
      py::arg("radii"), py::arg("mu_in"), py::arg("mu_out"),
      py::arg("has_beam"), py::arg("width"), py::arg("centre"),
      py::arg("elevation"), py::arg("angles"), py::arg("rtol"),
      py::arg("threads"),
      "The averages of every layer at each angle (degrees); a signal to the "
      "interpreter stops the call.");
  // The engine's limit on the number of layers, for the package to check against.
  m.attr("MOST_LAYERS") = integrals::kMostLayers;
}

}  // namespace kovre_python
