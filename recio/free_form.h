// Free-form (list-directed) reading of single-precision reals.
#ifndef RECIO_FREE_FORM_H_
#define RECIO_FREE_FORM_H_

#include <span>

namespace recio {

// Reads as many values as there are targets from the unit, in free form.
// Targets that the input does not set (null values, a slash) keep their
// values. The rules of the input and its failures are those of
// read_free_form (recio/text/free_form_reader.h); here every failure ends the
// run with a READ report naming the unit's file.
void read_reals(int unit, std::span<float* const> targets);

}  // namespace recio

#endif  // RECIO_FREE_FORM_H_
