#include "driver/case_driver.h"
#include "numeric/fp_environment.h"

namespace driver {
namespace {

// kovren divides the ring between the circles into ten bins.
float ring_DELTA(float R1, float R2) {
  return numeric::to_single((double{R2} - double{R1}) / 10.0);
}

// kovret divides the whole outer disc into fifteen bins; R1 takes no part.
float disc_DELTA(float /*R1*/, float R2) {
  return numeric::to_single(double{R2} / 15.0);
}

}  // namespace

const Program kKovren{"KOVREN.DAT", ring_DELTA, "      WAIT: 15MN / SPECTRUM ",
                      true};
const Program kKovret{"KOVRET.DAT", disc_DELTA, "      WAIT: 5MN / SPECTRUM ",
                      false};

}  // namespace driver
