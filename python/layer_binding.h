// The averages of a stack of layers in the extension module: their
// checks, worded as kovint words them, and their values.
#ifndef PYTHON_LAYER_BINDING_H_
#define PYTHON_LAYER_BINDING_H_

#include <pybind11/pybind11.h>

namespace kovre_python {

void bind_layers(pybind11::module_& m);

}  // namespace kovre_python

#endif  // PYTHON_LAYER_BINDING_H_
