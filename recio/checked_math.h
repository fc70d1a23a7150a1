// The math routines of the models, in double precision, each checking its
// argument and result and classifying its own faults: a fault inside a
// routine is the routine's DOMAIN, SING, OVERFLOW or TLOSS failure (M6201,
// M6202, M6203, M6205), never a floating-point error of the environment.
// UNDERFLOW and PLOSS are silent: the routine's default result is returned.
#ifndef RECIO_CHECKED_MATH_H_
#define RECIO_CHECKED_MATH_H_

namespace recio {

double checked_sqrt(double x);   // DOMAIN below zero; sqrt(-0) is -0
double checked_asin(double x);   // DOMAIN outside -1..1
double checked_exp(double x);    // OVERFLOW beyond the double range
double checked_sin(double x);    // TLOSS for |x| >= 2^63
double checked_cos(double x);    // TLOSS for |x| >= 2^63
double checked_pow(double x, double y);  // "**": DOMAIN, SING, OVERFLOW

}  // namespace recio

#endif  // RECIO_CHECKED_MATH_H_
