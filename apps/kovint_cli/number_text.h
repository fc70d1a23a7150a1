// A number of kovint's tables as printf's "%.12g" writes it: twelve
// significant digits of its exact binary value, rounded to nearest with
// ties to even, trailing zeros dropped; fixed notation for decimal exponents
// from -4 to 11, d.ddde+XX outside them. A table of 1801 angles holds
// fifteen thousand numbers, and a general formatter spends some two
// thousand instructions on each.
#ifndef APPS_KOVINT_CLI_NUMBER_TEXT_H_
#define APPS_KOVINT_CLI_NUMBER_TEXT_H_

#include <string>

namespace kovint {

// Appends x as "%.12g" writes it; "nan" for any NaN (printf may write
// "-nan").
void append_number(std::string& s, double x);

}  // namespace kovint

#endif  // APPS_KOVINT_CLI_NUMBER_TEXT_H_
