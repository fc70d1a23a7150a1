// The fixed-point field Fw.d of a single-precision value.
#ifndef RECIO_FIXED_FIELD_H_
#define RECIO_FIXED_FIELD_H_

#include <string>

namespace recio {

// The w characters of x written as Fw.d (to be filled in with examples and
// the rounding rule in words).
std::string fixed_field(float x, int w, int d);

}  // namespace recio

#endif  // RECIO_FIXED_FIELD_H_
